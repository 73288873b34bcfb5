// Stands in a built-in slot whose preset class is not built yet: it carries the slot's id,
// title, captions and preview image path, follows the preset mod and break flag, and draws nothing.
#pragma once

#include "Preset.h"

struct builtinSlot;

class nuvPlaceholder final : public Preset {
public:
    explicit nuvPlaceholder(const builtinSlot* row) : row(row) {}

    void init() override;
    void update() override;

    const builtinSlot* row = nullptr;
};
