// A separable blur step: the vertex stage works out the scaled step and the first sample, the
// fragment stage sums KERNEL_SIZE weighted samples along it. Built from source text at run time;
// 2D and rectangle textures differ only in the sampler macros.
#include "ConvolutionPass.h"

#include "ofGraphics.h"

#include <cmath>

namespace fx {
namespace {

const char* const kVertexSource = R"(
uniform vec2 imageIncrement;
uniform vec2 resolution;
varying vec2 vStart;
varying vec2 vStep;
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    vStep = imageIncrement * resolution;
    vStart = gl_MultiTexCoord0.st - ((KERNEL_SIZE - 1.0) / 2.0) * vStep;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

const char* const kFragmentSource = R"(
uniform float kernel[KERNEL_SIZE];
uniform SAMPLER_TYPE readTex;
uniform vec2 imageIncrement;
varying vec2 vStart;
varying vec2 vStep;
void main() {
    vec2 coord = vStart;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < KERNEL_SIZE; ++i) {
        sum += TEXTURE_FN(readTex, coord) * kernel[i];
        coord += vStep;
    }
    gl_FragColor = sum;
}
)";

} // namespace

ConvolutionPass::ConvolutionPass(const ofVec2f& aspect, bool arb, const ofVec2f& increment, float sigma,
                                 unsigned kernelSize)
    : RenderPass(aspect, arb, "convolution"), imageIncrement(increment) {
    const std::string size = std::to_string(kernelSize);
    std::string vertex = "#version 120\n#define KERNEL_SIZE " + size + ".0\n" + kVertexSource;
    std::string fragment = "#version 120\n";
    if (arb) fragment += "#extension GL_ARB_texture_rectangle : enable\n";
    fragment += "#define KERNEL_SIZE " + size + "\n";
    fragment += arb ? "#define SAMPLER_TYPE sampler2DRect\n#define TEXTURE_FN texture2DRect"
                    : "#define SAMPLER_TYPE sampler2D\n#define TEXTURE_FN texture2D";
    fragment += "\n";
    fragment += kFragmentSource;
    buildShader(shader, fragment, vertex);
    buildKernel(sigma);
}

// A sigma of 0 or less (or NaN) would divide by zero; it gives the one-tap identity kernel.
void ConvolutionPass::buildKernel(float sigma) {
    kernel.clear();
    if (!(sigma > 0)) {
        kernel.push_back(1.0f);
        return;
    }
    unsigned n = unsigned(2.0 * std::ceil(3.0 * double(sigma)) + 1.0);
    if (n > 25) n = 25;
    const double centre = (n - 1) * 0.5;
    double sum = 0;
    for (unsigned i = 0; i < n; ++i) {
        const double x = double(i) - centre;
        const double weight = std::exp(-(x * x) / (2.0 * double(sigma) * double(sigma)));
        kernel.push_back(float(weight));
        sum += weight;
    }
    for (float& k : kernel)
        k = float(k / sum);
}

void ConvolutionPass::render(ofFbo& readFbo, ofFbo& writeFbo) {
    const float rw = readFbo.getWidth();
    const float rh = readFbo.getHeight();
    writeFbo.begin(true);
    ofClear(0, 0, 0, 255);
    shader.begin();
    shader.setUniformTexture("readTex", readFbo.getTextureReference(), 0);
    shader.setUniform2f("imageIncrement", imageIncrement.x, imageIncrement.y);
    shader.setUniform1fv("kernel", kernel.data(), int(kernel.size()));
    if (arb)
        shader.setUniform2f("resolution", rw, rh);
    else
        shader.setUniform2f("resolution", 1, 1);
    texturedQuad(0, 0, writeFbo.getWidth(), writeFbo.getHeight(), arb ? rw : 1, arb ? rh : 1);
    shader.end();
    writeFbo.end();
}

} // namespace fx
