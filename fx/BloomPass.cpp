// Bloom: a horizontal and a vertical convolution step into two fixed-size buffers, then the
// blurred picture drawn twice with alpha blending over opaque black at the write buffer's size.
#include "BloomPass.h"

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMath.h"

namespace fx {
namespace {

// The result of drawing the blur twice with alpha blending (source alpha, one minus source alpha)
// over opaque black, in one drawing: after the first, rgb = c a and alpha = a^2 + (1 - a); the
// second adds c a over that with the same factors.
const char* const kCompositeSource = R"(
uniform SAMPLER_TYPE blurTex;
void main() {
    vec4 c = TEXTURE_FN(blurTex, gl_TexCoord[0].st);
    float a = c.a;
    vec3 once = c.rgb * a;
    float onceAlpha = a * a + (1.0 - a);
    gl_FragColor = vec4(c.rgb * a + once * (1.0 - a), a * a + onceAlpha * (1.0 - a));
}
)";

} // namespace

BloomPass::BloomPass(const ofVec2f& aspect, bool arb, const ofVec2f& xBlur, const ofVec2f& yBlur,
                     unsigned resolution, bool aspectCorrection)
    : RenderPass(aspect, arb, "bloom") {
    const unsigned pow2 = unsigned(ofNextPow2(int(resolution)));
    if (resolution != pow2) {
        ofLogWarning("") << "Resolution " << resolution << " is not a power of two, using " << pow2;
    }
    xConvolution = std::make_shared<ConvolutionPass>(aspect, arb, xBlur, 5.0f, 25u);
    // A chain of height 0 has no aspect ratio; its vertical step stays uncorrected.
    const float k = (aspectCorrection && aspect.y != 0) ? aspect.x / aspect.y : 1.0f;
    yConvolution = std::make_shared<ConvolutionPass>(aspect, arb, yBlur * k, 5.0f, 25u);

    // The blur buffers only take full-screen quads: no depth buffer (it would double their memory).
    ofFbo::Settings s;
    s.useDepth = false;
    if (arb) {
        s.width = int(resolution);
        s.height = aspect.x != 0 ? int(float(resolution) * aspect.y / aspect.x) : int(resolution);
        s.textureTarget = GL_TEXTURE_RECTANGLE_ARB;
    } else {
        s.width = int(pow2);
        s.height = int(pow2);
        s.textureTarget = GL_TEXTURE_2D;
    }
    blurFbos[0].allocate(s);
    blurFbos[1].allocate(s);

    std::string composite =
        arb ? "#version 120\n#extension GL_ARB_texture_rectangle : enable\n"
              "#define SAMPLER_TYPE sampler2DRect\n#define TEXTURE_FN texture2DRect\n"
            : "#version 120\n#define SAMPLER_TYPE sampler2D\n#define TEXTURE_FN texture2D\n";
    buildShader(compositeShader, composite + kCompositeSource);
}

void BloomPass::setBlur(float b) {
    const float step = float(double(b) * 0.05);
    xConvolution->imageIncrement.set(step, 0);
    yConvolution->imageIncrement.set(0, step);
}

// The two blended drawings over black are folded into one shader drawing with blending off: the
// write buffer's earlier content never shows, so the result is the same, one full-screen pass cheaper.
void BloomPass::render(ofFbo& readFbo, ofFbo& writeFbo) {
    xConvolution->render(readFbo, blurFbos[0]);
    yConvolution->render(blurFbos[0], blurFbos[1]);
    writeFbo.begin(true);
    ofSetColor(255, 255, 255, 255);
    ofDisableAlphaBlending();
    compositeShader.begin();
    compositeShader.setUniformTexture("blurTex", blurFbos[1].getTextureReference(), 0);
    texturedQuad(0, 0, writeFbo.getWidth(), writeFbo.getHeight(), arb ? blurFbos[1].getWidth() : 1,
                 arb ? blurFbos[1].getHeight() : 1);
    compositeShader.end();
    writeFbo.end();
}

} // namespace fx
