// The cost probe of a user preset: the parts of the output each step draws, the scaling of the
// steps' times to a whole frame with a larger step to bear out a time that would leave the preset,
// and the probe itself on GL (scissored draws timed with glFinish).
#include "presetCost.h"

#include "Preset.h"
#include "ofGLStateScopes.h"
#include "ofUtils.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {
int downToBlock(int v) {
    return v / presetCost::kRows * presetCost::kRows;
}
} // namespace

std::vector<presetCost::Parts> presetCost::steps(int width, int height) {
    std::vector<Parts> all;
    if (width < 1 || height < 1) return all;
    // Bands centred in equal slices of the height; an output too low for them takes one band.
    const int bands = height >= kBands * kRows ? kBands : 1;
    const int rows = std::min(kRows, height);
    std::vector<int> widths(std::begin(kWidths), std::end(kWidths));
    widths.push_back(width);
    double before = 0;
    for (int w : widths) {
        w = std::min(w, width);
        Parts parts;
        for (int i = 0; i < bands; ++i) {
            const int y = bands == 1 ? 0 : downToBlock((2 * i + 1) * height / (2 * bands));
            parts.push_back({downToBlock((width - w) / 2), y, w, rows});
        }
        if (pixels(parts) <= before) continue; // a narrow output: the same as the step before
        before = pixels(parts);
        all.push_back(parts);
    }
    return all;
}

presetCost::Parts presetCost::partsOf(int width, int height, double pixels) {
    const std::vector<Parts> all = steps(width, height);
    if (all.empty()) return {};
    Parts parts = all.front();
    const int bands = int(parts.size());
    const int rows = parts.front().h;
    const double perBand = pixels / bands;
    const int w = perBand >= double(width) * rows ? width : std::max(kRows, downToBlock(int(perBand / rows)));
    // Taller bands (four of them only) grow about their middles, each within its slice of the height.
    const int tall = w < width || bands == 1
                         ? rows
                         : std::clamp(downToBlock(int(perBand / width)), rows, downToBlock(height / bands));
    for (Part& p : parts) {
        p.x = w < width ? downToBlock((width - w) / 2) : 0;
        p.w = std::min(w, width);
        p.y = downToBlock(p.y - (tall - rows) / 2);
        p.h = tall;
    }
    return parts;
}

double presetCost::pixels(const Parts& parts) {
    double n = 0;
    for (const Part& p : parts)
        n += double(p.w) * p.h;
    return n;
}

double presetCost::estimate(int width, int height, double limit, const Timer& time) {
    const std::vector<Parts> all = steps(width, height);
    if (all.empty()) return 0;
    // What the draws cost besides their pixels (binding buffers, waking the rasteriser, waiting for
    // the card): the same draws cut to nothing, the shorter of two, taken off every step's time.
    const Parts none(all.front().size(), Part{0, 0, 0, 0});
    const double fixed = std::min(time(none), time(none));
    const double frame = double(width) * height;
    Parts parts = all.front();
    double doubted = 0; // the seconds a pixel that the step before foretold, when it stopped the steps
    double least = 1e300;
    for (int draws = 2; draws < kMaxDraws; ++draws) {
        const double n = pixels(parts);
        const double rate = std::max(0.0, time(parts) - fixed) / n;
        least = std::min(least, rate);
        const bool borneOut = doubted > 0 && rate >= doubted / 2;
        const auto next = std::find_if(all.begin(), all.end(), [n](const Parts& p) { return pixels(p) > n; });
        const bool stop = next != all.end() ? rate * pixels(*next) > kStepSeconds : rate * frame > limit;
        if (!stop) {
            if (next == all.end()) return rate * frame;
            parts = *next;
            doubted = 0;
            continue;
        }
        if (borneOut) return rate * frame;
        // Believed once a step at least as large takes at least half of what this one foretells.
        doubted = rate;
        const Parts larger = partsOf(width, height, kStepSeconds / rate);
        if (pixels(larger) > n) parts = larger;
    }
    // No time borne out within the draws (the machine busy on and off throughout): the least one,
    // and the frame's own timing leaves the preset if it is slow after all.
    return least * frame;
}

double presetCost::measure(Preset& preset, int width, int height, double limit) {
    const std::vector<Parts> all = steps(width, height);
    if (all.empty()) return 0;
    const Part& first = all.front().front();
    ofScopedScissor scissor(first.x, first.y, first.w, first.h);
    Parts drawn; // each part once, to be cleared after
    const auto drawCut = [&preset, &drawn, &scissor](const Parts& parts) {
        for (const Part& p : parts) {
            scissor.set(p.x, p.y, p.w, p.h);
            preset.draw();
            if (p.w > 0 && std::find(drawn.begin(), drawn.end(), p) == drawn.end()) drawn.push_back(p);
        }
    };
    drawCut({first});
    // The card is waited for before each step too, so that the frames queued before are not
    // counted against the preset.
    const double seconds = estimate(width, height, limit, [&drawCut](const Parts& parts) {
        glFinish();
        const uint64_t start = ofGetElapsedTimeMicros();
        drawCut(parts);
        glFinish();
        const uint64_t end = ofGetElapsedTimeMicros();
        return end > start ? double(end - start) / 1e6 : 0.0;
    });
    for (const Part& p : drawn) {
        scissor.set(p.x, p.y, p.w, p.h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    return seconds;
}
