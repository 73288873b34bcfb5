// Sphere runs on a real GL context: each scene is drawn into a frame buffer with depth once sphere
// by sphere through ofDrawSphere and once through a run, lit, depth-tested and blended as the sphere
// tunnels draw. The run must leave out the spheres no pixel shows (outside the view, behind a nearer
// opaque sphere) and give the same pixels, also where the eye is inside a sphere, a sphere is cut
// by the near plane, a nearer sphere is translucent or blends by adding, and in the mirrored frame
// of the screen perspective.
#include "sphereRun.h"
#include "tunnelFrame.h"

#include "of3dPrimitives.h"
#include "ofEasyCam.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofLight.h"
#include "ofGraphics.h"
#include "ofPixels.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const int W = 160;
const int H = 120;

struct ball {
    float x, y, z, radius;
    int hex;
    int alpha = 255;
};

struct scene {
    const char* name;
    bool camera; // the eye at the origin looking down -z, else the screen perspective
    ofBlendMode blend;
    float turn; // degrees about z before each sphere, undone after it, as the tunnels turn theirs
    std::vector<ball> balls;
    int drawn; // by the run
};

class SphereRunGl : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
        ofFbo::Settings s;
        s.width = W;
        s.height = H;
        s.useDepth = true;
        fbo.allocate(s);
        ofSetSphereResolution(24);
        tunnels::setUpLight0(-40, -40, 30, 0.7f);
        tunnels::setAmbientGrey(80);
    }
    void TearDown() override { tunnels::switchOffLight0(); }

    // The scene's pixels; drawn receives the run's count (or the number of balls without one).
    std::vector<unsigned char> render(const scene& sc, bool throughRun, int& drawn) {
        fbo.begin();
        ofClear(10, 20, 30, 255);
        ofEasyCam camera;
        if (sc.camera) {
            camera.setPosition(0, 0, 0);
            camera.begin();
        }
        ofPushStyle();
        ofEnableBlendMode(sc.blend);
        ofEnableLighting();
        ofEnableDepthTest();
        const int n = int(sc.balls.size());
        auto colour = [&](int i) {
            const ball& b = sc.balls[size_t(i)];
            ofSetColor((b.hex >> 16) & 0xFF, (b.hex >> 8) & 0xFF, b.hex & 0xFF, b.alpha);
        };
        if (throughRun) {
            tunnels::sphereRun run;
            drawn = run.draw(n, [&](int i) {
                const ball& b = sc.balls[size_t(i)];
                ofRotateZ(sc.turn);
                colour(i);
                run.sphere(b.x, b.y, b.z, b.radius);
                ofRotateZ(-sc.turn);
            });
            EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << sc.name;
            GLint cullFace = 0;
            glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
            EXPECT_EQ(cullFace, GL_BACK) << sc.name;
            EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), sc.blend != OF_BLENDMODE_DISABLED) << sc.name;
        } else {
            for (int i = 0; i < n; ++i) {
                const ball& b = sc.balls[size_t(i)];
                ofRotateZ(sc.turn);
                colour(i);
                ofDrawSphere(b.x, b.y, b.z, b.radius);
                ofRotateZ(-sc.turn);
            }
            drawn = n;
        }
        ofDisableDepthTest();
        ofDisableLighting();
        ofPopStyle();
        if (sc.camera) camera.end();
        fbo.end();
        ofPixels pixels;
        EXPECT_TRUE(fbo.readToPixels(pixels));
        const unsigned char* p = pixels.getPixels();
        return std::vector<unsigned char>(p, p + W * H * 4);
    }

    ofFbo fbo;
};

// With the camera (image plane 103.92 away, clip planes 1.039 and 1039, sides at tan h = 0.76981)
// a ball of radius 20 at depth 500 lies 0.79244 x + 305.0 from the left plane: 21.5 outside at
// x = -412, 12 inside at x = -395. A ball of radius 100 at depth 400 has an outline of 14.48 degrees
// and hides the ball of radius 10 at depth 700 1.8 degrees off the axis; the one 14.5 degrees off
// (x = 181) shows past its rim. Turns about the axis keep these angles.
const scene kScenes[] = {
    {"grazing the left side",
     true,
     OF_BLENDMODE_ALPHA,
     0,
     {{-412, 0, -500, 20, 0xFF0000}, {-395, 0, -500, 20, 0x00FF00}},
     1},
    {"behind a nearer sphere",
     true,
     OF_BLENDMODE_ALPHA,
     15,
     {{20, 10, -700, 10, 0x0000FF}, {0, 0, -400, 100, 0xFFCA00}, {181, 0, -700, 10, 0xFF0000}},
     2},
    {"in front of a bigger one",
     true,
     OF_BLENDMODE_ALPHA,
     0,
     {{0, 0, -400, 100, 0xFFCA00}, {5, 0, -200, 5, 0x0000FF}},
     2},
    {"behind, blending off",
     true,
     OF_BLENDMODE_DISABLED,
     0,
     {{0, 0, -400, 100, 0xFFCA00}, {20, 10, -700, 10, 0x0000FF}},
     1},
    {"the eye inside",
     true,
     OF_BLENDMODE_ALPHA,
     0,
     {{0, 0, -20, 50, 0xA300D9}, {0, 0, -300, 10, 0x00FF00}},
     2},
    {"cut by the near plane",
     true,
     OF_BLENDMODE_ALPHA,
     0,
     {{5, 0, -10, 10.5f, 0xA300D9}, {0, 0, -300, 10, 0x00FF00}},
     2},
    {"behind a translucent one",
     true,
     OF_BLENDMODE_ALPHA,
     0,
     {{0, 0, -400, 100, 0xFFCA00, 128}, {20, 10, -700, 10, 0x0000FF}},
     2},
    // Drawn in this order, the far ball shows through the translucent nearest one, which the opaque
    // middle one, drawn last, does not cover.
    {"behind an opaque one, under a translucent one",
     true,
     OF_BLENDMODE_ALPHA,
     0,
     {{20, 10, -700, 10, 0x0000FF}, {0, 0, -200, 60, 0xFFCA00, 128}, {0, 0, -400, 100, 0xFF0000}},
     3},
    {"behind an added one",
     true,
     OF_BLENDMODE_ADD,
     0,
     {{0, 0, -400, 100, 0xFFCA00}, {20, 10, -700, 10, 0x0000FF}},
     2},
    // The screen perspective: the eye 103.92 in front of the window's middle, the right side at 160.
    {"screen perspective",
     false,
     OF_BLENDMODE_ALPHA,
     0,
     {{80, 60, 0, 40, 0x00FF00}, {85, 60, -300, 5, 0xFF0000}, {220, 60, 0, 10, 0x0000FF}},
     1},
};

} // namespace

TEST_F(SphereRunGl, LeavesOutOnlyWhatNoPixelShows) {
    for (const scene& sc : kScenes) {
        SCOPED_TRACE(sc.name);
        int all = 0, drawn = 0;
        const std::vector<unsigned char> plain = render(sc, false, all);
        const std::vector<unsigned char> run = render(sc, true, drawn);
        EXPECT_EQ(drawn, sc.drawn);
        int worst = 0, painted = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            worst = std::max(worst, std::abs(int(plain[i]) - int(run[i])));
            if (i % 4 == 0 && (plain[i] != 10 || plain[i + 1] != 20 || plain[i + 2] != 30)) ++painted;
        }
        EXPECT_LE(worst, 1);
        EXPECT_GT(painted, 0); // the scene shows something to compare
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// A ball whose rim pokes 12 units (2.5 pixels) into the left side shows: the column of pixels at the
// left edge is not all background.
TEST_F(SphereRunGl, TheGrazingSphereShows) {
    int drawn = 0;
    const std::vector<unsigned char> run = render(kScenes[0], true, drawn);
    int lit = 0;
    for (int y = 0; y < H; ++y) {
        const unsigned char* p = &run[size_t((y * W + 0) * 4)];
        if (p[0] != 10 || p[1] != 20 || p[2] != 30) ++lit;
    }
    EXPECT_GT(lit, 0);
}
