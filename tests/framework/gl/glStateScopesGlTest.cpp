// The drawing-state scopes on a real context: each sets its state for the scope and puts back what
// it found (or the end state it was given), read back from GL and from the renderer's own record,
// nested scopes included, and GL's bit put back even where it and the renderer's record were apart.
#include "GlFixture.h"
#include "ofGLStateScopes.h"
#include "ofTexture.h"

#include <functional>
#include <memory>

namespace {
// Asks GL itself, not the renderer, so a test can compare this answer with the renderer's own flag
// and notice when the two disagree.
bool glOn(GLenum cap) {
    return glIsEnabled(cap) == GL_TRUE;
}

// Fits queries that return a single value. GL_SCISSOR_BOX writes four integers, so the scissor
// test reads it into an array of its own.
GLint glInt(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

// Line width is a float state in GL, so it is read with glGetFloatv; going through glInt would
// round a fractional width.
float glLineWidthNow() {
    GLfloat v = 0;
    glGetFloatv(GL_LINE_WIDTH, &v);
    return v;
}

// The blend function in force: source and destination for colour, then for alpha.
struct blendFunc {
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha;
    bool operator==(const blendFunc& o) const {
        return srcRgb == o.srcRgb && dstRgb == o.dstRgb && srcAlpha == o.srcAlpha && dstAlpha == o.dstAlpha;
    }
};
// gtest picks this up when a comparison of two blend functions fails. The factors print in hex, as
// GL headers write them, and the stream goes back to decimal so that later numbers in the message
// read normally.
std::ostream& operator<<(std::ostream& os, const blendFunc& f) {
    return os << std::hex << "(0x" << f.srcRgb << ", 0x" << f.dstRgb << ", 0x" << f.srcAlpha << ", 0x"
              << f.dstAlpha << ")" << std::dec;
}
// The values fill the struct by position, so the order of these queries must follow the order of
// its fields.
blendFunc blendNow() {
    return {glInt(GL_BLEND_SRC_RGB), glInt(GL_BLEND_DST_RGB), glInt(GL_BLEND_SRC_ALPHA),
            glInt(GL_BLEND_DST_ALPHA)};
}
// glBlendFunc sets colour and alpha factors together, so in each of these constants the alpha pair
// repeats the colour pair.
const blendFunc kAlphaFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const blendFunc kAddFunc{GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE};
// The raw function the tests set by hand. It differs from both constants above, so a function left
// over from inside a scope can't pass for the alpha or additive one.
const blendFunc kPunchFunc{GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA};

// One of the three on/off scopes: the GL bit it stands for, the renderer's flag and its switch.
struct switchCase {
    const char* name;
    GLenum cap;
    // Reads the renderer's record of the switch, the counterpart to asking GL about cap.
    std::function<bool(ofBaseRenderer&)> flag;
    std::function<void(ofBaseRenderer&, bool)> set;
    // Makes a scope on the heap behind a void pointer, so that scopes of different classes fit one
    // table. The state is put back when the returned pointer is destroyed, so the caller must keep
    // it in a named variable for as long as the scope should last.
    std::function<std::unique_ptr<void, void (*)(void*)>(bool)> scope;
    std::function<std::unique_ptr<void, void (*)(void*)>(bool, bool)> scopeEndingIn;
};

// A unique_ptr to void can't delete by itself, because the type is gone. The lambda casts back to
// S so the right destructor runs, and it captures nothing, which lets it convert to the plain
// function pointer the return type asks for.
template <class S> std::unique_ptr<void, void (*)(void*)> owned(S* s) {
    return {s, [](void* p) { delete static_cast<S*>(p); }};
}

// Tests loop over this table, so another on/off scope is covered by adding a row. Each row's
// entries follow the field order of switchCase.
const switchCase kSwitches[] = {
    {"depth test", GL_DEPTH_TEST, [](ofBaseRenderer& r) { return r.getDepthTest(); },
     [](ofBaseRenderer& r, bool on) { r.setDepthTest(on); },
     [](bool on) { return owned(new ofScopedDepthTest(on)); },
     [](bool on, bool after) { return owned(new ofScopedDepthTest(on, after)); }},
    {"lighting", GL_LIGHTING, [](ofBaseRenderer& r) { return r.getLighting(); },
     [](ofBaseRenderer& r, bool on) { r.enableLighting(on); },
     [](bool on) { return owned(new ofScopedLighting(on)); },
     [](bool on, bool after) { return owned(new ofScopedLighting(on, after)); }},
    {"fog", GL_FOG, [](ofBaseRenderer& r) { return r.getFog(); },
     [](ofBaseRenderer& r, bool on) { r.enableFog(on); }, [](bool on) { return owned(new ofScopedFog(on)); },
     [](bool on, bool after) { return owned(new ofScopedFog(on, after)); }},
};
} // namespace

class GlStateScopesGl : public GlFixture {
protected:
    // gtest runs this even after an ASSERT has left a test early, so a failing test doesn't hand
    // its state on. The switches go through the renderer, which brings its record and GL back
    // together; the base class step comes last, after the renderer has been used. Culling and
    // point smoothing are not reset here, so the tests that touch them do it themselves.
    void TearDown() override {
        renderer->setDepthTest(false);
        renderer->enableLighting(false);
        renderer->enableFog(false);
        ofEnableBlendMode(OF_BLENDMODE_DISABLED);
        ofSetLineWidth(1);
        GlFixture::TearDown();
    }
};

// Runs every pairing of found and scope state, four for each switch. The pairs where both are
// equal matter too: a scope that simply inverted its state at the end would pass the others and
// fail those.
TEST_F(GlStateScopesGl, SwitchSetsItsStateAndPutsBackWhatItFound) {
    for (const switchCase& c : kSwitches) {
        for (bool found : {false, true}) {
            for (bool on : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (found ? " found on" : " found off") +
                             (on ? ", scope on" : ", scope off"));
                // Set through the renderer, so GL and its record agree before the scope begins.
                c.set(*renderer, found);
                {
                    // Must be a named variable: an unnamed temporary would be destroyed at the
                    // semicolon, before the checks below.
                    auto scope = c.scope(on);
                    EXPECT_EQ(glOn(c.cap), on);
                    EXPECT_EQ(c.flag(*renderer), on);
                }
                EXPECT_EQ(glOn(c.cap), found);
                EXPECT_EQ(c.flag(*renderer), found);
            }
        }
    }
}

// The end state has to win over the found one. With the switch found on, a scope of (true, false)
// must leave it off; found off, a scope of (false, true) must leave it on.
TEST_F(GlStateScopesGl, SwitchGivenAnEndStateLeavesThatOne) {
    for (const switchCase& c : kSwitches) {
        for (bool found : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (found ? " found on" : " found off"));
            c.set(*renderer, found);
            {
                auto scope = c.scopeEndingIn(true, false);
                EXPECT_TRUE(glOn(c.cap));
            }
            EXPECT_FALSE(glOn(c.cap));
            EXPECT_FALSE(c.flag(*renderer));
            // The first scope left the switch off, so the found state is set again; otherwise the
            // second half would start from off in both rounds.
            c.set(*renderer, found);
            {
                auto scope = c.scopeEndingIn(false, true);
                EXPECT_FALSE(glOn(c.cap));
            }
            EXPECT_TRUE(glOn(c.cap));
            EXPECT_TRUE(c.flag(*renderer));
        }
    }
}

// The switch goes off, on, off, on as the scopes open and must come back through off, on, off as
// they close. Each scope therefore has to remember what it found itself, not one shared starting
// value.
TEST_F(GlStateScopesGl, NestedSwitchesUnwindInTurn) {
    for (const switchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        c.set(*renderer, false);
        {
            auto outer = c.scope(true);
            {
                auto inner = c.scope(false);
                EXPECT_FALSE(glOn(c.cap));
                {
                    auto innermost = c.scope(true);
                    EXPECT_TRUE(glOn(c.cap));
                }
                EXPECT_FALSE(glOn(c.cap));
                EXPECT_FALSE(c.flag(*renderer));
            }
            EXPECT_TRUE(glOn(c.cap));
            EXPECT_TRUE(c.flag(*renderer));
        }
        EXPECT_FALSE(glOn(c.cap));
        EXPECT_FALSE(c.flag(*renderer));
    }
}

// A popped attribute stack turns GL's bit off behind the renderer's back; the scope puts back both
// as it found them: the renderer still records "on", GL has it off.
TEST_F(GlStateScopesGl, SwitchPutsBackGlsBitWhereItAndTheRenderersRecordWereApart) {
    for (const switchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        c.set(*renderer, false);
        // Saves the enable bits while the switch is off. The set that follows turns on both GL and
        // the record, and the pop then returns only GL's bit to off.
        glPushAttrib(GL_ENABLE_BIT);
        c.set(*renderer, true);
        glPopAttrib();
        // These two assert the disagreement the test depends on; without it the checks below would
        // say nothing about that case.
        ASSERT_TRUE(c.flag(*renderer));
        ASSERT_FALSE(glOn(c.cap));
        {
            // The record already says on, so a scope that skipped the GL call on the strength of
            // the record would leave the bit off and fail here.
            auto scope = c.scope(true);
            EXPECT_TRUE(glOn(c.cap));
        }
        EXPECT_FALSE(glOn(c.cap));
        EXPECT_TRUE(c.flag(*renderer));
    }
}

TEST_F(GlStateScopesGl, LightingScopeSwitchesColourMaterialAndNormalisationWithIt) {
    // Starts from lighting off, so that the two companion bits found on below can be put down to
    // the scope.
    renderer->enableLighting(false);
    {
        ofScopedLighting lit(true);
        EXPECT_TRUE(glOn(GL_COLOR_MATERIAL));
        EXPECT_TRUE(glOn(GL_NORMALIZE));
    }
    EXPECT_FALSE(glOn(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glOn(GL_NORMALIZE));
}

TEST_F(GlStateScopesGl, BlendModeSetsItsModeAndPutsBackTheModeAndFunctionFound) {
    ofEnableBlendMode(OF_BLENDMODE_DISABLED);
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA);
        EXPECT_TRUE(glOn(GL_BLEND));
        EXPECT_EQ(blendNow(), kAlphaFunc);
        EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ALPHA);
    }
    // Both the GL bit and the recorded mode are checked, since either could be put back without
    // the other.
    EXPECT_FALSE(glOn(GL_BLEND));
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_DISABLED);

    // Additive blending found; a raw function change inside the scope does not outlive it.
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA);
        // Goes straight to GL, so the renderer still records alpha blending while the function in
        // force is another one.
        glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
    }
    EXPECT_TRUE(glOn(GL_BLEND));
    EXPECT_EQ(blendNow(), kAddFunc);
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ADD);

    // Alpha blending found under a raw function (a draw half way through its own blending): both
    // come back, the raw function over the one alpha blending stands for.
    ofEnableAlphaBlending();
    // Now the recorded mode is alpha but the function is the raw one, so the two have to be saved
    // separately.
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
    { ofScopedBlendMode blend(OF_BLENDMODE_DISABLED); }
    EXPECT_TRUE(glOn(GL_BLEND));
    // Re-enabling the recorded mode alone would give kAlphaFunc here. The raw function has to be
    // put back after the mode, or the mode would overwrite it.
    EXPECT_EQ(blendNow(), kPunchFunc);
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ALPHA);

    // Subtraction found: its reversed equation comes back too.
    ofEnableBlendMode(OF_BLENDMODE_SUBTRACT);
    { ofScopedBlendMode blend(OF_BLENDMODE_ALPHA); }
    // GL keeps separate equations for colour and alpha, so both are read.
    EXPECT_EQ(glInt(GL_BLEND_EQUATION_RGB), GL_FUNC_REVERSE_SUBTRACT);
    EXPECT_EQ(glInt(GL_BLEND_EQUATION_ALPHA), GL_FUNC_REVERSE_SUBTRACT);
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_SUBTRACT);
}

TEST_F(GlStateScopesGl, BlendModeWithoutAModeOnlyPutsBackWhatItFound) {
    ofEnableAlphaBlending();
    {
        ofScopedBlendMode blend;
        EXPECT_TRUE(glOn(GL_BLEND));
        glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
        // Together with the raw call above, this disturbs the GL bit, the function and the
        // recorded mode, and the three checks after the scope cover one each.
        ofDisableBlendMode();
    }
    EXPECT_TRUE(glOn(GL_BLEND));
    EXPECT_EQ(blendNow(), kAlphaFunc);
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ALPHA);
}

TEST_F(GlStateScopesGl, BlendModeGivenAnEndModeLeavesThatOne) {
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    {
        // The second argument is the mode to leave behind, so the additive mode found is not
        // brought back.
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        EXPECT_TRUE(glOn(GL_BLEND));
        EXPECT_EQ(blendNow(), kAlphaFunc);
    }
    EXPECT_FALSE(glOn(GL_BLEND));
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_DISABLED);
    // The function found stays for a later raw enable.
    EXPECT_EQ(blendNow(), kAddFunc);

    // An enabled end mode brings its own function over the one found and a raw one.
    ofEnableAlphaBlending();
    // Leaves blending off with the alpha function still in GL. Additive blending after the scope
    // can then come only from the end mode, not from anything found.
    ofDisableBlendMode();
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_ADD);
        glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
    }
    EXPECT_TRUE(glOn(GL_BLEND));
    EXPECT_EQ(blendNow(), kAddFunc);
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ADD);
}

// Modes run alpha, additive, disabled, then a scope without a mode whose raw calls must vanish.
// Unwinding gives disabled, additive and alpha again.
TEST_F(GlStateScopesGl, NestedBlendModesUnwindInTurn) {
    ofEnableAlphaBlending();
    {
        ofScopedBlendMode add(OF_BLENDMODE_ADD);
        {
            ofScopedBlendMode off(OF_BLENDMODE_DISABLED);
            EXPECT_FALSE(glOn(GL_BLEND));
            {
                // Takes no mode, so it opens with blending still off; the raw calls below turn it
                // on, and its end has to turn it off again.
                ofScopedBlendMode punch;
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
                EXPECT_EQ(blendNow(), kPunchFunc);
            }
            EXPECT_FALSE(glOn(GL_BLEND));
            // Disabling blending doesn't reset GL's function, so the additive one from the outer
            // scope is expected even while the bit is off.
            EXPECT_EQ(blendNow(), kAddFunc);
        }
        EXPECT_TRUE(glOn(GL_BLEND));
        EXPECT_EQ(blendNow(), kAddFunc);
        EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ADD);
    }
    EXPECT_TRUE(glOn(GL_BLEND));
    EXPECT_EQ(blendNow(), kAlphaFunc);
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ALPHA);
}

TEST_F(GlStateScopesGl, LineWidthSetsItsWidthAndPutsBackWhatItFoundNested) {
    ofSetLineWidth(2);
    {
        ofScopedLineWidth wide(5);
        EXPECT_FLOAT_EQ(glLineWidthNow(), 5);
        EXPECT_FLOAT_EQ(renderer->getLineWidth(), 5);
        {
            ofScopedLineWidth wider(7);
            EXPECT_FLOAT_EQ(glLineWidthNow(), 7);
            // Changed by hand inside the scope: the width goes 2, 5, 7, 9, and the inner end must
            // return to the 5 it found, not to its own 7.
            ofSetLineWidth(9);
        }
        EXPECT_FLOAT_EQ(glLineWidthNow(), 5);
        EXPECT_FLOAT_EQ(renderer->getLineWidth(), 5);
    }
    EXPECT_FLOAT_EQ(glLineWidthNow(), 2);
    EXPECT_FLOAT_EQ(renderer->getLineWidth(), 2);

    // GL's own width comes back even where the style recorded another.
    glPushAttrib(GL_LINE_BIT);
    // The style and GL both go to 4, then the pop takes GL alone back to 2. After the scope of
    // width 6, GL must be at 2 and the style at 4, so one saved width would not be enough.
    ofSetLineWidth(4);
    glPopAttrib();
    { ofScopedLineWidth wide(6); }
    EXPECT_FLOAT_EQ(glLineWidthNow(), 2);
    EXPECT_FLOAT_EQ(renderer->getLineWidth(), 4);
}

TEST_F(GlStateScopesGl, RawCapabilityIsPutBackAsFound) {
    for (GLenum cap : {GLenum(GL_SCISSOR_TEST), GLenum(GL_CULL_FACE)}) {
        for (bool found : {false, true}) {
            SCOPED_TRACE(std::to_string(cap) + (found ? " found on" : " found off"));
            if (found)
                glEnable(cap);
            else
                glDisable(cap);
            {
                // The outer scope inverts the found state and the inner one returns to it. Found
                // off, the bit reads on, off, on, and finally off.
                ofScopedGLEnable outer(cap, !found);
                EXPECT_EQ(glOn(cap), !found);
                {
                    ofScopedGLEnable inner(cap, found);
                    EXPECT_EQ(glOn(cap), found);
                }
                EXPECT_EQ(glOn(cap), !found);
            }
            EXPECT_EQ(glOn(cap), found);
            glDisable(cap);
        }
    }
}

// A capability switched within its scope: set() goes there and back, the renderer's record (the
// style's blend mode) stays as it was, and the end puts back what was found.
TEST_F(GlStateScopesGl, RawCapabilitySwitchedWithinItsScopeIsPutBackAsFound) {
    for (bool found : {false, true}) {
        SCOPED_TRACE(found ? "blending found on" : "blending found off");
        if (found)
            ofEnableAlphaBlending();
        else
            ofDisableBlendMode();
        // Kept to show that switching the capability leaves the blend function alone.
        const blendFunc funcFound = blendNow();
        {
            // Given no state, the scope only remembers the bit, which is why it still reads as
            // found on the next line.
            ofScopedGLEnable blend(GL_BLEND);
            EXPECT_EQ(glOn(GL_BLEND), found);
            blend.set(!found);
            EXPECT_EQ(glOn(GL_BLEND), !found);
            // The same value a second time must change nothing; a set() that toggled would fail
            // here.
            blend.set(!found);
            EXPECT_EQ(glOn(GL_BLEND), !found);
            blend.set(found);
            EXPECT_EQ(glOn(GL_BLEND), found);
            // Ends on the opposite of the found state, so the scope's end has real work to do.
            blend.set(!found);
            // set() works on GL's bit alone. Found on, blending is now off in GL while the
            // renderer still records alpha.
            EXPECT_EQ(renderer->getBlendMode(), found ? OF_BLENDMODE_ALPHA : OF_BLENDMODE_DISABLED);
        }
        EXPECT_EQ(glOn(GL_BLEND), found);
        EXPECT_EQ(blendNow(), funcFound);
    }
}

namespace {
GLint culledFace() {
    return glInt(GL_CULL_FACE_MODE);
}
// Sets up the found state with raw GL calls. The face is set even with culling off, because GL
// stores it independently of the switch.
void setCulling(bool on, GLenum face) {
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glCullFace(face);
}
} // namespace

// Sixteen cases: two found switches, two found faces and four scopes. With GL_FRONT found, the
// scope that is off but names GL_BACK shows that its face argument is ignored.
TEST_F(GlStateScopesGl, FaceCullingSetsItsStateAndPutsBackWhatItFound) {
    struct scopeCase {
        bool on;
        GLenum face;
    };
    const scopeCase scopes[] = {
        {false, GL_BACK}, {true, GL_BACK}, {true, GL_FRONT}, {true, GL_FRONT_AND_BACK}};
    for (bool foundOn : {false, true}) {
        for (GLenum foundFace : {GLenum(GL_BACK), GLenum(GL_FRONT)}) {
            for (const scopeCase& c : scopes) {
                SCOPED_TRACE(std::string(foundOn ? "found on" : "found off") + ", face " +
                             std::to_string(foundFace) + "; scope " + (c.on ? "on" : "off") + ", face " +
                             std::to_string(c.face));
                setCulling(foundOn, foundFace);
                {
                    ofScopedFaceCulling cull(c.on, c.face);
                    EXPECT_EQ(glOn(GL_CULL_FACE), c.on);
                    // Switched off, the culled face is left as it was.
                    EXPECT_EQ(culledFace(), GLint(c.on ? c.face : foundFace));
                }
                EXPECT_EQ(glOn(GL_CULL_FACE), foundOn);
                EXPECT_EQ(culledFace(), GLint(foundFace));
            }
        }
    }
    // Back to culling off and back faces, GL's defaults, since TearDown leaves culling alone.
    setCulling(false, GL_BACK);
}

// One scope over a run of shapes, switched shape by shape; a face set by hand inside it and nested
// scopes are undone too.
TEST_F(GlStateScopesGl, FaceCullingSwitchedWithinItsScopeAndNestedIsPutBackAsFound) {
    setCulling(false, GL_BACK);
    {
        // Without arguments the scope changes nothing on entry and just remembers the switch and
        // the face.
        ofScopedFaceCulling cull;
        EXPECT_FALSE(glOn(GL_CULL_FACE));
        EXPECT_EQ(culledFace(), GL_BACK);
        cull.set(true, GL_FRONT);
        EXPECT_TRUE(glOn(GL_CULL_FACE));
        EXPECT_EQ(culledFace(), GL_FRONT);
        // Switching off leaves the face at GL_FRONT, as the check below expects.
        cull.set(false);
        EXPECT_FALSE(glOn(GL_CULL_FACE));
        EXPECT_EQ(culledFace(), GL_FRONT);
        // Without a face, set(true) means back faces; it doesn't carry on with the GL_FRONT used
        // earlier.
        cull.set(true);
        EXPECT_TRUE(glOn(GL_CULL_FACE));
        EXPECT_EQ(culledFace(), GL_BACK);
        {
            // Finds culling on with back faces, and must return to exactly that although set()
            // changes both inside it.
            ofScopedFaceCulling inner(false);
            EXPECT_FALSE(glOn(GL_CULL_FACE));
            inner.set(true, GL_FRONT_AND_BACK);
            EXPECT_EQ(culledFace(), GL_FRONT_AND_BACK);
        }
        EXPECT_TRUE(glOn(GL_CULL_FACE));
        EXPECT_EQ(culledFace(), GL_BACK);
        // Bypasses the scope, which must still restore the GL_BACK it found at its start.
        glCullFace(GL_FRONT);
    }
    EXPECT_FALSE(glOn(GL_CULL_FACE));
    EXPECT_EQ(culledFace(), GL_BACK);
}

TEST_F(GlStateScopesGl, PointSmoothingSetsItsStateAndPutsBackWhatItFound) {
    for (bool found : {false, true}) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(found ? "found on" : "found off") + (on ? ", scope on" : ", scope off"));
            renderer->enablePointSmoothing(found);
            {
                ofScopedPointSmoothing round(on);
                EXPECT_EQ(glOn(GL_POINT_SMOOTH), on);
                {
                    // The inner scope takes the opposite state, so each case crosses at least one
                    // real change and return, even when found and on are equal.
                    ofScopedPointSmoothing inner(!on);
                    EXPECT_EQ(glOn(GL_POINT_SMOOTH), !on);
                }
                EXPECT_EQ(glOn(GL_POINT_SMOOTH), on);
            }
            EXPECT_EQ(glOn(GL_POINT_SMOOTH), found);
        }
    }
    // TearDown doesn't reset point smoothing, so the test switches it off itself.
    renderer->enablePointSmoothing(false);
}

TEST_F(GlStateScopesGl, AttributesArePoppedAtTheEnd) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    {
        // GL_ENABLE_BIT covers both capabilities. One starts off and the other on, so the pop is
        // seen working in both directions.
        ofScopedGLAttributes saved(GL_ENABLE_BIT);
        glEnable(GL_CULL_FACE);
        glDisable(GL_DITHER);
    }
    EXPECT_FALSE(glOn(GL_CULL_FACE));
    EXPECT_TRUE(glOn(GL_DITHER));
}

TEST_F(GlStateScopesGl, StyleIsPoppedAtTheEnd) {
    ofSetLineWidth(3);
    ofEnableAlphaBlending();
    {
        // Changes inside go through the of functions, so the pop has to restore the renderer's
        // style and also apply it to GL; the checks below look at both.
        ofScopedStyle style;
        ofSetLineWidth(8);
        ofDisableBlendMode();
    }
    EXPECT_FLOAT_EQ(renderer->getLineWidth(), 3);
    EXPECT_FLOAT_EQ(glLineWidthNow(), 3);
    EXPECT_EQ(renderer->getBlendMode(), OF_BLENDMODE_ALPHA);
    EXPECT_TRUE(glOn(GL_BLEND));
}

TEST_F(GlStateScopesGl, NearestFilterPutsBackTheTexturesFilters) {
    ofTexture tex;
    tex.allocate(4, 4, GL_RGBA);
    // The two filters differ on purpose: saving one value for both, or swapping them, would show
    // up at the end.
    tex.setTextureMinMagFilter(GL_LINEAR, GL_NEAREST);
    {
        ofScopedNearestFilter nearest(tex);
        EXPECT_EQ(tex.getTextureData().minFilter, GL_NEAREST);
        EXPECT_EQ(tex.getTextureData().magFilter, GL_NEAREST);
    }
    EXPECT_EQ(tex.getTextureData().minFilter, GL_LINEAR);
    EXPECT_EQ(tex.getTextureData().magFilter, GL_NEAREST);
    // glGetTexParameteriv reads the texture bound to the target, so the texture must be bound
    // before GL's own filter can be compared with the recorded one.
    tex.bind();
    GLint minNow = 0;
    glGetTexParameteriv(tex.getTextureData().textureTarget, GL_TEXTURE_MIN_FILTER, &minNow);
    EXPECT_EQ(minNow, GL_LINEAR);
    tex.unbind();
}

// The scissor scope cuts a clear to its box (and to the box set() moves it to), and at its end puts
// back the test and the box found, whether the test was found on or off.
TEST_F(GlStateScopesGl, ScissorCutsToItsBoxAndPutsBackTheTestAndTheBoxFound) {
    for (bool found : {false, true}) {
        SCOPED_TRACE(found ? "scissor found on" : "scissor found off");
        // A scissor test left on would limit the clear below to its box, and the black background
        // would not cover the window.
        glDisable(GL_SCISSOR_TEST);
        ofClear(0, 0, 0, 255);
        // Four different numbers, so a restored box with swapped or missing values can't match.
        glScissor(7, 9, 30, 40);
        if (found) glEnable(GL_SCISSOR_TEST);
        {
            // Columns 10..13 and window rows 20..24 from the bottom: rows 231..235 from the top.
            ofScopedScissor cut(10, 20, 4, 5);
            EXPECT_TRUE(glOn(GL_SCISSOR_TEST));
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // Moved to one pixel at column 100, row 200 from the bottom (55 from the top).
            cut.set(100, 200, 1, 1);
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        GLint box[4] = {0, 0, 0, 0};
        // Read before the scissor test is switched off by hand below, while the state is still the
        // one the scope left.
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(box[0], 7);
        EXPECT_EQ(box[1], 9);
        EXPECT_EQ(box[2], 30);
        EXPECT_EQ(box[3], 40);
        EXPECT_EQ(glOn(GL_SCISSOR_TEST), found);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);

        // Opposite corners of the first box, 10 + 4 - 1 = 13 being its last column. The four black
        // checks after them lie one pixel beyond its left, right, top and bottom edges.
        EXPECT_COLOR(windowPixel(10, 231), ofColor(255, 255, 255));
        EXPECT_COLOR(windowPixel(13, 235), ofColor(255, 255, 255));
        EXPECT_COLOR(windowPixel(9, 233), ofColor(0, 0, 0));
        EXPECT_COLOR(windowPixel(14, 233), ofColor(0, 0, 0));
        EXPECT_COLOR(windowPixel(11, 230), ofColor(0, 0, 0));
        EXPECT_COLOR(windowPixel(11, 236), ofColor(0, 0, 0));
        // The moved box is one pixel wide and high, so its neighbours to the right and above must
        // have stayed black.
        EXPECT_COLOR(windowPixel(100, 55), ofColor(255, 0, 0));
        EXPECT_COLOR(windowPixel(101, 55), ofColor(0, 0, 0));
        EXPECT_COLOR(windowPixel(100, 54), ofColor(0, 0, 0));
    }
}
