// Noise ribbons: three long rippling bands in colours 1, 2 and 3, grid meshes whose heights come
// from three-dimensional noise flowing in time, seen through a fixed camera in fog of colour 4.
// The three presets share the grid and the frame; each class says how its bands are laid out.
#pragma once

#include "Preset.h"

#include "ofEasyCam.h"
#include "ofMesh.h"

class noiseRibbonPreset : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    // The noise scale s of this frame (from par1, or a beat envelope while breaking).
    virtual float noiseScale(int width) const = 0;

    ofEasyCam cam;
    ofMesh mesh1, mesh2, mesh3;
    float noiseTime = 0;
    float angle = 0;
    float depth = 0;

protected:
    enum Variant { RIB01, RIB02, RIB03 };
    explicit noiseRibbonPreset(Variant v) : variant(v) {}
    int columns() const { return variant == RIB03 ? 100 : 200; }
    int rows() const { return variant == RIB03 ? 40 : 10; }
    const char* id() const;
    // The three bands through the camera, inside the draw's pushed style.
    void drawBands();
    Variant variant;
};

class nuvRIB01 final : public noiseRibbonPreset {
public:
    nuvRIB01() : noiseRibbonPreset(RIB01) {}
    float noiseScale(int width) const override;
};

class nuvRIB02 final : public noiseRibbonPreset {
public:
    nuvRIB02() : noiseRibbonPreset(RIB02) {}
    float noiseScale(int width) const override;
};

class nuvRIB03 final : public noiseRibbonPreset {
public:
    nuvRIB03() : noiseRibbonPreset(RIB03) {}
    float noiseScale(int width) const override;
};
