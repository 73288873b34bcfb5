// Drawing state through the recording renderer: rectangles, matrix stacks, style stacks, colours,
// circle resolution, views and screen set-ups.
#include "RecordingFixture.h"

#include "ofGLRenderer.h"
#include "ofMesh.h"

#include <cmath>

namespace {
// An absolute tolerance. Float spacing near 640 is about 0.00006, so rounding in the matrix
// products stays well inside it at the sizes used here.
const float kEps = 1e-3f;

// Leaving out z still checks it: the default demands a depth of 0, so a two-coordinate call also
// fails if a transform moves the point off the plane. The EXPECT forms let one call report all
// three components.
void expectVec(const ofVec3f& got, float x, float y, float z = 0, float eps = kEps) {
    EXPECT_NEAR(got.x, x, eps);
    EXPECT_NEAR(got.y, y, eps);
    EXPECT_NEAR(got.z, z, eps);
}
} // namespace

TEST_F(RecordingTest, RectSpansBothWaysWhateverTheSigns) {
    struct Case {
        float x, y, w, h;
        Bounds expect;
    };
    // Each expected value is written as minX, minY, maxX, maxY. For the bar, y runs from 480 to
    // 480 - 200 = 280, so 280 becomes the minimum and 480 the maximum, while x runs from 100 to
    // 150.
    const Case cases[] = {
        {10, 20, 30, 40, {10, 20, 40, 60}},
        {100, 480, 50, -200, {100, 280, 150, 480}}, // a bar rising from the bottom edge
        {100, 50, -60, 10, {40, 50, 100, 60}},      // extends to the left
        {0, 0, -5, -7, {-5, -7, 0, 0}},             // both negative
        {5, 5, 0, 10, {5, 5, 5, 15}},               // degenerate
    };
    for (const auto& c : cases) {
        rec->clearCommands();
        ofRect(c.x, c.y, c.w, c.h);
        ASSERT_EQ(rec->count(ofDrawKind::Rectangle), 1u);
        const auto& v = last().vertices;
        // This has to stop the test on failure, because corners 0 and 2 are indexed below.
        ASSERT_EQ(v.size(), 4u);
        const Bounds b = boundsOf(v);
        EXPECT_FLOAT_EQ(b.minX, c.expect.minX) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_FLOAT_EQ(b.minY, c.expect.minY);
        EXPECT_FLOAT_EQ(b.maxX, c.expect.maxX);
        EXPECT_FLOAT_EQ(b.maxY, c.expect.maxY);
        // The first corner is the call's own (x, y), so the sign decides the direction.
        expectVec(v[0], c.x, c.y);
        // Corner 2 is diagonally opposite corner 0 and keeps the signs: {100, 50, -60, 10} puts it
        // at (40, 60). The bounds alone would not notice corners recorded in another order.
        expectVec(v[2], c.x + c.w, c.y + c.h);
    }
}

TEST_F(RecordingTest, RectOverloadsAndCentreMode) {
    ofRect(ofRectangle(1, 2, -3, 4));
    // The negative width has to survive the trip through ofRectangle: 1 - 3 = -2 and 2 + 4 = 6.
    expectVec(last().vertices[2], -2, 6);
    ofSetRectMode(OF_RECTMODE_CENTER);
    // In centre mode (x, y) is the middle, so half of each size goes to either side: 100 - 10 to
    // 100 + 10 across and 100 - 5 to 100 + 5 down. The sign of the height makes no difference to
    // these bounds.
    ofRect(100, 100, 20, -10);
    const Bounds b = boundsOf(last().vertices);
    EXPECT_FLOAT_EQ(b.minX, 90);
    EXPECT_FLOAT_EQ(b.maxX, 110);
    EXPECT_FLOAT_EQ(b.minY, 95);
    EXPECT_FLOAT_EQ(b.maxY, 105);
}

TEST_F(RecordingTest, TransformsApplyInCallOrderAndPopRestores) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they act on the
        // current renderer through the global calls.
        void (*apply)();
        ofVec3f expect; // where local (10, 0, 0) lands
    };
    const Case cases[] = {
        {"translate", [] { ofTranslate(5, 6, 7); }, {15, 6, 7}},
        {"rotate z 90", [] { ofRotate(90); }, {0, 10, 0}},
        {"rotateZ 90", [] { ofRotateZ(90); }, {0, 10, 0}},
        {"rotateY 90", [] { ofRotateY(90); }, {0, 0, -10}},
        {"rotateX 90 leaves x", [] { ofRotateX(90); }, {10, 0, 0}},
        {"scale", [] { ofScale(2, 3, 4); }, {20, 0, 0}},
        {"translate then scale",
         [] {
             // The call made last acts first on the local point: 10 is doubled to 20, then moved
             // by 100 to 120.
             ofTranslate(100, 0);
             ofScale(2, 2);
         },
         {120, 0, 0}},
        {"scale then translate",
         [] {
             // Here the move happens inside the scaled space, so it is doubled too: (10 + 100) * 2
             // = 220.
             ofScale(2, 2);
             ofTranslate(100, 0);
         },
         {220, 0, 0}},
        {"translate then rotate",
         [] {
             // The half turn takes (10, 0) to (-10, 0) first, and the offset then brings it to
             // (-10, 50).
             ofTranslate(0, 50);
             ofRotate(180);
         },
         {-10, 50, 0}},
        {"rotate about axis", [] { ofRotate(90, 0, 0, 2); }, {0, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec->clearCommands();
        ofPushMatrix();
        c.apply();
        // Both ends are the same point, so the first vertex is simply the transformed (10, 0, 0).
        // The same line after the pop must come out untransformed, which shows that nothing leaks
        // into the next case.
        ofLine(10, 0, 10, 0);
        ofPopMatrix();
        ofLine(10, 0, 10, 0);
        const auto& cmds = rec->getCommands();
        ASSERT_EQ(cmds.size(), 2u);
        expectVec(cmds[0].vertices[0], c.expect.x, c.expect.y, c.expect.z);
        expectVec(cmds[1].vertices[0], 10, 0, 0);
    }
    EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
}

TEST_F(RecordingTest, NestedMatrixStacksAndUnderflowIsHarmless) {
    ofTranslate(10, 0);
    ofPushMatrix();
    ofTranslate(10, 0);
    ofPushMatrix();
    // A zero scale cannot be undone by an inverse, so the pop can only succeed by bringing back a
    // saved matrix.
    ofScale(0, 0);
    ofPopMatrix();
    ofCircle(0, 0, 1);
    const Bounds b = boundsOf(last().vertices);
    // A recorded circle has rim vertices only, so the middle of its bounds stands in for its
    // centre. Both translations are still in force after one pop: 10 + 10 = 20.
    EXPECT_NEAR((b.minX + b.maxX) / 2, 20, kEps);
    ofPopMatrix();
    ofPopMatrix(); // one too many: ignored, the base matrix stays
    ofPopMatrix();
    ofLine(0, 0, 1, 0);
    // The first translation was made before any push, so it belongs to the base matrix and
    // survives the surplus pops.
    expectVec(last().vertices[0], 10, 0);
}

TEST_F(RecordingTest, PopStyleRestoresEveryStyleField) {
    ofSetColor(10, 20, 30, 40);
    ofNoFill();
    ofSetLineWidth(3);
    ofSetCircleResolution(7);
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofEnableSmoothing();
    ofPushStyle();
    // Every value set from here on differs from the one saved by the push, so a field that the pop
    // missed would show up in the second circle.
    ofSetColor(200, 210, 220, 300);
    ofFill();
    ofSetLineWidth(9);
    ofSetCircleResolution(40);
    ofEnableBlendMode(OF_BLENDMODE_SCREEN);
    ofDisableSmoothing();
    ofCircle(0, 0, 5);
    // Taken by value, so that it still describes the first circle after the second one has been
    // recorded.
    const ofDrawCommand inner = last();
    ofPopStyle();
    ofCircle(0, 0, 5);
    const ofDrawCommand outer = last();

    EXPECT_EQ(inner.lineWidth, 9);
    EXPECT_EQ(inner.blendMode, OF_BLENDMODE_SCREEN);
    EXPECT_EQ(inner.vertices.size(), 40u);
    EXPECT_TRUE(inner.fill);

    EXPECT_FLOAT_EQ(outer.lineWidth, 3);
    EXPECT_EQ(outer.blendMode, OF_BLENDMODE_ADD);
    EXPECT_EQ(outer.circleResolution, 7);
    EXPECT_EQ(outer.vertices.size(), 7u);
    EXPECT_FALSE(outer.fill);
    EXPECT_TRUE(outer.smoothing);
    EXPECT_FLOAT_EQ(outer.color.r, 10);
    EXPECT_FLOAT_EQ(outer.color.a, 40);
    // Without fill the circle is recorded as a closed outline, so the primitive mode follows the
    // restored fill flag.
    EXPECT_EQ(outer.mode, OF_PRIMITIVE_LINE_LOOP);
    EXPECT_FALSE(ofGetFill());
}

TEST_F(RecordingTest, NestedStylesAndStrayPopStyle) {
    ofSetLineWidth(1);
    ofPushStyle();
    ofSetLineWidth(2);
    ofPushStyle();
    ofSetLineWidth(3);
    ofPopStyle();
    EXPECT_FLOAT_EQ(ofGetStyle().lineWidth, 2);
    ofPopStyle();
    EXPECT_FLOAT_EQ(ofGetStyle().lineWidth, 1);
    ofPopStyle(); // nothing saved: the style stays
    EXPECT_FLOAT_EQ(ofGetStyle().lineWidth, 1);
}

TEST_F(RecordingTest, ColourFormsKeepAlphaUnclamped) {
    struct Case {
        const char* name;
        void (*set)();
        ofRecordedColor expect;
    };
    // The rows share one style and run in order. The rgb row follows an alpha of -75 and still
    // expects 255, so a form without alpha resets it instead of keeping the previous one. In the
    // hex row 0x10, 0x20 and 0x30 are 16, 32 and 48.
    const Case cases[] = {
        {"rgba 257", [] { ofSetColor(255, 128, 0, 257); }, {255, 128, 0, 257}},
        {"rgba -75", [] { ofSetColor(255, 128, 0, -75); }, {255, 128, 0, -75}},
        {"rgb", [] { ofSetColor(1, 2, 3); }, {1, 2, 3, 255}},
        {"gray", [] { ofSetColor(77); }, {77, 77, 77, 255}},
        {"gray alpha", [] { ofSetColor(77, 505); }, {77, 77, 77, 505}},
        {"ofColor", [] { ofSetColor(ofColor(9, 8, 7, 6)); }, {9, 8, 7, 6}},
        {"ofColor alpha", [] { ofSetColor(ofColor(9, 8, 7), -75); }, {9, 8, 7, -75}},
        {"hex", [] { ofSetHexColor(0x102030); }, {16, 32, 48, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        ofRect(0, 0, 1, 1);
        EXPECT_FLOAT_EQ(last().color.r, c.expect.r);
        EXPECT_FLOAT_EQ(last().color.g, c.expect.g);
        EXPECT_FLOAT_EQ(last().color.b, c.expect.b);
        EXPECT_FLOAT_EQ(last().color.a, c.expect.a);
    }
    // The 8-bit view of the style is clamped.
    ofSetColor(255, 0, 0, 257);
    EXPECT_EQ(ofGetStyle().color.a, 255);
    ofSetColor(255, 0, 0, -75);
    EXPECT_EQ(ofGetStyle().color.a, 0);
    // The raw colour keeps the value as it was given, next to the 8-bit one that has just been
    // clamped to 0.
    EXPECT_FLOAT_EQ(ofGetStyle().colorRaw.w, -75);
}

TEST_F(RecordingTest, CircleResolutionGivesThatManyVerticesOnTheCircle) {
    for (int res : {3, 7, 20, 64}) {
        SCOPED_TRACE(res);
        ofSetCircleResolution(res);
        ofCircle(50, 60, 10);
        ASSERT_EQ(last().vertices.size(), size_t(res));
        EXPECT_EQ(last().circleResolution, res);
        for (const auto& v : last().vertices)
            EXPECT_NEAR(std::hypot(v.x - 50, v.y - 60), 10, kEps);
        ofEllipse(0, 0, 40, 20);
        ASSERT_EQ(last().vertices.size(), size_t(res));
        const Bounds b = boundsOf(last().vertices);
        // One vertex lies at angle 0 for every resolution, so the half width of 20 is reached
        // exactly.
        EXPECT_NEAR(b.maxX, 20, kEps);
        // Only an upper limit holds for y, since not every resolution has a vertex at 90 degrees:
        // with 3 points the highest is 10 * sin 120 = 8.66.
        EXPECT_LE(b.maxY, 10 + kEps);
    }
}

TEST_F(RecordingTest, BlendDepthAndSmoothingReachTheCommands) {
    struct Case {
        void (*set)();
        ofBlendMode blend;
        bool depth;
    };
    // State carries over from row to row, so their order matters. The subtract row never touches
    // the depth test and expects it on because the row before enabled it; changing the blend mode
    // must leave it alone.
    const Case cases[] = {
        {[] { ofEnableAlphaBlending(); }, OF_BLENDMODE_ALPHA, false},
        {[] { ofDisableAlphaBlending(); }, OF_BLENDMODE_DISABLED, false},
        {[] {
             ofEnableBlendMode(OF_BLENDMODE_MULTIPLY);
             ofEnableDepthTest();
         },
         OF_BLENDMODE_MULTIPLY, true},
        {[] { ofEnableBlendMode(OF_BLENDMODE_SUBTRACT); }, OF_BLENDMODE_SUBTRACT, true},
        {[] {
             ofDisableBlendMode();
             ofDisableDepthTest();
         },
         OF_BLENDMODE_DISABLED, false},
    };
    for (const auto& c : cases) {
        c.set();
        ofTriangle(0, 0, 1, 0, 0, 1);
        EXPECT_EQ(last().blendMode, c.blend);
        EXPECT_EQ(last().depthTest, c.depth);
    }
}

TEST_F(RecordingTest, ScreenPerspectiveMapsUnitsToPixelsTopLeft) {
    ofSetupScreenPerspective(640, 480);
    ofRect(0, 0, 640, 480);
    const auto v = last().vertices;
    // No model-view after the set-up: the recording is in window pixels.
    expectVec(v[0], 0, 0);
    expectVec(v[2], 640, 480);
    // The eye distance at which 480 units fill a 60 degree field of view: half the height over tan
    // 30, about 415.7.
    const float dist = 240.0f / std::tan(float(PI / 6));
    // Through the projection a point at z = 0 lands on the same pixel; the clip planes are d/10, d*10.
    const ofVec3f corners[] = {{0, 0, 0}, {640, 480, 0}, {100, 50, 0}};
    for (const auto& p : corners) {
        const ofVec3f s = rec->project(p);
        EXPECT_NEAR(s.x, p.x, 0.01f);
        EXPECT_NEAR(s.y, p.y, 0.01f);
    }
    // This point is d/10 in front of the eye, at z of about 374.1, and so on the near plane, where
    // the depth is 0. The next one is d*10 away, at about -3741, on the far plane with depth 1.
    EXPECT_NEAR(rec->project(ofVec3f(320, 240, dist - dist / 10)).z, 0, 1e-3f);
    EXPECT_NEAR(rec->project(ofVec3f(320, 240, dist - dist * 10)).z, 1, 1e-3f);
    // A point nearer the eye moves outwards from the centre.
    EXPECT_LT(rec->project(ofVec3f(0, 0, 100)).x, 0);
}

TEST_F(RecordingTest, ScreenOrthoAndVerticalFlip) {
    ofSetupScreenOrtho(640, 480);
    // Depth runs from 0 to 1, and z = 0 lies halfway between the orthographic clip planes, hence
    // 0.5.
    expectVec(rec->project(ofVec3f(0, 0, 0)), 0, 0, 0.5f);
    expectVec(rec->project(ofVec3f(640, 480, 0)), 640, 480, 0.5f);

    // A flipped target stores the top of the drawing in row 0, the bottom of the viewport here.
    ofPushView();
    // Set inside the pushed view, so that the pop below has to take the flip back along with the
    // projection.
    rec->setVFlip(true);
    expectVec(rec->project(ofVec3f(0, 0, 0)), 0, 480, 0.5f);
    ofSetupScreenPerspective(640, 480); // later set-ups stay flipped
    EXPECT_NEAR(rec->project(ofVec3f(10, 0, 0)).y, 480, 0.01f);
    // Loading the identity replaces the projection that the set-up made, yet the flip must still
    // apply. A y of 0.5 is half of the 240 pixel half height, 120, and lands below the middle at
    // 360 instead of above it at 120.
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofLoadIdentityMatrix();
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    EXPECT_NEAR(rec->project(ofVec3f(0, 0.5f, 0)).y, 240 + 120, 0.01f); // identity, flipped
    ofPopView();
    EXPECT_FALSE(rec->isVFlipped());
    expectVec(rec->project(ofVec3f(0, 0, 0)), 0, 0, 0.5f);
}

TEST_F(RecordingTest, PushViewRestoresViewportMatricesAndMode) {
    ofViewport(0, 0, 640, 480);
    ofSetupScreenPerspective(640, 480);
    ofTranslate(3, 4);
    const ofMatrix4x4 projection = ofGetCurrentMatrix(OF_MATRIX_PROJECTION);
    ofPushView();
    ofViewport(ofRectangle(10, 20, 64, 32));
    EXPECT_EQ(ofGetCurrentViewport().width, 64);
    EXPECT_EQ(ofGetViewportHeight(), 32);
    ofSetupScreenOrtho(64, 32);
    // Left on the projection on purpose: the pop must restore the matrix mode as well, or later
    // transforms would go to the wrong matrix.
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofPopView();
    EXPECT_EQ(rec->getMatrixMode(), OF_MATRIX_MODELVIEW);
    const ofRectangle vp = ofGetCurrentViewport();
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.width, 640);
    EXPECT_EQ(vp.height, 480);
    // Compared exactly, without a tolerance, because the pop should return the stored matrix and
    // not a recomputed one.
    EXPECT_TRUE(ofGetCurrentMatrix(OF_MATRIX_PROJECTION) == projection);
    ofLine(0, 0, 0, 0);
    expectVec(last().vertices[0], 3, 4);
    ofPopView(); // unmatched: harmless
    EXPECT_EQ(ofGetCurrentViewport().width, 640);
}

TEST_F(RecordingTest, LoadAndMultMatrix) {
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    ofLoadMatrix(ofMatrix4x4::newTranslationMatrix(1, 2, 3));
    ofMultMatrix(ofMatrix4x4::newScaleMatrix(10, 10, 10)); // applies before the translation
    ofLine(1, 1, 1, 0, 0, 0);
    // The point is scaled to (10, 10, 10) and then moved by (1, 2, 3).
    expectVec(last().vertices[0], 11, 12, 13);
    ofLoadIdentityMatrix();
    ofLine(1, 1, 1, 0, 0, 0);
    expectVec(last().vertices[0], 1, 1, 1);
}

TEST_F(RecordingTest, BackgroundsAndClears) {
    ofBackground(10, 20, 30);
    EXPECT_EQ(ofGetBackground(), ofColor(10, 20, 30));
    ASSERT_EQ(last().kind, ofDrawKind::Clear);
    // The arguments of a clear are red, green, blue and alpha on the 0 to 255 scale, with 255
    // filled in when no alpha is given.
    EXPECT_EQ(last().args, (std::vector<float>{10, 20, 30, 255}));
    ofBackgroundHex(0xff0080, 7);
    EXPECT_EQ(ofGetBackground(), ofColor(255, 0, 128, 7));
    ofSetBackgroundColorHex(0x010203);
    EXPECT_EQ(ofGetBackground(), ofColor(1, 2, 3));
    EXPECT_EQ(last().kind, ofDrawKind::Clear); // setting the colour draws nothing
    ofClear(255, 255, 255, 0);
    EXPECT_EQ(last().args, (std::vector<float>{255, 255, 255, 0}));
    ofClear(0, 0, 0, 255);
    EXPECT_EQ(last().args, (std::vector<float>{0, 0, 0, 255}));
    ofClearAlpha();
    EXPECT_EQ(last().kind, ofDrawKind::ClearAlpha);
    ofSetBackgroundAuto(false);
    EXPECT_FALSE(ofGetBackgroundAuto());
    ofSetBackgroundAuto(true);
    EXPECT_TRUE(ofGetBackgroundAuto());
}

TEST_F(RecordingTest, BackgroundGradientCoversTheViewportWithoutDepth) {
    // Both states are set up to get in the way. If the translation applied, a left edge at 0 would
    // move to 500 and fail the bounds check below, and the enabled depth test must not show in the
    // recorded command.
    ofEnableDepthTest();
    ofTranslate(500, 500); // the gradient ignores the model-view
    struct Case {
        ofGradientMode mode;
        ofVec3f startAt;
        bool matchX; // the start colour sits at one point, not along a row
    };
    for (const Case& c :
         {Case{OF_GRADIENT_LINEAR, {320, 0, 0}, false}, Case{OF_GRADIENT_CIRCULAR, {320, 240, 0}, true},
          Case{OF_GRADIENT_BAR, {320, 240, 0}, false}}) {
        ofBackgroundGradient(ofColor(255, 0, 0), ofColor(0, 0, 255), c.mode);
        const ofDrawCommand& g = last();
        ASSERT_EQ(g.kind, ofDrawKind::BackgroundGradient);
        EXPECT_FALSE(g.depthTest);
        ASSERT_EQ(g.colors.size(), g.vertices.size());
        const Bounds b = boundsOf(g.vertices);
        // The bounds may go past the viewport but not fall short of it, since a circular fan has
        // to overshoot the edges to reach the corners.
        EXPECT_LE(b.minX, 0);
        EXPECT_LE(b.minY, 0);
        EXPECT_GE(b.maxX, 640);
        EXPECT_GE(b.maxY, 480);
        // Every vertex at the start position carries the start colour.
        bool found = false;
        for (size_t i = 0; i < g.vertices.size(); ++i) {
            if (std::fabs(g.vertices[i].y - c.startAt.y) < kEps &&
                (!c.matchX || std::fabs(g.vertices[i].x - c.startAt.x) < kEps)) {
                found = true;
                // Per-vertex colours are on a 0 to 1 scale, unlike a command's own colour, which
                // runs to 255; full red is therefore 1.
                EXPECT_FLOAT_EQ(g.colors[i].r, 1);
                EXPECT_FLOAT_EQ(g.colors[i].b, 0);
            }
        }
        // Without this the loop would pass when no vertex lies at the start position at all.
        EXPECT_TRUE(found);
    }
    // The circular fan reaches the corners of the viewport.
    ofBackgroundGradient(ofColor::white, ofColor::black, OF_GRADIENT_CIRCULAR);
    const auto& v = last().vertices;
    float nearest = 1e9f;
    // Vertex 0 is the centre of the fan, at distance 0, and would spoil the minimum. A viewport
    // corner is sqrt(320² + 240²) = 400 from the centre, so no rim vertex may be nearer than that.
    for (size_t i = 1; i < v.size(); ++i)
        nearest = std::min(nearest, std::hypot(v[i].x - 320, v[i].y - 240));
    EXPECT_GE(nearest, 400 - kEps);
}

TEST_F(RecordingTest, SwitchingRendererKeepsTheProcessStyle) {
    ofSetLineWidth(6);
    ofSetColor(1, 2, 3, 257);
    auto other = std::make_shared<ofRecordingRenderer>();
    ofSetCurrentRenderer(other);
    ofLine(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(other->getCommands().back().lineWidth, 6);
    EXPECT_FLOAT_EQ(other->getCommands().back().color.a, 257);
    // Setting the width and the colour above recorded nothing here either: style calls only change
    // what later drawing commands carry.
    EXPECT_TRUE(rec->getCommands().empty());
    ofSetCurrentRenderer(rec, true); // with defaults
    EXPECT_FLOAT_EQ(ofGetStyle().lineWidth, 1);
    EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_ALPHA);
}

TEST_F(RecordingTest, StateHooksAreRecorded) {
    rec->enableLighting(true);
    // The index becomes part of the recorded name, so each light has its own state entry.
    rec->enableLight(2, true);
    rec->enableFog(true);
    ofRect(0, 0, 1, 1);
    EXPECT_TRUE(last().lighting);
    rec->enableLighting(false);
    // Filtering by kind leaves out the rectangle drawn in between, so four entries remain, in call
    // order.
    const auto states = rec->getCommands(ofDrawKind::State);
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0].state, "lighting");
    EXPECT_TRUE(states[0].on);
    EXPECT_EQ(states[1].state, "light2");
    EXPECT_EQ(states[2].state, "fog");
    EXPECT_EQ(states[3].state, "lighting");
    EXPECT_FALSE(states[3].on);
}

TEST_F(RecordingTest, ScreenPerspectiveEyeDistanceAndClipPlanes) {
    struct Case {
        float w, h, dist;
    };
    // Each distance is (h / 2) / tan 30, for example 384 / 0.57735 = 665.1075 for a height of 768.
    // The width plays no part in it.
    for (const Case& c : {Case{1024, 768, 665.1075f}, Case{760, 560, 484.9742f}, Case{256, 256, 221.7025f}}) {
        SCOPED_TRACE(c.h);
        // The viewport has to match the size given to the set-up, because project() answers in
        // viewport pixels and the corner is expected at (w, h).
        ofViewport(0, 0, c.w, c.h);
        ofSetupScreenPerspective(c.w, c.h);
        const ofVec3f centre(c.w / 2, c.h / 2, 0);
        EXPECT_NEAR(rec->project(centre + ofVec3f(0, 0, c.dist - c.dist / 10)).z, 0, 1e-4f);
        EXPECT_NEAR(rec->project(centre + ofVec3f(0, 0, c.dist - c.dist * 10)).z, 1, 1e-4f);
        const ofVec3f corner = rec->project(ofVec3f(c.w, c.h, 0));
        EXPECT_NEAR(corner.x, c.w, 0.01f);
        EXPECT_NEAR(corner.y, c.h, 0.01f);
    }
}

// Code that forgets to install the recording backend gets the GL one; with no context it must not
// crash (GL calls without a current context do nothing).
TEST(GlRendererWithoutContext, DrawingCallsAreHarmless) {
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(), true);
    ofEnableAlphaBlending();
    ofEnableBlendMode(OF_BLENDMODE_SUBTRACT);
    ofSetColor(255, 0, 0, 257);
    ofRect(0, 0, 10, 10);
    ofPushView();
    ofViewport(0, 0, 100, 100);
    ofSetupScreenPerspective(100, 100);
    ofPopView();
    ofBackgroundGradient(ofColor::red, ofColor::blue);
    ofMesh mesh(OF_PRIMITIVE_TRIANGLES, {ofVec3f(0, 0, 0), ofVec3f(1, 0, 0), ofVec3f(0, 1, 0)});
    mesh.draw();
    ofPopMatrix();
    // The style is kept on the application's side, so it holds the last blend mode even when the
    // GL calls have no effect.
    EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_SUBTRACT);
}

TEST_F(RecordingTest, PointSizeIsRecordedStaysOutsideTheStyleAndIsNeverAtOrBelowZero) {
    ofMesh mesh(OF_PRIMITIVE_POINTS, {ofVec3f(0, 0, 0), ofVec3f(1, 0, 0)});
    ofSetPointSize(12.5f);
    ofPushStyle();
    ofSetPointSize(3);
    ofPopStyle(); // GL state, not style: the pop keeps 3
    rec->clearCommands();
    mesh.draw();
    EXPECT_EQ(last().pointSize, 3.0f);
    // NaN needs care, because every comparison with it is false and a plain "size <= 0" test would
    // let it through. Zero, negative and non-finite sizes fall back to 1, while 0.25 is kept, so
    // the rule is not a minimum of 1.
    const float asked[] = {0, -14, std::nanf(""), INFINITY, 0.25f};
    const float kept[] = {1, 1, 1, 1, 0.25f};
    for (int i = 0; i < 5; ++i) {
        ofSetPointSize(asked[i]);
        EXPECT_EQ(ofGetPointSize(), kept[i]) << asked[i];
    }
    // Empties the recording so that only the two smoothing calls are counted. Both use the same
    // state name and differ in the on flag.
    rec->clearCommands();
    ofEnablePointSmoothing();
    ofDisablePointSmoothing();
    ASSERT_EQ(rec->count(ofDrawKind::State), 2u);
    EXPECT_EQ(rec->getCommands()[0].state, "pointSmooth");
    EXPECT_TRUE(rec->getCommands()[0].on);
    EXPECT_FALSE(rec->getCommands()[1].on);
}
