// The spiral presets: three spiral layers around the window's centre, one per band and colour, lit
// by light 0. Arm spirals chain small shapes along turning arms, ribbon spirals turn six filled
// ribbons against each other, polygon spirals fill one self-crossing spiral outline per layer.
#pragma once

#include "Preset.h"
#include "spiralModes.h"

namespace spirals {

// The id and turn of one member; a member names what differs from these defaults.
struct spiralParams {
    const char* id = nullptr; // its row of the identity table
    modeKind modes = modeKind::arms;
    bool spins = false; // spin accumulates par1 / A + B + banger * C
    double spinA = 1, spinB = 0, spinC = 0;
};

class spiralPreset : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    const spiralParams& params;
    float spin = 0; // degrees, never reset

protected:
    explicit spiralPreset(const spiralParams& s) : params(s) {}
    // Layer k (0..2) in its colour with alpha drive * 255, the drive being its envelope during a
    // break, otherwise its band; opaque members pass their own drive.
    void layerColor(int layer, double drive) const;
    double bandOrEnvelope(int layer) const;
    int layerBand(int layer) const { return 2 - layer; }
    // The arm spirals about the centre, turned back by the spin: `arms` arms per layer `turn` degrees
    // apart, each drawn by arm(numbers) with the layer's mode numbers at time x.
    template <class Arm> void spiralArms(int arms, float turn, float x, Arm arm);
    virtual void drawLayers(float t) = 0;
};

} // namespace spirals

class nuvSPI08 final : public spirals::spiralPreset {
public:
    nuvSPI08();
    void drawModel(float spacing, float divisor);

protected:
    void drawLayers(float t) override;
};
class nuvSPI07 final : public spirals::spiralPreset {
public:
    nuvSPI07();
    void drawModel(float spacing, float divisor);

protected:
    void drawLayers(float t) override;
};
class nuvSPI06 final : public spirals::spiralPreset {
public:
    nuvSPI06();

protected:
    void drawLayers(float t) override;
};
class nuvSPI05 final : public spirals::spiralPreset {
public:
    nuvSPI05();

protected:
    void drawLayers(float t) override;
};
class nuvSPI04 final : public spirals::spiralPreset {
public:
    nuvSPI04();
    void drawModel(float spacing, float divisor);

protected:
    void drawLayers(float t) override;
};
class nuvSPI03 final : public spirals::spiralPreset {
public:
    nuvSPI03();
    void drawModel(float spacing, float divisor);

protected:
    void drawLayers(float t) override;
};
class nuvSPI02 final : public spirals::spiralPreset {
public:
    nuvSPI02();

protected:
    void drawLayers(float t) override;
};
class nuvSPI01 final : public spirals::spiralPreset {
public:
    nuvSPI01();

protected:
    void drawLayers(float t) override;
};
