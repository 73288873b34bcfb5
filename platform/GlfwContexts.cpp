/*
 * Hands the drawing layer two functions that ask GLFW at each call, so their answers follow the
 * calling thread's current context.
 */
#include "GlfwContexts.h"

#include "ofGLContext.h"

#include <GLFW/glfw3.h>

namespace platform {

void useGlfwContexts() {
    ofGLContextHooks hooks;
    hooks.currentContext = []() -> ofGLContextHandle { return glfwGetCurrentContext(); };
    hooks.currentFramebufferSize = [](int& width, int& height) {
        // Without a current context, width and height keep the caller's values.
        if (GLFWwindow* window = glfwGetCurrentContext()) glfwGetFramebufferSize(window, &width, &height);
    };
    ofSetGLContextHooks(hooks);
}

} // namespace platform
