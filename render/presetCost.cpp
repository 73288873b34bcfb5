// The cost probe of a user preset: the parts of the output each step draws, the scaling of the
// steps' times to a whole frame, and the probe itself on GL (scissored draws timed with glFinish).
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
    const auto shading = [&](const Parts& parts) { return std::max(0.0, time(parts) - fixed); };
    const double frame = double(width) * height;
    for (size_t k = 0; k < all.size(); ++k) {
        const double n = pixels(all[k]);
        const bool last = k + 1 == all.size();
        // What the step's time foretells: the next step's time, or at the last step the frame's.
        const double scale = last ? frame / n : pixels(all[k + 1]) / n;
        const double bound = last ? limit : kStepSeconds;
        double t = shading(all[k]);
        if (t * scale > bound) t = std::min(t, shading(all[k]));
        if (last || t * scale > bound) return t * frame / n;
    }
    return 0;
}

double presetCost::measure(Preset& preset, int width, int height, double limit) {
    const std::vector<Parts> all = steps(width, height);
    if (all.empty()) return 0;
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    ofScopedGLEnable scissor(GL_SCISSOR_TEST, true);
    const auto drawCut = [&preset](const Parts& parts) {
        for (const Part& p : parts) {
            glScissor(p.x, p.y, p.w, p.h);
            preset.draw();
        }
    };
    drawCut({all.front().front()});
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
    for (const Part& p : all.back()) {
        glScissor(p.x, p.y, p.w, p.h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glScissor(box[0], box[1], box[2], box[3]);
    return seconds;
}
