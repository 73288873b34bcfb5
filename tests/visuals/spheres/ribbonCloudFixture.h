// Drives one ribbon, noise-mesh, point-cloud or sphere-vertex preset through the recording fixture of
// every preset family, in screen perspective and primary colours, with queries of the recorded
// meshes, fog, state switches and matrices.
#pragma once

#include "../presetFixture.h"

#include "ofFog.h"

#include <functional>
#include <string>
#include <vector>

namespace spherestest {

using presettest::sizedWindow;

inline void expectVec(const ofVec3f& got, const ofVec3f& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

inline void expectColor(const ofFloatColor& got, float r, float g, float b, float a) {
    EXPECT_NEAR(got.r, r, 1e-5f);
    EXPECT_NEAR(got.g, g, 1e-5f);
    EXPECT_NEAR(got.b, b, 1e-5f);
    EXPECT_NEAR(got.a, a, 1e-5f);
}

class RibbonCloudTest : public presettest::RecordingPresetTest {
protected:
    void SetUp() override {
        RecordingPresetTest::SetUp();
        ofSetupScreenPerspective(1024, 768);
        g.color1 = 0xFF0000;
        g.color2 = 0x00FF00;
        g.color3 = 0x0000FF;
        g.color4 = 0x336699;
    }

    std::vector<ofDrawCommand> meshes() const { return rec->getCommands(ofDrawKind::Mesh); }
    // The last fog settings handed to the renderer.
    std::vector<float> fogArgs() const {
        std::vector<float> args;
        for (const ofDrawCommand& c : rec->getCommands())
            if (c.kind == ofDrawKind::State && c.state == "fogParams") args = c.args;
        return args;
    }
    bool stateSwitched(const std::string& what, bool on) const {
        for (const ofDrawCommand& c : rec->getCommands())
            if (c.kind == ofDrawKind::State && c.state == what && c.on == on) return true;
        return false;
    }

    // The model-view matrix that `steps` build from identity (the same conventions as the presets'
    // own calls), for comparing recorded vertices with hand-written transform sequences.
    ofMatrix4x4 matrixOf(const std::function<void()>& steps) {
        ofPushMatrix();
        ofLoadIdentityMatrix();
        steps();
        const ofMatrix4x4 m = ofGetCurrentMatrix(OF_MATRIX_MODELVIEW);
        ofPopMatrix();
        return m;
    }
};

} // namespace spherestest
