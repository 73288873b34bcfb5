// What a user preset's frame at the output's size would cost, found before such a frame is drawn:
// the preset is drawn cut to a few small parts of the output (bands spread over its height, larger
// at every step), each step timed, and the time scaled to the whole output.
#pragma once

#include <functional>
#include <vector>

class Preset;

class presetCost {
public:
    // A part of the output in framebuffer pixels (origin bottom-left), as a scissor box.
    struct Part {
        int x, y, w, h;
        bool operator==(const Part& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    };
    using Parts = std::vector<Part>;
    // Draws the preset cut to each of the parts and gives the seconds that took, the graphics
    // card's work included.
    using Timer = std::function<double(const Parts&)>;

    // A step is not begun when, by the time of the step before, it would take longer than this.
    static constexpr double kStepSeconds = 0.25;
    // The bands: how many, their height in rows, and their widths at the steps before the last
    // (the last one is as wide as the output). Heights and places are whole 4 by 4 blocks, the
    // unit the software rasteriser shades in, so a part costs what its pixels do.
    static constexpr int kBands = 4;
    static constexpr int kRows = 4;
    static constexpr int kWidths[] = {4, 64};

    // The parts of a width by height output timed at each step, each step covering more pixels than
    // the one before; every part of a step lies inside the parts of the last step.
    static std::vector<Parts> steps(int width, int height);
    static double pixels(const Parts& parts);
    // The seconds one frame of width by height would take: the time of the last step reached, less
    // that of the same draws cut to nothing, scaled by the output's pixels over the step's. The
    // steps go on while the next one would take at most kStepSeconds and stop at the last one; a
    // time that would stop them (or, at the last step, come out above limit) is taken once more
    // and the shorter one kept, so a moment when the machine was busy elsewhere does not count
    // against the preset.
    static double estimate(int width, int height, double limit, const Timer& time);

    // The estimate for the preset drawn into the framebuffer bound now (width by height, the
    // output's size): cut by the scissor box to each step's parts, once untimed (the driver builds
    // a program's machine code at its first draw), then timed from an idle card until the card has
    // done the step. What it drew goes back to GL's clear colour; the scissor state is put back.
    static double measure(Preset& preset, int width, int height, double limit);
};
