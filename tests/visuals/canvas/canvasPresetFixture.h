// Drives one canvas preset through the recording renderer: a window of a chosen size behind the
// framework's window queries, a fixed random seed and clock, and Global set by hand.
#pragma once

#include "Global.h"
#include "Preset.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofRecordingRenderer.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace canvastest {

class sizedWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(float(width), float(height)); }
    int getWidth() override { return width; }
    int getHeight() override { return height; }
    int width = 1024;
    int height = 768;
};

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

class CanvasPresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(1024, 768);
        ofSetCurrentRenderer(rec, true);
        ofDisableBlendMode();
        ofSetAppWindow(&window);
        ofSeedRandom(1234);
        ofSetTimeSource([this] { return now; });
        g.presetMod = 1;
        g.color1 = 0x112233;
        g.color2 = 0x445566;
        g.color3 = 0x778899;
        g.color4 = 0x0000FF;
    }
    void TearDown() override {
        ofSetAppWindow(nullptr);
        ofResetTimeSource();
    }

    void setSize(int w, int h) {
        window.width = w;
        window.height = h;
    }

    // Creates a preset, gives it Global and initialises it. Presets are never deleted (they have no
    // virtual destructor), as in the program.
    template <class T> T& make() {
        T* p = new T();
        p->setGl(&g);
        p->init();
        return *p;
    }

    // One update, then the commands of one draw.
    const std::vector<ofDrawCommand>& frame(Preset& p) {
        p.update();
        return drawOnly(p);
    }
    const std::vector<ofDrawCommand>& drawOnly(Preset& p) {
        rec->clearCommands();
        p.draw();
        return rec->getCommands();
    }
    std::vector<ofDrawCommand> shapes(ofDrawKind kind) const { return rec->getCommands(kind); }

    void setEq(float low, float mid, float high) { g.eq = {low, mid, high}; }

    std::shared_ptr<ofRecordingRenderer> rec;
    sizedWindow window;
    Global g;
    double now = 10.0;
};

} // namespace canvastest
