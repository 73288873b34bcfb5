// Installs a fresh recording renderer (framework defaults applied) for each test.
#pragma once

#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Lets a test draw as usual on a 640 by 480 target and then inspect the stored commands.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(640, 480);
        ofSetCurrentRenderer(rec, true);
    }
    // Needs at least one recorded command, as back() on an empty container is undefined.
    const ofDrawCommand& last() const { return rec->getCommands().back(); }

    std::shared_ptr<ofRecordingRenderer> rec;
};

struct Bounds {
    float minX, minY, maxX, maxY;
};

inline Bounds boundsOf(const std::vector<ofVec3f>& v) {
    // Inverted limits let the first point replace all four; an empty list returns them unchanged.
    Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const auto& p : v) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}
