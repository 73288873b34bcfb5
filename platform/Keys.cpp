// The table of special keys with their Mac codes, and the quit shortcut by the layout's letter.
#include "Keys.h"

#include <GLFW/glfw3.h>

namespace platform {

int specialKeyCode(int key) {
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return 0xF704 + (key - GLFW_KEY_F1);
    switch (key) {
    case GLFW_KEY_ENTER:
        return 13;
    case GLFW_KEY_KP_ENTER:
        return 3;
    case GLFW_KEY_TAB:
        return 9;
    case GLFW_KEY_ESCAPE:
        return 27;
    case GLFW_KEY_BACKSPACE:
        return 127;
    case GLFW_KEY_DELETE:
        return 0xF728;
    case GLFW_KEY_UP:
        return 0xF700;
    case GLFW_KEY_DOWN:
        return 0xF701;
    case GLFW_KEY_LEFT:
        return 0xF702;
    case GLFW_KEY_RIGHT:
        return 0xF703;
    case GLFW_KEY_HOME:
        return 0xF729;
    case GLFW_KEY_END:
        return 0xF72B;
    case GLFW_KEY_PAGE_UP:
        return 0xF72C;
    case GLFW_KEY_PAGE_DOWN:
        return 0xF72D;
    default:
        return 0;
    }
}

int firstUtf16Unit(unsigned cp) {
    if (cp < 0x10000) return int(cp);
    return int(0xD800 + ((cp - 0x10000) >> 10));
}

bool isQuitShortcut(int key, const std::string& layoutText, int action, int mods) {
    if (action != GLFW_PRESS || (mods & GLFW_MOD_CONTROL) == 0) return false;
    // A single ASCII character is the layout's own label for the key; anything else (nothing, a
    // letter of another script) leaves the key its place on a US keyboard.
    if (layoutText.size() == 1 && static_cast<unsigned char>(layoutText[0]) < 0x80)
        return layoutText == "q" || layoutText == "Q";
    return key == GLFW_KEY_Q;
}

} // namespace platform
