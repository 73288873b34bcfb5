// ofShader on a real context: working programs take their uniforms and textures; broken ones report
// the driver's log (with the file name when loaded from a file) and stay harmlessly unusable.
#include "GlFixture.h"
#include "LogCapture.h"
#include "ofFbo.h"
#include "ofShader.h"
#include "ofTexture.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>

namespace {
// Builds small GLSL programs from strings and temporary files, draws rectangles or a texture with
// them, and reads window pixels back to see what each program really did. The two working sources
// serve the uniform and texture tests, while the malformed one feeds the failure table both as a
// string and as a file. Asking GL for its current program shows whether begin() and end() changed
// the driver's state and not just the shader object's.
const ofColor kRed(255, 0, 0), kWhite(255, 255, 255);

const char* kColorFrag = R"(
uniform vec4 tint;
uniform float gain;
void main() { gl_FragColor = tint * gain; }
)";

const char* kSampleFrag = R"(
uniform sampler2D tex0;
void main() { gl_FragColor = texture2D(tex0, gl_TexCoord[0].st); }
)";

// The parameter list is never closed, so compilation must fail.
const char* kBrokenFrag = "void main( { gl_FragColor = vec4(1.0); }";

// The process id in the directory name keeps test processes running side by side out of each
// other's files. Calls within one process share the directory, so a later file lands beside the
// earlier ones.
std::string writeFile(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / ("nuvix_shader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // caller loads the path.
    std::ofstream(path) << text;
    return path;
}

GLint currentProgram() {
    GLint p = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &p);
    return p;
}
} // namespace

using ShaderGl = GlFixture;

TEST_F(ShaderGl, UniformsReachTheProgram) {
    ofShader shader;
    ASSERT_TRUE(shader.setupShaderFromSource(GL_FRAGMENT_SHADER, kColorFrag));
    ASSERT_TRUE(shader.linkProgram());
    EXPECT_TRUE(shader.isLoaded());
    shader.begin();
    EXPECT_EQ(currentProgram(), GLint(shader.getProgram()));
    // With gain 2, red becomes 0.5 * 2 = 1 and green 1 * 2 = 2, clamped to 1 on writing: yellow.
    // Without the gain red would stay near 128, so the pixel proves both uniforms arrived.
    shader.setUniform4f("tint", 0.5f, 1.0f, 0.0f, 1.0f);
    shader.setUniform1f("gain", 2.0f);
    shader.setUniform1f("undeclared", 3.0f); // skipped
    ofRect(0, 0, 32, 32);
    shader.end();
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_COLOR(windowPixel(10, 10), ofColor(255, 255, 0));
    EXPECT_COLOR(windowPixel(40, 40), ofColor(0, 0, 0));
}

TEST_F(ShaderGl, SetUniformTextureSamplesTheTextureAndUnbindsAtEnd) {
    ofFbo src;
    src.allocate(16, 16);
    src.begin();
    ofClear(255, 0, 0, 255);
    src.end();
    ofShader shader;
    ASSERT_TRUE(shader.setupShaderFromSource(GL_FRAGMENT_SHADER, kSampleFrag));
    ASSERT_TRUE(shader.linkProgram());
    shader.begin();
    // The sampler reads unit 1, while the draw below supplies the texture coordinates the shader
    // looks up.
    shader.setUniformTexture("tex0", src.getTextureReference(), 1);
    src.draw(0, 0, 32, 32);
    shader.end();
    EXPECT_COLOR(windowPixel(10, 10), kRed);
    GLint bound = -1;
    // The binding query answers for the active unit only, so unit 1 is selected first and unit 0
    // put back afterwards.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(bound, 0);
}

// Every way of building a broken program: the log names the failure, begin() binds nothing and
// logs, uniforms are skipped, and the fixed-function drawing after it still works.
TEST_F(ShaderGl, BrokenProgramsReportAndStayUnusable) {
    const std::string brokenFile = writeFile("broken.frag", kBrokenFrag);
    struct Case {
        const char* what;
        std::function<bool(ofShader&)> build;
        std::string expectInLog;
    };
    const std::vector<Case> cases = {
        {"syntax error in source",
         [](ofShader& s) {
             bool ok = s.setupShaderFromSource(GL_FRAGMENT_SHADER, kBrokenFrag);
             // Linking is tried even after the failed compile, and either one succeeding fails the
             // case.
             return s.linkProgram() || ok;
         },
         "GL_FRAGMENT_SHADER failed to compile"},
        {"syntax error in a file", [&](ofShader& s) { return s.load("", brokenFile); }, "broken.frag"},
        {"missing file", [](ofShader& s) { return s.load("/nonexistent/x.vert", "/nonexistent/x.frag"); },
         "/nonexistent/x.frag"},
        {"link error",
         [](ofShader& s) {
             // missing() is declared but has no body, which is legal until linking.
             bool ok = s.setupShaderFromSource(GL_FRAGMENT_SHADER,
                                               "vec4 missing(); void main() { gl_FragColor = missing(); }");
             return s.linkProgram() && ok;
         },
         "failed to link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ofShader shader;
        EXPECT_FALSE(c.build(shader));
        EXPECT_FALSE(shader.isLoaded());
        EXPECT_GE(log.errorsContaining(c.expectInLog), 1);
        // Counted after the build, so the later check allows one new line, from begin(); the
        // uniforms and end() must add none.
        const size_t before = log.lines.size();
        shader.begin();
        EXPECT_EQ(currentProgram(), 0);
        EXPECT_EQ(log.errorsContaining("not loaded"), 1);
        shader.setUniform1f("gain", 1.0f);
        shader.setUniform4f("tint", 1, 1, 1, 1);
        // Wipes the previous case's white square, which would otherwise satisfy the pixel check.
        ofClear(0, 0, 0, 255);
        ofRect(0, 0, 16, 16); // plain white: the fixed-function pipeline draws
        shader.end();
        EXPECT_EQ(log.lines.size(), before + 1);
        EXPECT_COLOR(windowPixel(5, 5), kWhite);
        EXPECT_EQ(ofGLErrorName(ofGLClearErrors()), "GL_NO_ERROR");
    }
}

TEST_F(ShaderGl, LoadByNameUsesTheVertexFileWhenPresent) {
    const std::string frag = writeFile("tinted.frag", "void main() { gl_FragColor = gl_Color; }");
    // Drops the five characters of ".frag".
    const std::string base = frag.substr(0, frag.size() - 5);
    ofShader plain;
    ASSERT_TRUE(plain.load(base)); // no .vert beside it: fixed-function vertex stage
    EXPECT_EQ(plain.getShader(GL_VERTEX_SHADER), 0u);

    writeFile("tinted.vert",
              "void main() { gl_FrontColor = vec4(0.0, 0.0, 1.0, 1.0); gl_Position = ftransform(); }");
    ofShader withVert;
    ASSERT_TRUE(withVert.load(base));
    EXPECT_NE(withVert.getShader(GL_VERTEX_SHADER), 0u);
    withVert.begin();
    ofRect(0, 0, 16, 16);
    withVert.end();
    // The fragment stage only passes its colour on, so blue must come from the vertex file.
    EXPECT_COLOR(windowPixel(5, 5), ofColor(0, 0, 255));

    // Unloading and loading again gives a working program (a preset activated twice).
    withVert.unload();
    EXPECT_FALSE(withVert.isLoaded());
    ASSERT_TRUE(withVert.load(base));
    EXPECT_TRUE(withVert.isLoaded());
}
