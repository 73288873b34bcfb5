// What a composition publishes (the declared keys of the right type, comments ignored) and the
// files that are refused before any GL is touched.
#include "QCRenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
using keys = std::vector<std::string>;

TEST(CompositionForm, DeclaredInputKeys) {
    struct Case {
        const char* source;
        // Compared in order, and the order is not that of the source: breaker, color4, color1 come
        // back as color1, color4, breaker.
        keys expected;
        // Counts known keys declared with another type: vec3 color1, float mod and int eq1 give 3,
        // while names that are no key, such as resolution and tex, add nothing.
        size_t mismatches;
    };
    const Case cases[] = {
        {"uniform int mod;\nvoid main(){}", {"mod"}, 0},
        {"uniform int breaker; uniform vec4 color4; uniform vec4 color1;",
         {"color1", "color4", "breaker"},
         0},
        {"uniform float eq1, eq2 ,eq3;", {"eq1", "eq2", "eq3"}, 0},
        {"#version 120\nuniform highp float par1 = 0.5; uniform mediump float par2;", {"par1", "par2"}, 0},
        {"// uniform float par1;\n/* uniform int mod;\n */ uniform float time;", {}, 0},
        {"uniform vec3 color1; uniform float mod; uniform int eq1;", {}, 3},
        {"uniform vec2 resolution; uniform sampler2D tex; float par1;", {}, 0},
        {"void main() { float par1 = 1.0; }", {}, 0},
        {"uniform float par2;uniform float par1;", {"par1", "par2"}, 0},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so the count never includes entries from the case before.
        std::vector<std::string> mismatches;
        EXPECT_EQ(QCRenderer::declaredInputKeys(c.source, &mismatches), c.expected) << c.source;
        EXPECT_EQ(mismatches.size(), c.mismatches) << c.source;
    }
}

TEST(CompositionForm, FilesInAnotherFormGiveNoRenderer) {
    struct Case {
        const char* file;
        // A std::string with an explicit length, since two cases hold a NUL byte that would cut a
        // C string short: 16 characters of source plus the NUL make 17.
        std::string content;
        const char* line;
    };
    // TempDir() ends in a path separator, so file names are appended directly.
    const std::string dir = ::testing::TempDir();
    const Case cases[] = {
        {"bin.qtz", std::string("bplist00\xd4\x01\x02\x00\x10", 13), "binary property list"},
        {"xml.qtz", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>", "property list"},
        {"latin1.qtz", "uniform int mod; // caf\xe9", "not a UTF-8 text"},
        {"nul.qtz", std::string("uniform int mod;\0", 17), "not a UTF-8 text"},
    };
    for (const auto& c : cases) {
        const std::string path = dir + c.file;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the renderer opens it; binary mode keeps the bytes exactly as listed.
        std::ofstream(path, std::ios::binary) << c.content;
        ::testing::internal::CaptureStdout();
        QCRenderer* r = QCRenderer::initWithOpenGLContext(path);
        // Ends the capture before the checks, so that their failure messages reach the real
        // output.
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, nullptr) << c.file;
        EXPECT_NE(out.find(c.line), std::string::npos) << c.file << ": " << out;
        EXPECT_NE(out.find(path), std::string::npos) << c.file << ": " << out;
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(QCRenderer::initWithOpenGLContext(dir + "does-not-exist.qtz"), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("cannot open"), std::string::npos);
    // None of the five refused loads may leave an instance counted as live.
    EXPECT_EQ(QCRenderer::liveCount(), 0);
}
} // namespace
