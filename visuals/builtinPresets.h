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
    Preset* (*create)();      // null while the class is not built: a placeholder stands in
    void (*destroy)(Preset*); // deletes what create made, as its own class
};

constexpr size_t BUILTIN_PRESET_COUNT = 90;

// Rows in slot order, BUILTIN_PRESET_COUNT of them.
const builtinSlot* builtinPresetSlots();

// The slot whose id (the short name, e.g. "03" or "3DF01") is `id`; BUILTIN_PRESET_COUNT when none is.
size_t builtinSlotOf(const char* id);

// Creates the preset of a slot (the class itself, or the placeholder); null past the last slot.
Preset* createBuiltinPreset(size_t slot);
// Deletes a preset createBuiltinPreset made for the same slot. The program's own presets are never
// deleted; this is for the short-lived copies made besides them.
void destroyBuiltinPreset(size_t slot, Preset* preset);

template <class T> Preset* makePreset() {
    return new T();
}

// Presets have no virtual destructor: one is deleted as the class it was made as. Every preset class
// in the table is final, so that class is the most-derived one and the compiler can see the delete is whole.
template <class T> void destroyPreset(Preset* p) {
    delete static_cast<T*>(p);
}
