// Random discs that grow with their band, ringed or holed by par2.
#pragma once

#include "ofMesh.h"
#include "opaqueCover.h"
#include "shapeField.h"

class nuv04 final : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCircle(int first);

    float ringScale = 0;
    float holeScale = 0;

private:
    // The discs of shape s, member i, as drawCircle draws them: circle(radius, inColour4).
    template <class F> void forEachDisc(int i, int s, F&& circle) const;
    // ofCircle(x, y, r) at the resolution of 128; under GL as a mesh of the same points.
    void fillDisc(float x, float y, float r);
    canvas::opaqueCover cover;
    ofMesh disc; // the points of the last disc filled under GL, with the split of its polygon
};
