// God rays: while lightDirDOTviewDir is positive, 20 samples towards the light position are summed
// into a ray brightness whose luminance is added to the picture.
#include "GodRaysPass.h"

#include "ofGLUtils.h"

#include <string>

namespace fx {
namespace {

const char* const kVertexSource = R"(#version 120
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
)";

// The 20 ray samples are written out one after another (no loop), which the software rasteriser
// runs noticeably faster; each sample does exactly what one loop iteration would.
std::string fragmentSource() {
    std::string src = R"(#version 120
uniform sampler2D otex;
uniform sampler2D rtex;
uniform vec2 lightPositionOnScreen;
uniform float lightDirDOTviewDir;
void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 orig = texture2D(otex, uv);
    if (lightDirDOTviewDir > 0.0) {
        vec4 rays = orig; // "rtex" is the same picture at the same point
        vec2 delta = (uv - lightPositionOnScreen) * (1.0 / 20.0 * 0.8);
        vec2 coord = uv;
        float illumination = 1.0;
)";
    for (int i = 0; i < 20; ++i)
        src += "        coord -= delta;\n        rays += texture2D(rtex, coord) * illumination * 6.0;\n"
               "        illumination *= 1.0;\n";
    src += R"(        rays *= (0.1 / 20.0) * lightDirDOTviewDir;
        float p = 0.3 * rays.g + 0.59 * rays.r + 0.11 * rays.b;
        gl_FragColor = orig + p;
    } else {
        gl_FragColor = orig;
    }
}
)";
    return src;
}

} // namespace

GodRaysPass::GodRaysPass(const ofVec2f& aspect, bool arb, const ofVec3f& lightPositionOnScreen,
                         float lightDirDOTviewDir)
    : RenderPass(aspect, arb, "godrays"), lightPositionOnScreen(lightPositionOnScreen),
      lightDirDOTviewDir(lightDirDOTviewDir) {
    buildShader(shader, fragmentSource(), kVertexSource);
}

GodRaysPass::~GodRaysPass() {
    if (centreSampler && ofGLObjectsCanUseGL()) glDeleteSamplers(1, &centreSampler);
}

// "otex" is read only at the pixel's own texel centre when the buffers share a size, where nearest
// filtering gives the linear result for a fraction of the cost; a sampler object on its unit does
// that while "rtex", the same texture on unit 1, keeps linear filtering for the ray samples.
void GodRaysPass::render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) {
    const bool sameSize =
        readFbo.getWidth() == writeFbo.getWidth() && readFbo.getHeight() == writeFbo.getHeight();
    const bool nearestCentre = sameSize && ofGLObjectsCanUseGL() && glGenSamplers && glBindSampler;
    if (nearestCentre && !centreSampler) {
        glGenSamplers(1, &centreSampler);
        glSamplerParameteri(centreSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(centreSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(centreSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(centreSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (nearestCentre) glBindSampler(0, centreSampler);
    drawShaderQuad(shader, readFbo, writeFbo, "otex", [&] {
        shader.setUniformTexture("rtex", readFbo.getTextureReference(), 1);
        shader.setUniform2f("lightPositionOnScreen", lightPositionOnScreen.x, lightPositionOnScreen.y);
        shader.setUniform1f("lightDirDOTviewDir", lightDirDOTviewDir);
    });
    if (nearestCentre) glBindSampler(0, 0);
}

} // namespace fx
