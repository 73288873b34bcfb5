// Node orientation, camera projection and clip planes, and the fixed easy camera.
#include "ofCamera.h"
#include "ofEasyCam.h"
#include "ofGraphics.h"
#include "ofNode.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// These cases pin the sign and scale conventions of nodes and cameras: which way each rotation
// turns, how a viewport sets the clip planes, and where a world point lands on the screen. The
// node and pure projection cases work on plain values and pass the viewport in. The cases that
// call begin first install a fresh recording renderer as the current one, then project points
// through the view that begin loaded. Vectors are compared per component, so a failure names the
// axis that is off.
void expectNear(const ofVec3f& a, const ofVec3f& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Node, RotationsTurnTheNodesOwnAxes) {
    struct Case {
        const char* what;
        void (*turn)(ofNode&);
        ofVec3f x, y, z;
    };
    const Case cases[] = {
        {"pan 90", [](ofNode& n) { n.pan(90); }, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"tilt 90", [](ofNode& n) { n.tilt(90); }, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"roll 90", [](ofNode& n) { n.roll(90); }, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // A pan then a tilt: the tilt turns about the already panned x axis.
        {"pan then tilt",
         [](ofNode& n) {
             n.pan(90);
             // After the pan the node's x axis is (0, 0, -1), and this tilt leaves it there while
             // y goes to (1, 0, 0) and z to (0, -1, 0). A tilt about the world x axis would leave
             // z at (1, 0, 0) instead, so the expected axes tell the two apart.
             n.tilt(90);
         },
         {0, 0, -1},
         {1, 0, 0},
         {0, -1, 0}},
        {"euler", [](ofNode& n) { n.setOrientation(ofVec3f(0, 90, 0)); }, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofNode n;
        c.turn(n);
        expectNear(n.getXAxis(), c.x);
        expectNear(n.getYAxis(), c.y);
        expectNear(n.getZAxis(), c.z);
        // The transform maps the local axes the same way.
        expectNear(ofVec3f(0, 0, 1) * n.getGlobalTransformMatrix(), c.z);
    }
}

TEST(Node, LookAtPointsTheNegativeZAxisAtTheTarget) {
    // Seen from (1, 2, 3) the directions are (-1, -2, -13), (9, -2, -3), (2, 2, 9) and (-6, -4,
    // -2). None is vertical, where a horizontal side axis would no longer be determined by the
    // direction.
    const ofVec3f targets[] = {{0, 0, -10}, {10, 0, 0}, {3, 4, 12}, {-5, -2, 1}};
    for (const ofVec3f& target : targets) {
        ofNode n;
        n.setPosition(1, 2, 3);
        n.lookAt(target);
        expectNear(n.getLookAtDir(), (target - ofVec3f(1, 2, 3)).getNormalized());
        EXPECT_NEAR(n.getXAxis().y, 0, 1e-5f); // no roll: the side axis stays horizontal
        // A node rolled by 180 degrees also has a level side axis; this rules it out.
        EXPECT_GT(n.getYAxis().y, 0);
    }
}

TEST(Node, ParentTransformsChainAndMoveAddsToThePosition) {
    ofNode parent, child;
    parent.setPosition(100, 0, 0);
    parent.pan(90);
    child.setParent(parent);
    child.setPosition(0, 0, 10);
    // The parent's pan takes the child's local +z to +x, so (0, 0, 10) becomes (10, 0, 0) and the
    // parent's position adds 100.
    expectNear(child.getGlobalPosition(), ofVec3f(110, 0, 0));
    child.move(0, 5, 0);
    expectNear(child.getPosition(), ofVec3f(0, 5, 10));
    // With true the child keeps its global place: local (0, 5, 10) turns to (10, 5, 0), plus (100,
    // 0, 0). Its orientation is kept as well, which the scale check below relies on.
    child.clearParent(true);
    expectNear(child.getPosition(), ofVec3f(110, 5, 0));
    child.setScale(2);
    // The kept pan takes x to -z and the scale doubles it, giving an offset of (0, 0, -2). The
    // position itself is not scaled.
    expectNear(ofVec3f(1, 0, 0) * child.getGlobalTransformMatrix(), ofVec3f(110, 5, -2));
}

TEST(Camera, ClipPlanesFollowTheViewportUnlessSet) {
    ofCamera cam;
    EXPECT_FLOAT_EQ(cam.getFov(), 60);
    struct Case {
        float w, h;
    };
    for (Case c : {Case{1024, 768}, Case{640, 480}, Case{100, 1000}}) {
        ofRectangle vp(0, 0, c.w, c.h);
        // Half of the 60 degree field of view is PI / 6, and the angle spans the height, so the
        // width plays no part: 100 x 1000 gives about 866.
        float dist = c.h / (2 * std::tan(float(PI) / 6));
        EXPECT_NEAR(cam.getImagePlaneDistance(vp), dist, 1e-3f);
        EXPECT_NEAR(cam.getNearClip(vp), dist / 100, 1e-4f);
        EXPECT_NEAR(cam.getFarClip(vp), dist * 10, 1e-2f);
    }
    EXPECT_NEAR(cam.getImagePlaneDistance(ofRectangle(0, 0, 1024, 768)), 665.108f, 1e-2f);
    // Once set, a clip plane no longer depends on the viewport; for this one the derived values
    // would be about 6.65 and 6651.
    cam.setNearClip(1);
    cam.setFarClip(5000);
    EXPECT_FLOAT_EQ(cam.getNearClip(ofRectangle(0, 0, 1024, 768)), 1);
    EXPECT_FLOAT_EQ(cam.getFarClip(ofRectangle(0, 0, 1024, 768)), 5000);
}

TEST(Camera, ProjectionMapsTheClipPlanesToTheDepthRange) {
    ofCamera cam;
    ofRectangle vp(0, 0, 1024, 768);
    // Both planes depend on the viewport, so they are read for the same one that worldToScreen
    // gets below.
    float n = cam.getNearClip(vp), f = cam.getFarClip(vp);
    EXPECT_NEAR(cam.worldToScreen(ofVec3f(0, 0, -n), vp).z, -1, 1e-3f);
    EXPECT_NEAR(cam.worldToScreen(ofVec3f(0, 0, -f), vp).z, 1, 1e-3f);
}

TEST(EasyCam, FixedAtTheOriginLookingDownNegativeZ) {
    ofEasyCam cam;
    EXPECT_EQ(cam.getPosition(), ofVec3f(0, 0, 0));
    expectNear(cam.getLookAtDir(), ofVec3f(0, 0, -1));
    ofRectangle vp(0, 0, 1024, 768);
    float d = cam.getImagePlaneDistance(vp);
    // On the image plane one unit is one pixel; y up in the scene is up on the screen.
    struct Case {
        ofVec3f world, screen;
    };
    // The last point is twice as far as the image plane, so its offsets halve: 512 - 100 = 412 and
    // 384 + 25 = 409. The screen z of 0 is only a filler and is not compared.
    const Case cases[] = {{{0, 0, -d}, {512, 384, 0}},
                          {{100, 0, -d}, {612, 384, 0}},
                          {{0, 100, -d}, {512, 284, 0}},
                          {{-200, -50, -2 * d}, {412, 409, 0}}};
    for (const Case& c : cases) {
        ofVec3f s = cam.worldToScreen(c.world, vp);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        // The whole of s goes back, as its z holds the depth that fixes how far along the ray the
        // point lies. Depths crowd towards 1 (about 0.98 on the image plane), hence the wider
        // tolerance.
        expectNear(cam.screenToWorld(s, vp), c.world, 1e-1f);
    }
}

TEST(EasyCam, TargetAndDistancePlaceTheCamera) {
    ofEasyCam cam;
    cam.setTarget(ofVec3f(10, 0, 0));
    cam.setDistance(100);
    EXPECT_NEAR(cam.getDistance(), 100, 1e-3f);
    expectNear(cam.getLookAtDir(), (ofVec3f(10, 0, 0) - cam.getGlobalPosition()).getNormalized());
    ofRectangle vp(0, 0, 640, 480);
    // Wherever the camera was placed, a target it looks at must fall on the viewport's centre.
    ofVec3f centre = cam.worldToScreen(ofVec3f(10, 0, 0), vp);
    EXPECT_NEAR(centre.x, 320, 1e-2f);
    EXPECT_NEAR(centre.y, 240, 1e-2f);
    cam.reset();
    EXPECT_EQ(cam.getPosition(), ofVec3f(0, 0, 0));
}

TEST(EasyCam, BeginLoadsItsViewAndEndRestoresTheOldOne) {
    auto rec = std::make_shared<ofRecordingRenderer>(1024, 768);
    ofSetCurrentRenderer(rec, true);
    // This is the view that end has to bring back, so it is set before begin.
    ofSetupScreenPerspective(1024, 768);
    ofEasyCam cam;
    cam.begin();
    float d = cam.getImagePlaneDistance(ofRectangle(0, 0, 1024, 768));
    ofRect(100, 0, -d, 10, 10);
    ofVec3f corner = rec->project(rec->getCommands(ofDrawKind::Rectangle).at(0).vertices.at(0));
    // 100 units right of the axis on the image plane is 100 pixels right of the centre: 512 + 100.
    EXPECT_NEAR(corner.x, 612, 0.05f);
    EXPECT_NEAR(corner.y, 384, 0.05f);
    EXPECT_EQ(rec->getViewStackDepth(), 1u);
    // Moving the camera during the frame changes the next begin, not the loaded view.
    cam.setPosition(0, 0, 50);
    cam.end();
    EXPECT_EQ(rec->getViewStackDepth(), 0u);
    // The window's own set-up is back: a point at z = 0 lands on its own pixel.
    ofVec3f p = rec->project(ofVec3f(200, 100, 0));
    EXPECT_NEAR(p.x, 200, 0.05f);
    EXPECT_NEAR(p.y, 100, 0.05f);
    cam.begin(ofRectangle(0, 0, 512, 384));
    EXPECT_EQ(rec->getCurrentViewport(), ofRectangle(0, 0, 512, 384));
    // Recorded vertices carry the model-view: the camera's move shows in them.
    float d2 = cam.getImagePlaneDistance(ofRectangle(0, 0, 512, 384));
    // The camera now stands at z = 50, so this rectangle lies exactly d2 in front of it and x = 10
    // lands at 256 + 10 = 266.
    ofRect(10, 0, 50 - d2, 1, 1);
    ofVec3f corner2 = rec->getCommands(ofDrawKind::Rectangle).back().vertices.at(0);
    EXPECT_NEAR(corner2.z, -d2, 1e-3f);
    ofVec3f q = rec->project(corner2);
    EXPECT_NEAR(q.x, 266, 0.05f);
    EXPECT_NEAR(q.y, 192, 0.05f);
    cam.end();
}

} // namespace

namespace {

TEST(Camera, SetupPerspectiveMatchesTheScreenSetUp) {
    auto rec = std::make_shared<ofRecordingRenderer>(640, 480);
    ofSetCurrentRenderer(rec, true);
    ofCamera cam;
    cam.setupPerspective(); // y down, as the window's own set-up
    const ofVec3f points[] = {{0, 0, 0}, {640, 480, 0}, {100, 50, 0}, {320, 240, 0}};
    cam.begin();
    for (const ofVec3f& p : points) {
        // project expects vertices that already carry the model-view, as recorded ones do, so it
        // is applied by hand here.
        ofVec3f s = rec->project(p * rec->getCurrentMatrix(OF_MATRIX_MODELVIEW));
        EXPECT_NEAR(s.x, p.x, 0.05f);
        EXPECT_NEAR(s.y, p.y, 0.05f);
    }
    cam.end();
    ofCamera up;
    up.setupPerspective(false);
    ofVec3f s = up.worldToScreen(ofVec3f(100, 50, 0), ofRectangle(0, 0, 640, 480));
    EXPECT_NEAR(s.x, 100, 0.05f);
    // 480 - 50 = 430.
    EXPECT_NEAR(s.y, 430, 0.05f); // without the flip, y grows upwards
}

} // namespace
