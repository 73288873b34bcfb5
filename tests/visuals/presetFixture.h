// Drives one preset of any family through the recording renderer: a window of a chosen size behind
// the framework's window queries, a fixed random seed and clock, and Global set by hand. Presets made
// here are owned by the test and ended as their own class. Each family's fixture adds its colours
// and its own queries of the recording.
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

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace presettest {

class sizedWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(float(width), float(height)); }
    int getWidth() override { return width; }
    int getHeight() override { return height; }
    int width = 1024;
    int height = 768;
};

// One preset of a sweep: the name its failures carry and how the fixture makes it.
struct sweepEntry {
    const char* name;
    std::function<Preset&()> make;
};

// What every drawn preset frame must leave behind: no vertex, argument or colour that is not finite,
// the model-view and view stacks back at the depths they had before the draw (0 for a draw of its own),
// and no blending, depth test or lighting left on. Used as ASSERT_TRUE(cleanFrame(*rec)) << frame.
// A family whose draw leaves the depth test to the output application (which restores it after every
// draw) passes depthTestOff false.
inline ::testing::AssertionResult cleanFrame(const ofRecordingRenderer& rec, size_t matrixDepth = 0,
                                             size_t viewDepth = 0, bool depthTestOff = true) {
    for (const ofDrawCommand& c : rec.getCommands()) {
        for (const ofVec3f& v : c.vertices)
            if (!(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)))
                return ::testing::AssertionFailure() << "a vertex is not finite, kind " << int(c.kind);
        for (float a : c.args)
            if (!std::isfinite(a))
                return ::testing::AssertionFailure() << "an argument is not finite, kind " << int(c.kind) << " "
                                                     << c.state;
        for (const ofFloatColor& col : c.colors)
            if (!(std::isfinite(col.r) && std::isfinite(col.g) && std::isfinite(col.b) && std::isfinite(col.a)))
                return ::testing::AssertionFailure() << "a colour is not finite, kind " << int(c.kind);
    }
    if (rec.getMatrixStackDepth() != matrixDepth)
        return ::testing::AssertionFailure() << "model-view stack at " << rec.getMatrixStackDepth() << ", not "
                                             << matrixDepth;
    if (rec.getViewStackDepth() != viewDepth)
        return ::testing::AssertionFailure() << "view stack at " << rec.getViewStackDepth() << ", not " << viewDepth;
    if (ofGetStyle().blendingMode != OF_BLENDMODE_DISABLED || rec.getBlendMode() != OF_BLENDMODE_DISABLED)
        return ::testing::AssertionFailure() << "blending left on";
    if (depthTestOff && rec.getDepthTest()) return ::testing::AssertionFailure() << "depth test left on";
    if (rec.getLighting()) return ::testing::AssertionFailure() << "lighting left on";
    return ::testing::AssertionSuccess();
}

class RecordingPresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(1024, 768);
        ofSetCurrentRenderer(rec, true);
        ofDisableBlendMode();
        ofSetAppWindow(&window);
        ofSeedRandom(1234);
        ofSetTimeSource([this] { return now; });
        g.presetMod = 1;
    }
    void TearDown() override {
        ofSetAppWindow(nullptr);
        ofResetTimeSource();
    }

    void setSize(int w, int h) {
        window.width = w;
        window.height = h;
    }

    // Creates a preset, gives it Global and initialises it; the test owns it.
    template <class T> T& make() {
        auto h = std::make_unique<holder<T>>();
        T& p = h->preset;
        owned.push_back(std::move(h));
        p.setGl(&g);
        p.init();
        return p;
    }

    // The same, for fixtures whose presets stay alive like the program's: never deleted (they have
    // no virtual destructor).
    template <class T> T& makeKept() {
        T* p = new T();
        p->setGl(&g);
        p->init();
        return *p;
    }

    std::vector<ofDrawCommand> shapes(ofDrawKind kind) const { return rec->getCommands(kind); }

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

    void setEq(float low, float mid, float high) { g.eq = {low, mid, high}; }

    // Window size, Global and clock for frame f of a sweep: every control and audio result runs
    // through its range, with silent and loud frames and huge beat intervals.
    void setSweepFrame(int f) {
        const int sizes[][2] = {{1024, 768}, {3840, 960}, {7, 1}, {1, 0}, {1025, 767}};
        setSize(sizes[(f / 60) % 5][0], sizes[(f / 60) % 5][1]);
        g.presetMod = 1 + (f / 11) % 8;
        g.par1 = -100 + (f * 37) % 201;
        g.par2 = 100 - (f * 53) % 201;
        g.breaker = (f / 23) % 2 == 1;
        const float loud = (f % 50) / 10.0f; // 0 to 4.9
        g.eq = {loud, f % 3 == 0 ? 0.0f : loud * 0.5f, (f % 7) * 0.3f};
        g.beatEnvelope = {f % 17 == 0 ? 1.0f : (f % 17) / 17.0f, (f % 5) / 5.0f, 0};
        const int huge = f % 40 == 0 ? 2000000000 : 0;
        g.beatInterval = {huge + (f * 13) % 900, (f * 7) % 300, f % 11 == 0 ? 0 : 255};
        g.magnitude = loud;
        now = 10 + f / 60.0;
    }

    // Presets have no virtual destructor: each lives inside a holder that ends it as its own class.
    struct holderBase {
        virtual ~holderBase() = default;
    };
    template <class T> struct holder : holderBase { T preset; };

    std::shared_ptr<ofRecordingRenderer> rec;
    sizedWindow window;
    Global g;
    double now = 10.0;
    std::vector<std::unique_ptr<holderBase>> owned;
};

} // namespace presettest
