// Draw cost of a 64 x 48 sphere mesh and a 10,000-vertex grid, 1,000 draws each into a 1024 x 768
// offscreen buffer: immediate mode (glBegin/glEnd per draw), ofMesh through the GL renderer (client
// arrays), a static ofVboMesh, and an ofVboMesh whose vertices are rewritten before every draw.
// Prints microseconds per draw; exits non-zero when a static VBO mesh costs more than immediate mode.
// An argument sets another number of draws.
// Run: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/framework/3d/framework_3d_mesh_bench
#include "ofGLRenderer.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofVboMesh.h"

#include <GLFW/glfw3.h>
#include "benchGl.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
constexpr int width = 1024, height = 768;
int draws = 1000;

// A latitude-longitude sphere of `columns` x `rings` quads with normals and one colour per vertex.
ofMesh sphereMesh(int columns, int rings, float radius) {
    ofMesh m;
    for (int i = 0; i <= rings; ++i) {
        double polar = PI * i / rings;
        for (int j = 0; j <= columns; ++j) {
            double az = TWO_PI * j / columns;
            ofVec3f n(float(std::sin(polar) * std::sin(az)), float(-std::cos(polar)),
                      float(std::sin(polar) * std::cos(az)));
            m.addNormal(n);
            m.addVertex(n * radius);
            m.addColor(ofFloatColor(0.5f + 0.5f * n.x, 0.5f + 0.5f * n.y, 0.8f, 1));
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < columns; ++j) {
            ofIndexType a = ofIndexType(i * (columns + 1) + j), up = a + ofIndexType(columns + 1);
            m.addTriangle(a, a + 1, up);
            m.addTriangle(a + 1, up + 1, up);
        }
    return m;
}

// A 100 x 100 vertex grid (10,000 vertices) with colours and normals.
ofMesh gridMesh(float size) {
    ofMesh m;
    const int n = 100;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            m.addVertex(ofVec3f((c / float(n - 1) - 0.5f) * size, (r / float(n - 1) - 0.5f) * size, 0));
            m.addNormal(ofVec3f(0, 0, 1));
            m.addColor(ofFloatColor(c / float(n), r / float(n), 0.5f, 1));
        }
    for (int r = 0; r < n - 1; ++r)
        for (int c = 0; c < n - 1; ++c) {
            ofIndexType a = ofIndexType(r * n + c);
            m.addTriangle(a, a + 1, a + ofIndexType(n));
            m.addTriangle(a + 1, a + ofIndexType(n + 1), a + ofIndexType(n));
        }
    return m;
}

void drawImmediate(const ofMesh& m) {
    const auto& v = m.getVertices();
    const auto& n = m.getNormals();
    const auto& c = m.getColors();
    glBegin(GL_TRIANGLES);
    for (ofIndexType i : m.getIndices()) {
        glColor4f(c[i].r, c[i].g, c[i].b, c[i].a);
        glNormal3f(n[i].x, n[i].y, n[i].z);
        glVertex3f(v[i].x, v[i].y, v[i].z);
    }
    glEnd();
}

double microsPerDraw(const std::function<void()>& draw) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Warm-up: first uploads, and the driver's set-up for this way of drawing.
    for (int i = 0; i < 20; ++i)
        draw();
    glFinish();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < draws; ++i)
        draw();
    glFinish();
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / draws;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1) draws = std::max(1, std::atoi(argv[1]));
    GLFWwindow* window = openBenchWindow(64, 64);
    if (!window) return 1;

    GLuint fbo = 0, rb[2] = {};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);

    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(), true);
    ofViewport(0, 0, width, height);
    ofSetupScreenPerspective(width, height);
    ofTranslate(width / 2, height / 2, 0);
    // No depth test, so that every draw pays for its pixels whatever was drawn before.
    ofDisableDepthTest();
    ofLight light;
    light.setPosition(0, 0, 600);
    light.enable();

    struct Subject {
        const char* name;
        ofMesh mesh;
    };
    Subject subjects[] = {{"sphere 64x48", sphereMesh(64, 48, 80)}, {"grid 10000 vertices", gridMesh(160)}};
    bool ok = true;
    std::printf("%-22s %12s %12s %12s %14s   (us per draw, %d draws, %dx%d)\n", "mesh", "immediate", "ofMesh",
                "ofVboMesh", "vbo rewritten", draws, width, height);
    for (Subject& s : subjects) {
        ofVboMesh vbo(s.mesh);
        ofVboMesh rewritten(s.mesh);
        rewritten.setUsage(GL_STREAM_DRAW);
        int frame = 0;
        double immediate = microsPerDraw([&] { drawImmediate(s.mesh); });
        double plain = microsPerDraw([&] { s.mesh.draw(); });
        double vboCost = microsPerDraw([&] { vbo.draw(); });
        double rewrittenCost = microsPerDraw([&] {
            ofVec3f shift(0, 0, float(++frame % 2));
            for (size_t k = 0; k < rewritten.getNumVertices(); ++k)
                rewritten.setVertex(k, s.mesh.getVertex(k) + shift);
            rewritten.draw();
        });
        std::printf("%-22s %12.1f %12.1f %12.1f %14.1f   vertices %zu, triangles %zu\n", s.name, immediate,
                    plain, vboCost, rewrittenCost, s.mesh.getNumVertices(), s.mesh.getNumIndices() / 3);
        if (vboCost > immediate) ok = false;
    }
    std::printf(ok ? "ofVboMesh costs no more than immediate mode\n"
                   : "ofVboMesh costs MORE than immediate mode\n");
    light.disable();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, rb);
    glfwDestroyWindow(window);
    glfwTerminate();
    return ok ? 0 : 1;
}
