// The opaque flat shapes of one frame (rectangles and filled circles at z = 0, each drawn over the
// ones before it) and which of them a single later shape hides entirely on screen, so that their
// pixels, overwritten anyway, need not be filled. Under any renderer but GL, and while the depth
// test or a blend mode that lets the colour below show through is on, every shape shows.
#pragma once

#include <cstddef>
#include <vector>

namespace canvas {

class opaqueCover {
public:
    // Starts a frame's list of shapes and takes the view (matrices, viewport) and drawing state in
    // force now, which must stay until the shapes are drawn.
    void begin();
    // A rectangle as ofRect(x, y, w, h) fills it in the current rectangle mode.
    void addRect(float x, float y, float w, float h);
    // A filled circle as ofCircle(x, y, r) draws it at the given circle resolution.
    void addCircle(float x, float y, float r, int resolution);
    // Marks the shapes hidden by a later one; the first shape is next.
    void resolve();
    // Whether the next shape in order shows; steps to the one after it.
    bool nextShows();

    // True when, under GL and in the drawing state in force now, an opaque shape replaces every
    // pixel it covers whatever was there (so a shape drawn again over itself needs drawing once).
    static bool laterShapesReplace();

private:
    struct shape {
        float x0, y0, x1, y1; // bounds
        bool disc;
        float cx, cy, inner; // centre and inscribed radius of a circle's polygon
    };
    bool covers(const shape& later, const shape& hidden) const;
    bool enabled = false;
    bool clipped = false;                      // whether the visible area below is known
    double vx0 = 0, vy0 = 0, vx1 = 0, vy1 = 0; // visible area at z = 0, in drawing units
    std::vector<shape> shapes;
    std::vector<bool> shows;
    std::size_t next = 0;
};

} // namespace canvas
