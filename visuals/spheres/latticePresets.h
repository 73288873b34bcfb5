// Lattices: a lit block of 5 x 5 x 5 cells, an inner 3 x 3 x 3 block in colour 2 around a colour-3
// middle, turning in front of the viewer along one of eight camera moves (the preset mod). par1 and
// the audio magnitude turn it, par2 and the middle band space the cells; in break the kick narrows
// them. Drawn through an own chain without passes, an off-screen buffer with depth.
#pragma once

#include "Preset.h"

#include "PostProcessing.h"
#include "presetChain.h"

class latticePreset : public presets::withOwnChain<Preset> {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    // One layer: 5 rows of 5 cells `spacing` apart; `kind` 1 is all outer cells, 2 holds an inner
    // 3 x 3 block, 3 also the centre cell.
    void drawLigne(int spacing, int kind);
    // The cell spacing for the current window, par2, bands and break flag.
    int spacing() const;

    float angle = 0; // degrees, kept in 0..720

protected:
    enum Variant { BOX01, BOX02 };
    explicit latticePreset(Variant v) : variant(v) {}
    const char* id() const { return variant == BOX01 ? "BOX01" : "BOX02"; }
    void fitChain();
    void cameraMove(int w, int h);
    Variant variant;
};

// Equal translucent boxes in a bright ambient light.
class nuvBOX01 final : public latticePreset {
public:
    nuvBOX01() : latticePreset(BOX01) {}
};

// Spheres of three sizes under a directional light 0 that it switches on, and off when left.
class nuvBOX02 final : public latticePreset {
public:
    nuvBOX02() : latticePreset(BOX02) {}
};
