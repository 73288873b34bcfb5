// The sphere and triangle tunnels: the tunnel frame without a model. Lit spheres seen straight
// through the camera, lit spheres spreading sideways in an own chain, and triangles spreading in
// the shared echo canvas, where each frame lies over a faded copy of the ones before.
#pragma once

#include "Preset.h"

#include "PostProcessing.h"
#include "presetChain.h"
#include "ofEasyCam.h"

#include <vector>

// Eighty spheres on a narrow field whose radii follow the bands; the break freezes them small.
class nuv3DM06 final : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    ofEasyCam camera;
    std::vector<float> posX, posY, posZ, size, angle1, angle2, drive;
    std::vector<int> color;
};

// The spreading field shared by the big spheres and the echo triangles: elements accelerate away
// from the axis as they near the camera and come back at a new place past it.
class spreadingTunnel : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;

    std::vector<float> posX, posY, posZ, envelope, angle1, angle2, size;
    std::vector<int> color;

protected:
    enum Variant { spheres, triangles };
    explicit spreadingTunnel(Variant v) : variant(v) {}
    const char* id() const { return variant == spheres ? "3DP04" : "3DP08"; }
    Variant variant;
};

// Sixty big spheres in an own chain; during a break their alpha follows their beat envelope.
class nuv3DM07 final : public presets::withOwnChain<spreadingTunnel> {
public:
    nuv3DM07() : withOwnChain(spheres) {}
    void init() override;
    void resize() override;
    void draw() override;

    ofEasyCam camera;
};

// Forty turning triangles leaving trails in the echo canvas.
class nuv3DM08 final : public spreadingTunnel {
public:
    nuv3DM08() : spreadingTunnel(triangles) {}
    void resize() override;
    void draw() override;
    void drawModel(int index);
};
