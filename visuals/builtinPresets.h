// Creates the built-in presets: for every slot of the identity table (presetIdentity.h) how to make
// and delete the preset of its class.
#pragma once

#include "presetIdentity.h"

#include <cstddef>

class Preset;

// The identity rows in slot order, BUILTIN_PRESET_COUNT of them.
inline const presetIdentity* builtinPresetSlots() {
    return kBuiltinIdentities;
}

// Creates the preset of a slot; null past the last slot.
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
