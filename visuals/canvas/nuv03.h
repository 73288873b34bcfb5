// Random squares that grow with their band and turn into crosses with par2.
#pragma once

#include "opaqueCover.h"
#include "shapeField.h"

class nuv03 final : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCross(int first);

    float stretchX = 0;
    float stretchY = 0;
    float crossLength = 0;
    float crossScale = 0;

private:
    // The three rectangles of shape s, member i, as drawCross draws them.
    template <class F> void forEachRect(int i, int s, F&& rect) const;
    canvas::opaqueCover cover;
};
