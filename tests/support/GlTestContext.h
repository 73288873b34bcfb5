// Headless GL for tests: a hidden GLFW window whose context is current for the whole test run.
// GL test executables link this library instead of gtest_main; it provides main().
#pragma once

struct GLFWwindow;

namespace testgl {
// The hidden window created before the first test (its context is current).
GLFWwindow* mainWindow();
// A second hidden window whose context shares objects with the main one; the caller destroys it.
GLFWwindow* makeSharedWindow(int width = 64, int height = 64);
// Makes the main window's context current again.
void makeMainCurrent();
} // namespace testgl
