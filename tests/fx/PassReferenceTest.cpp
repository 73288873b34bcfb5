// The costly passes at the output's own size (1024x768) on a fixed picture, each compared pixel by
// pixel with a plain rendition of the same effect: the loops written out as the effect reads (one
// texture read per sample, the Gaussian weights as a uniform array, linear filtering everywhere).
// Rewrites for speed may move no channel of any pixel by more than one 8-bit step.
#include <gtest/gtest.h>

#include "FxTestSupport.h"

#include "BloomPass.h"
#include "GodRaysPass.h"
#include "ToonPass.h"
#include "ZoomBlurPass.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofGLUtils.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace fxtest;

namespace {

constexpr int W = 1024;
constexpr int H = 768;

// Smooth ramps, hard-edged bands, rings, one-pixel lines, a noise patch and a translucent block:
// what blurs, ray sums and the edge finder each react to differently.
ofPixels referenceScene() {
    ofPixels pix;
    pix.allocate(W, H, 4);
    uint32_t seed = 12345;
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 24);
    };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int r = x * 255 / (W - 1);
            int g = y * 255 / (H - 1);
            int b = ((x / 64 + y / 48) % 2) ? 200 : 30;
            const int dx = x - 700, dy = y - 300;
            const int ring = int(std::sqrt(double(dx * dx + dy * dy))) / 12;
            if (ring < 12 && ring % 2 == 0) r = g = 255 - ring * 10;
            if (x % 97 == 0 || y % 83 == 0) r = g = b = 255;
            int a = 255;
            if (x >= 160 && x < 208 && y >= 520 && y < 568) {
                r = noise();
                g = noise();
                b = noise();
            }
            if (x >= 420 && x < 560 && y >= 560 && y < 700) a = 96;
            pix.setColor(x, y, ofColor(r, g, b, a));
        }
    }
    return pix;
}

// The effects as plainly written: each pass's shader text in loop form, drawn over its write buffer
// the way every pass is.
class PlainPass : public fx::RenderPass {
public:
    PlainPass(const std::string& fragment, const std::string& vertex = "")
        : fx::RenderPass(ofVec2f(W, H), false, "plain") {
        buildShader(shader, fragment, vertex);
    }
    void render(ofFbo& read, ofFbo& write) override {
        drawShaderQuad(shader, read, write, "tex", [&] { uniforms(); });
    }
    std::function<void()> uniforms = [] {};
    ofShader shader;
};

const char* const kPlainZoom = R"(#version 120
uniform sampler2D tex;
uniform float fX, fY, fExposure, fDecay, fDensity, fWeight, fClamp;
void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 delta = (uv - vec2(fX, fY)) * (1.0 / 20.0 * fDensity);
    vec2 coord = uv;
    float illumination = 1.0;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 20; ++i) {
        coord -= delta;
        sum += texture2D(tex, coord) * illumination * fWeight;
        illumination *= fDecay;
    }
    gl_FragColor = clamp(sum * fExposure, 0.0, fClamp);
}
)";

const char* const kPlainRays = R"(#version 120
uniform sampler2D tex;
uniform vec2 light;
uniform float dotProduct;
void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 orig = texture2D(tex, uv);
    if (dotProduct > 0.0) {
        vec4 rays = texture2D(tex, uv);
        vec2 delta = (uv - light) * (1.0 / 20.0 * 0.8);
        vec2 coord = uv;
        for (int i = 0; i < 20; ++i) {
            coord -= delta;
            rays += texture2D(tex, coord) * 6.0;
        }
        rays *= (0.1 / 20.0) * dotProduct;
        gl_FragColor = orig + (0.3 * rays.g + 0.59 * rays.r + 0.11 * rays.b);
    } else {
        gl_FragColor = orig;
    }
}
)";

const char* const kPlainToonVertex = R"(#version 120
varying vec3 v;
varying vec3 N;
void main() {
    v = vec3(gl_ModelViewMatrix * gl_Vertex);
    N = normalize(gl_NormalMatrix * gl_Normal);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
)";

const char* const kPlainToon = R"(#version 120
uniform sampler2D tex;
uniform vec4 ambient, diffuse;
varying vec3 v;
varying vec3 N;
vec3 at(vec2 st) { return texture2D(tex, clamp(st, 0.001, 0.999)).rgb; }
void main() {
    vec2 st = gl_TexCoord[0].st;
    vec2 d = vec2(1.0 / 1024.0, 1.0 / 768.0);
    vec3 laplace = abs(-4.0 * at(st) + at(st + vec2(d.x, 0.0)) + at(st - vec2(d.x, 0.0))
                       + at(st - vec2(0.0, d.y)) + at(st + vec2(0.0, d.y)));
    bool edge = laplace.r > 0.2 || laplace.g > 0.2 || laplace.b > 0.2;
    vec3 L = normalize(gl_LightSource[0].position.xyz - v);
    vec4 color = ambient + clamp(texture2D(tex, st) * diffuse * max(dot(N, L), 0.0), 0.0, 1.0);
    float alpha = color.a;
    color = floor(0.5 + 3.0 * color) / 3.0;
    color.a = alpha;
    gl_FragColor = edge ? vec4(0.0, 0.0, 0.0, alpha) : color;
}
)";

// One Gaussian step of the blur: 25 taps of sigma 5 along `step` (in texture units).
const char* const kPlainGauss = R"(#version 120
uniform sampler2D tex;
uniform float kernel[25];
uniform vec2 step;
void main() {
    vec2 coord = gl_TexCoord[0].st - 12.0 * step;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 25; ++i) {
        sum += texture2D(tex, coord) * kernel[i];
        coord += step;
    }
    gl_FragColor = sum;
}
)";

// The blur drawn twice over opaque black with source-alpha blending, as one drawing.
const char* const kPlainOverBlack = R"(#version 120
uniform sampler2D tex;
void main() {
    vec4 c = texture2D(tex, gl_TexCoord[0].st);
    float a = c.a;
    gl_FragColor = vec4(c.rgb * a + c.rgb * a * (1.0 - a), a * a + (a * a + 1.0 - a) * (1.0 - a));
}
)";

// The blur: the horizontal step from the output-sized picture into a 512 by 512 buffer, the
// vertical one into a second, then the result over black at the output's size.
class PlainBlur : public fx::RenderPass {
public:
    PlainBlur(ofVec2f xStep, ofVec2f yStep)
        : fx::RenderPass(ofVec2f(W, H), false, "plain blur"), xStep(xStep), yStep(yStep) {
        buildShader(gauss, kPlainGauss);
        buildShader(overBlack, kPlainOverBlack);
        double sum = 0;
        for (int i = 0; i < 25; ++i) {
            kernel[i] = float(std::exp(-double((i - 12) * (i - 12)) / 50.0));
            sum += kernel[i];
        }
        for (float& k : kernel)
            k = float(k / sum);
        ofFbo::Settings s;
        s.width = s.height = 512;
        for (ofFbo& f : buffers)
            f.allocate(s);
    }
    void render(ofFbo& read, ofFbo& write) override {
        step(read, buffers[0], xStep);
        step(buffers[0], buffers[1], yStep);
        drawShaderQuad(overBlack, buffers[1], write, "tex", [] {});
    }
    void step(ofFbo& from, ofFbo& to, ofVec2f by) {
        drawShaderQuad(gauss, from, to, "tex", [&] {
            gauss.setUniform1fv("kernel", kernel, 25);
            gauss.setUniform2f("step", by.x, by.y);
        });
    }
    ofShader gauss, overBlack;
    float kernel[25];
    ofVec2f xStep, yStep;
    ofFbo buffers[2];
};

struct Case {
    std::string name;
    std::function<std::shared_ptr<fx::RenderPass>()> make;  // the pass under test
    std::function<std::shared_ptr<fx::RenderPass>()> plain; // the same effect plainly written
};

std::shared_ptr<fx::RenderPass> blur(float b) {
    auto p = std::make_shared<fx::BloomPass>(ofVec2f(W, H), false);
    p->setBlur(b);
    return p;
}

std::shared_ptr<fx::RenderPass> plainBlur(float b) {
    const float step = float(double(b) * 0.05);
    return std::make_shared<PlainBlur>(ofVec2f(step, 0), ofVec2f(0, step));
}

std::shared_ptr<fx::RenderPass> zoom(float density) {
    auto p = std::make_shared<fx::ZoomBlurPass>(ofVec2f(W, H), false);
    p->density = density;
    return p;
}

std::shared_ptr<fx::RenderPass> plainZoom(float density) {
    auto p = std::make_shared<PlainPass>(kPlainZoom);
    p->uniforms = [p, density] {
        ofShader& s = p->shader;
        s.setUniform1f("fX", 0.5f);
        s.setUniform1f("fY", 0.5f);
        s.setUniform1f("fExposure", 0.48f);
        s.setUniform1f("fDecay", 0.9f);
        s.setUniform1f("fDensity", density);
        s.setUniform1f("fWeight", 0.25f);
        s.setUniform1f("fClamp", 1.0f);
    };
    return p;
}

std::shared_ptr<fx::RenderPass> rays(float dot) {
    return std::make_shared<fx::GodRaysPass>(ofVec2f(W, H), false, ofVec3f(0.5f, 0.5f, 0.5f), dot);
}

std::shared_ptr<fx::RenderPass> plainRays(float dot) {
    auto p = std::make_shared<PlainPass>(kPlainRays);
    p->uniforms = [p, dot] {
        p->shader.setUniform2f("light", 0.5f, 0.5f);
        p->shader.setUniform1f("dotProduct", dot);
    };
    return p;
}

// The toon pass's own defaults: ambient 0.1, diffuse 0.9 grey, no specular term.
std::shared_ptr<fx::RenderPass> plainToon() {
    auto p = std::make_shared<PlainPass>(kPlainToon, kPlainToonVertex);
    p->uniforms = [p] {
        glNormal3f(0, 0, 1);
        p->shader.setUniform4f("ambient", 0.1f, 0.1f, 0.1f, 1.0f);
        p->shader.setUniform4f("diffuse", 0.9f, 0.9f, 0.9f, 1.0f);
    };
    return p;
}

// The passes as the output's controls set them: the edge pass's bloom (steps of 1/512, the
// vertical one stretched by the 4:3 aspect), the blur/saturation knob at 10, 50 and -100 (steps of
// value / 1000 x 0.05), zoom at 50 and -100, the rays at 50 and 100, the toon pass.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"bloom", [] { return std::make_shared<fx::BloomPass>(ofVec2f(W, H), false); },
         [] { return std::make_shared<PlainBlur>(ofVec2f(1.0f / 512, 0), ofVec2f(0, 4.0f / 3 / 512)); }},
        {"blur10", [] { return blur(0.01f); }, [] { return plainBlur(0.01f); }},
        {"blur50", [] { return blur(0.05f); }, [] { return plainBlur(0.05f); }},
        {"blurm100", [] { return blur(-0.1f); }, [] { return plainBlur(-0.1f); }},
        {"zoom50", [] { return zoom(0.5f); }, [] { return plainZoom(0.5f); }},
        {"zoomm100", [] { return zoom(-1.0f); }, [] { return plainZoom(-1.0f); }},
        {"rays50", [] { return rays(1.0f); }, [] { return plainRays(1.0f); }},
        {"rays100", [] { return rays(2.0f); }, [] { return plainRays(2.0f); }},
        {"toon", [] { return std::make_shared<fx::ToonPass>(ofVec2f(W, H), false); }, plainToon},
    };
    return all;
}

class PassReference : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override { ofSetAppWindow(&window); }
    void TearDown() override { ofSetAppWindow(nullptr); }
    FakeWindow window{W, H};
};

TEST_P(PassReference, WithinOneStepOfThePlainRendition) {
    const Case& c = cases()[GetParam()];
    const ofPixels scene = referenceScene();
    auto pass = c.make();
    const ofPixels got = runPass(*pass, scene);
    auto plain = c.plain();
    const ofPixels want = runPass(*plain, scene);
    int worst = 0, off = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                const int d = std::abs(channel(got, x, y, ch) - channel(want, x, y, ch));
                worst = std::max(worst, d);
                if (d > 1 && off++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    RecordProperty("worst", worst);
    EXPECT_EQ(off, 0) << c.name << ": " << off << " channels off by more than one step, worst " << worst
                      << ", first at (" << firstX << ", " << firstY << ")";
    // The comparison must see the effect: the plain rendition differs from the scene itself.
    int changed = 0;
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 7)
            changed += std::abs(channel(want, x, y, 0) - channel(scene, x, y, 0)) > 8;
    EXPECT_GT(changed, 1000) << c.name;
}

INSTANTIATE_TEST_SUITE_P(CostlyPasses, PassReference, ::testing::Range<size_t>(0, 9),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return cases()[info.param].name;
                         });

} // namespace
