// A hidden GLFW window with a current compatibility context and GLEW initialised, for the GL
// benchmark programs (run them under xvfb-run), on a heap kept as the program keeps it. Returns
// nullptr, after a line on stderr, when no display or context is to be had.
#pragma once

#include "GlfwContexts.h"
#include "HeapTuning.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

inline GLFWwindow* openBenchWindow(int width, int height) {
    platform::keepDriverBlocksOnTheHeap();
    if (!glfwInit()) {
        std::fprintf(stderr, "needs an X display (run under xvfb-run)\n");
        return nullptr;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* window = glfwCreateWindow(width, height, "bench", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "could not create a GL context\n");
        return nullptr;
    }
    platform::useGlfwContexts();
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "GLEW failed to initialise\n");
        return nullptr;
    }
    glGetError(); // GLEW may leave an error behind
    return window;
}
