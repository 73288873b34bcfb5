// Drives one canvas preset through the recording fixture of every preset family, in colours of its
// own; presets made here live on as in the program.
#pragma once

#include "../presetFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace canvastest {

using presettest::sizedWindow;

struct Rect {
    float x, y, w, h;
};

inline Rect rectOf(const ofDrawCommand& c) {
    return {c.args[0], c.args[1], c.args[3], c.args[4]};
}

// Centre of a recorded shape in window pixels (the mean of its outline vertices).
inline ofVec3f centreOf(const ofDrawCommand& c) {
    ofVec3f sum;
    for (const ofVec3f& v : c.vertices)
        sum += v;
    return c.vertices.empty() ? sum : sum / float(c.vertices.size());
}

inline int hexOf(const ofDrawCommand& c) {
    return (int(c.color.r) << 16) | (int(c.color.g) << 8) | int(c.color.b);
}

class CanvasPresetTest : public presettest::RecordingPresetTest {
protected:
    void SetUp() override {
        RecordingPresetTest::SetUp();
        g.color1 = 0x112233;
        g.color2 = 0x445566;
        g.color3 = 0x778899;
        g.color4 = 0x0000FF;
    }

    // Presets created here are never deleted, as in the program.
    template <class T> T& make() { return makeKept<T>(); }
};

} // namespace canvastest
