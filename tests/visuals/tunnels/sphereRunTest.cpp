// The view volume the sphere runs cull against, from a camera begun on the recording renderer, and
// a run under a renderer that is not GL handing every sphere on as asked.
#include "tunnelPresetFixture.h"

#include "sphereRun.h"

#include "ofEasyCam.h"
#include "ofGraphics.h"

using namespace tunneltest;

namespace {

using SphereRun = TunnelPresetTest;

} // namespace

// The camera at the origin looks down -z over 1024 x 768 with a 60 degree field: the image plane
// lies 384 / tan 30 = 665.1 away, so the clip planes are at 6.651 and 6651, the sides at
// tan h = 512 / 665.1 (cos h 0.79244, sin h 0.61000) and the top and bottom at 30 degrees. A ball of
// radius 50 at depth 1000 reaches past the left plane while 0.79244 x + 610.00 > -50 (x > -832.86),
// past the bottom plane while 0.86603 y + 500 > -50 (y > -635.08); it lies beyond the near plane
// when z < -56.70 and reaches in front of the far one while z > -6701.
TEST_F(SphereRun, ViewVolumeKeepsEveryBallThatReachesIn) {
    ofEasyCam camera;
    camera.setPosition(0, 0, 0);
    camera.begin();
    const tunnels::viewVolume view = tunnels::viewVolume::current();
    camera.end();
    struct Row {
        const char* what;
        float x, y, z;
        bool reaches;
    } rows[] = {
        {"centre", 0, 0, -1000, true},
        {"left, 1.5 inside", -831, 0, -1000, true},
        {"left, 1.5 outside", -834.8f, 0, -1000, false},
        {"right, 1.5 inside", 831, 0, -1000, true},
        {"right, 1.5 outside", 834.8f, 0, -1000, false},
        {"bottom, 1 inside", 0, -633.9f, -1000, true},
        {"bottom, 1 outside", 0, -636.2f, -1000, false},
        {"top, 1 inside", 0, 633.9f, -1000, true},
        {"top, 1 outside", 0, 636.2f, -1000, false},
        {"behind the near plane, 1 inside", 0, 0, 42.35f, true},
        {"behind the near plane, 1 outside", 0, 0, 44.35f, false},
        {"past the far plane, 5 inside", 0, 0, -6696, true},
        {"past the far plane, 5 outside", 0, 0, -6706, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(view.reaches(r.x, r.y, r.z, 50), r.reaches) << r.what;
    EXPECT_TRUE(view.beyondNear(0, 0, -57.65f, 50));
    EXPECT_FALSE(view.beyondNear(0, 0, -55.65f, 50));
    EXPECT_FALSE(view.beyondNear(0, 0, 0, 1)); // around the eye
}

// The planes are those of the frame the model-view is in: turned 90 degrees about y, the camera's
// left side lies along the frame's -z axis.
TEST_F(SphereRun, ViewVolumeFollowsTheModelView) {
    ofEasyCam camera;
    camera.setPosition(0, 0, 0);
    camera.begin();
    ofRotateY(90); // the frame's x axis now points at the eye's -z
    const tunnels::viewVolume view = tunnels::viewVolume::current();
    camera.end();
    EXPECT_TRUE(view.reaches(1000, 0, 0, 50));   // straight ahead
    EXPECT_FALSE(view.reaches(-1000, 0, 0, 50)); // behind the eye
    EXPECT_TRUE(view.reaches(1000, 0, 831, 50)); // frame +z is the eye's +x: right, inside
    EXPECT_FALSE(view.reaches(1000, 0, 834.8f, 50));
}

// Without GL nothing is saved by leaving spheres out: the recording holds every sphere, in order,
// each in the colour and place it was given.
TEST_F(SphereRun, OtherRenderersDrawEverySphere) {
    ofEasyCam camera;
    camera.setPosition(0, 0, 0);
    camera.begin();
    tunnels::sphereRun run;
    const int colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    const float z[3] = {-500, 500, -500}; // the second lies behind the eye
    EXPECT_EQ(run.draw(3,
                       [&](int i) {
                           ofSetHexColor(colours[i]);
                           run.sphere(0, 0, z[i], i == 2 ? 5.0f : 100.0f); // the third is hidden by the first
                       }),
              3);
    camera.end();
    const auto spheres = shapes(ofDrawKind::Mesh);
    ASSERT_EQ(spheres.size(), 3u);
    EXPECT_EQ(spheres[0].color.r, 255);
    EXPECT_EQ(spheres[1].color.g, 255);
    EXPECT_EQ(spheres[2].color.b, 255);
}
