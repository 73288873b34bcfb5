// Lighting, light and fog switches reach the renderer, so a recording shows them; lights take
// the lowest free slot.
#include "ofFog.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Switches : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(640, 480);
        ofSetCurrentRenderer(rec, true);
        // Drops what installing the renderer may have recorded, so that index 0 in the tests is
        // their own first call.
        rec->clearCommands();
    }
    std::vector<ofDrawCommand> states() const { return rec->getCommands(ofDrawKind::State); }
    std::shared_ptr<ofRecordingRenderer> rec;
};

TEST_F(Switches, LightingAndLightsAreRecorded) {
    ofEnableLighting();
    EXPECT_TRUE(ofGetLightingEnabled());
    ofSetSmoothLighting(true);
    ofSetGlobalAmbientColor(ofColor(30, 60, 90));
    {
        // The block ends the lights' lives before the next slot check. Only the second is still on
        // by then, so leaving the block records one switch, light1 off.
        ofLight first, second;
        first.enable();
        second.enable();
        EXPECT_EQ(first.getLightID(), 0);
        EXPECT_EQ(second.getLightID(), 1);
        first.disable();
        ofLight third;
        // Taking a slot does not switch the light on, so the third light leaves no entry in the
        // expected list.
        third.setup();
        EXPECT_EQ(third.getLightID(), 2); // slot 0 is still held by the disabled first light
    }
    ofLight again;
    again.setup();
    EXPECT_EQ(again.getLightID(), 0); // destroyed lights free their slots
    ofDisableLighting();
    EXPECT_FALSE(ofGetLightingEnabled());

    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& c : states())
        seen.emplace_back(c.state, c.on);
    // Each enable() records lighting before its own light, which is why "lighting" comes up again
    // although it is already on.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"lighting", true}, {"smoothLighting", true}, {"ambient", true}, {"lighting", true},
        {"light0", true},   {"lighting", true},       {"light1", true},  {"light0", false},
        {"light1", false},  {"lighting", false}};
    EXPECT_EQ(seen, expected);
    // The arguments are copied out, because the vector from states() is gone after this statement.
    auto ambient = states()[2].args;
    ASSERT_EQ(ambient.size(), 4u);
    EXPECT_NEAR(ambient[0], 30 / 255.0f, 1e-6f);
    EXPECT_NEAR(ambient[2], 90 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ambient[3], 1);
}

TEST_F(Switches, FogSettersKeepTheOtherFields) {
    ofSetFogMode(OF_FOG_LINEAR);
    ofSetFogStart(60);
    ofSetFogEnd(1000);
    ofSetFogColor(0.25f, 0.5f, 0.75f);
    ofEnableFog();
    ofSetFogEnd(2000);
    ofDisableFog();
    auto s = states();
    // Four setters, fog on, one more setter and fog off make seven entries, so s[4] and s[6] are
    // the switches.
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[4].state, "fog");
    EXPECT_TRUE(s[4].on);
    EXPECT_EQ(s[6].state, "fog");
    EXPECT_FALSE(s[6].on);
    // This call passed nothing but the end distance, yet its entry carries the mode, start and
    // colour set earlier. A setter that recorded its own field alone would lose them.
    const auto& last = s[5];
    EXPECT_EQ(last.state, "fogParams");
    ASSERT_EQ(last.args.size(), 8u);
    EXPECT_EQ(last.args[0], float(OF_FOG_LINEAR));
    EXPECT_EQ(last.args[2], 60);
    EXPECT_EQ(last.args[3], 2000);
    EXPECT_EQ(last.args[4], 0.25f);
    EXPECT_EQ(last.args[6], 0.75f);
    EXPECT_EQ(last.args[7], 1.0f);
    EXPECT_EQ(ofGetFog().end, 2000);
}

} // namespace
