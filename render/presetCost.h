// What a user preset's frame at the output's size would cost, found before such a frame is drawn:
// the preset is drawn cut to a few small parts of the output (bands spread over its height, larger
// at every step), each step timed, and the time scaled to the whole output; a time that would leave
// the preset is borne out by a larger step first.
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

    // A step is not begun when, by the time of the step before, it would take longer than this;
    // a step that confirms another is made as large as that allows.
    static constexpr double kStepSeconds = 0.25;
    // The bands: how many, their height in rows, and their widths at the steps before the last
    // (the last one is as wide as the output). Heights and places are whole 4 by 4 blocks, the
    // unit the software rasteriser shades in, so a part costs what its pixels do.
    static constexpr int kBands = 4;
    static constexpr int kRows = 4;
    static constexpr int kWidths[] = {4, 64};
    // Timed draws at most in one estimate, the draws cut to nothing included: the steps and a few
    // larger ones, so the probe holds the output for a fraction of a second.
    static constexpr int kMaxDraws = 9;

    // The parts of a width by height output timed at each step, each step covering more pixels than
    // the one before; every part of a step lies inside the parts of the last step.
    static std::vector<Parts> steps(int width, int height);
    // The bands of the steps grown to about the given pixels in all (down to whole blocks, at
    // least the first step, at most the output): wider up to the output's width, then taller
    // about their middles.
    static Parts partsOf(int width, int height, double pixels);
    static double pixels(const Parts& parts);
    // The seconds one frame of width by height would take: the time of the last step reached, less
    // that of the same draws cut to nothing, scaled by the output's pixels over the step's. The
    // steps go on while the next one would take at most kStepSeconds and stop after the last one.
    // A step whose time would stop them (or, after the last, come out above limit) is not believed
    // alone: a larger step, as large as kStepSeconds allows at that time, is drawn next. A pause of
    // the machine's own (a moment when it was busy elsewhere) costs the same on few pixels as on
    // many, so the larger step then takes far less than that time foretold, and the steps go on
    // from it; a preset that does cost that much takes at least half of it again, and the larger
    // step's time is the estimate.
    static double estimate(int width, int height, double limit, const Timer& time);

    // The estimate for the preset drawn into the framebuffer bound now (width by height, the
    // output's size): cut by the scissor box to each step's parts, once untimed (the driver builds
    // a program's machine code at its first draw), then timed from an idle card until the card has
    // done the step. Every part it drew goes back to GL's clear colour; the scissor state is put back.
    static double measure(Preset& preset, int width, int height, double limit);
};
