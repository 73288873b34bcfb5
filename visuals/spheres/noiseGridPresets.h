// Noise grids and point clouds: one grid mesh with heights from three-dimensional noise, drawn four
// times per frame through a fixed camera in fog of colour 4 (colour 2 and colour 1, then the same
// on a copy turned half a circle, in colour 3 and colour 1), as faces and lines or as points.
#pragma once

#include "Preset.h"

#include "ofEasyCam.h"
#include "ofMesh.h"

#include <vector>

class noiseGridPreset : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    ofEasyCam cam;
    float noiseTime = 0;
    ofMesh mesh;
    // RIB04 keeps these as floats; the point clouds draw whole numbers (truncated when drawn).
    float angle = 0;
    float depth = 0;
    int tilt = 0;

    // The tilt about the x axis used by this frame's draw.
    int tiltOfFrame() const;
    // The point size of a pass (1 to 4) as the point clouds set it; 0 where a pass sets none.
    float passPointSize(int pass) const;

protected:
    enum Variant { RIB04, RIBPT01, RIBPT02 };
    explicit noiseGridPreset(Variant v) : variant(v) {}
    std::vector<ofIndexType> withinFog; // the primitives a pass draws, kept for its storage
    int columns() const { return variant == RIB04 ? 100 : 50; }
    int rows() const { return variant == RIB04 ? 40 : 50; }
    const char* id() const;
    // The four passes through the camera, inside the draw's pushed style.
    void drawPasses();
    Variant variant;
};

class nuvRIB04 final : public noiseGridPreset {
public:
    nuvRIB04() : noiseGridPreset(RIB04) {}
};

class nuvRIBPT01 final : public noiseGridPreset {
public:
    nuvRIBPT01() : noiseGridPreset(RIBPT01) {}
};

class nuvRIBPT02 final : public noiseGridPreset {
public:
    nuvRIBPT02() : noiseGridPreset(RIBPT02) {}
};
