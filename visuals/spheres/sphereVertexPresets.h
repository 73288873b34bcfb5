// Sphere vertices: the vertex set of a latitude-longitude sphere (two vertices per step, in the
// order of one triangle strip per band) drawn three times per frame through a fixed camera in fog
// of colour 4, once per band colour, the polar axis stretched by that band's level each time.
#pragma once

#include "Preset.h"

#include "ofEasyCam.h"
#include "ofVboMesh.h"

class sphereVertexPreset : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    // Rebuilds `mesh` as a sphere of radius r and resolution q and copies it into restMesh.
    void buildSphereMesh(int radius, int resolution, ofMesh& mesh);

    ofEasyCam cam;
    float angle = 0;
    ofVboMesh mesh;
    ofVboMesh restMesh;
    int radius = 30;
    int resolution = 4;
    int twist = 0;

protected:
    enum Variant { SPHE01, SPHE02 };
    explicit sphereVertexPreset(Variant v) : variant(v) {}
    const char* id() const { return variant == SPHE01 ? "SPHE01" : "SPHE02"; }
    // Rewrites every vertex of `mesh` from restMesh with y times `factor`, in one colour.
    void preparePass(double factor, const ofColor& colour);
    Variant variant;
};

// A fan of long triangles radiating from the south pole; par2 moves the scene and the fog.
class nuvSPHE01 final : public sphereVertexPreset {
public:
    nuvSPHE01() : sphereVertexPreset(SPHE01) {}
};

// A scatter of broken facets, every other vertex jittered; par2 turns the copies about x.
class nuvSPHE02 final : public sphereVertexPreset {
public:
    nuvSPHE02() : sphereVertexPreset(SPHE02) {}
};
