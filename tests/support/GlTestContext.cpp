// main() for GL test executables: keeps the heap as the program does, opens a hidden
// compatibility-profile context under Xvfb (or any X display), initialises GLEW, then runs the
// GoogleTest suite.
#include "GlTestContext.h"
#include "HeapTuning.h"

#include "GlfwContexts.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {
GLFWwindow* g_main = nullptr;

GLFWwindow* openWindow(int w, int h, GLFWwindow* share) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    return glfwCreateWindow(w, h, "test", nullptr, share);
}
} // namespace

namespace testgl {
GLFWwindow* mainWindow() { return g_main; }

GLFWwindow* makeSharedWindow(int width, int height) { return openWindow(width, height, g_main); }

void makeMainCurrent() { glfwMakeContextCurrent(g_main); }
} // namespace testgl

int main(int argc, char** argv) {
    platform::keepDriverBlocksOnTheHeap();
    ::testing::InitGoogleTest(&argc, argv);
    glfwSetErrorCallback([](int code, const char* msg) { std::fprintf(stderr, "GLFW error %d: %s\n", code, msg); });
    if (!glfwInit()) {
        std::fprintf(stderr, "GL tests need an X display (run under xvfb-run)\n");
        return 1;
    }
    g_main = openWindow(256, 256, nullptr);
    if (!g_main) {
        std::fprintf(stderr, "could not create a GL context\n");
        glfwTerminate();
        return 1;
    }
    platform::useGlfwContexts();
    glfwMakeContextCurrent(g_main);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "GLEW failed to initialise\n");
        return 1;
    }
    glGetError(); // GLEW may leave an error behind
    int rc = RUN_ALL_TESTS();
    glfwDestroyWindow(g_main);
    glfwTerminate();
    return rc;
}
