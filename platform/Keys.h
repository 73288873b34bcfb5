// Key codes as the window applications expect them: the character a key types, or for the keys
// that type none the Mac function-key code (Return 13, Tab 9, arrows 0xF700..0xF703 ...).
#pragma once

#include <string>

namespace platform {

// The code of a key that types no printable character (GLFW key token in), or 0 for keys that
// are reported through their character or not at all.
int specialKeyCode(int glfwKey);

// The first UTF-16 code unit of a character (what the Mac reports as the key's character).
int firstUtf16Unit(unsigned codepoint);

// True for Ctrl+Q, the quit shortcut of both windows: the press, with Ctrl held, of the key the
// keyboard layout labels Q. layoutText is what the layout types on the key without modifiers (UTF-8,
// the backend's keyText): on a French layout the key in the US "A" place types "q" and quits, the
// one in the US "Q" place types "a" and does not. Where the layout types no Latin character on the
// key (a Cyrillic or Greek layout) or the backend cannot say, the key in the US "Q" place quits.
bool isQuitShortcut(int glfwKey, const std::string& layoutText, int action, int mods);

} // namespace platform
