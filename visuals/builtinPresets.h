// The fixed table of the 90 built-in presets: for every slot its class, id, title and the two
// parameter captions, and how to create it. A slot whose class is not built yet gets a
// placeholder that carries the same identity and draws nothing.
#pragma once

#include <cstddef>

class Preset;

struct builtinSlot {
    const char* className;
    const char* id;
    const char* title;
    const char* par1Label;
    const char* par2Label;
    Preset* (*create)(); // null while the class is not built: a placeholder stands in
};

constexpr size_t BUILTIN_PRESET_COUNT = 90;

// Rows in slot order, BUILTIN_PRESET_COUNT of them.
const builtinSlot* builtinPresetSlots();

// Creates the preset of a slot (the class itself, or the placeholder).
Preset* createBuiltinPreset(size_t slot);

template <class T> Preset* makePreset() {
    return new T();
}
