// Circle spheres: filled circles, each tilted by an angle of its own, scattered over two spheres
// around a random centre and spinning about the vertical axis; the bands set their radii and
// transparency. par1 sets how many are drawn; every preset mod change scatters them anew.
#pragma once

#include "Preset.h"

#include "ofVec3f.h"

#include <vector>

class circleSpherePreset : public Preset {
public:
    void init() override;
    void update() override;
    void draw() override;

    int posY = 0; // the cloud's centre in window pixels
    int posX = 0;
    int zAngle = 0;  // rotation about z, whole degrees
    int radius1 = 0; // base radius of the colour-1 circles, set at each mod change
    int radius2 = 0; // base radius of the colour-2 and colour-3 circles
    std::vector<ofVec3f> points1;
    std::vector<ofVec3f> points2;
    std::vector<float> brightness; // 0.3..1 per circle index, drawn only by init
    std::vector<float> tilt;       // degrees in 0..180 per circle index
    int circleCount = 0;

protected:
    enum Variant { CIRC01, CIRC02 };
    explicit circleSpherePreset(Variant v) : variant(v) {}
    int store() const { return variant == CIRC01 ? 100 : 400; }
    void drawGroup(const std::vector<ofVec3f>& set, int from, int to, int hex, float radius, int alpha) const;
    Variant variant;
};

// A hundred smooth circles in front of the window plane.
class nuvCIRC01 final : public circleSpherePreset {
public:
    nuvCIRC01() : circleSpherePreset(CIRC01) {}
};

// Four hundred four-sided "circles" fading into linear fog of colour 4.
class nuvCIRC02 final : public circleSpherePreset {
public:
    nuvCIRC02() : circleSpherePreset(CIRC02) {}
};
