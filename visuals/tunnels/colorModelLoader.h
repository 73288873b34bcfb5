// The 3DS loader as the model tunnels use it: a model that can be given one colour of its own,
// which then replaces the file's materials for every mesh and material group until it is changed.
#pragma once

#include "ofx3DModelLoader.h"

#include <memory>

class colorModel3DS : public model3DS {
public:
    // Stores the colour (0xRRGGBB, only the low 24 bits count) and switches the override on for
    // the rest of the model's life.
    virtual void setColor(int hex);
    void applyMaterial(const material3DS& material, bool lighting) override;

    int overrideColor = 0;
    bool useOverrideColor = false;
};

class colorModelLoader : public ofx3DModelLoader {
public:
    // Forwards to the current model; nothing happens while no model is held.
    void setColor(int hex);

protected:
    std::unique_ptr<model3DS> createModel() override { return std::make_unique<colorModel3DS>(); }
};
