// Key codes as the window applications expect them: the character a key types, or for the keys
// that type none the Mac function-key code (Return 13, Tab 9, arrows 0xF700..0xF703 ...).
#pragma once

namespace platform {

// The code of a key that types no printable character (GLFW key token in), or 0 for keys that
// are reported through their character or not at all.
int specialKeyCode(int glfwKey);

// The first UTF-16 code unit of a character (what the Mac reports as the key's character).
int firstUtf16Unit(unsigned codepoint);

// True for Ctrl+Q, the quit shortcut of both windows.
bool isQuitShortcut(int glfwKey, int action, int mods);

} // namespace platform
