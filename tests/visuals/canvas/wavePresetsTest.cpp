// The blob and wave presets: scattering on a mod change, phase steps, band smoothing, blob sizes and
// alphas, band offsets and turns, the sampled waves' marks, their mirroring and the travelling circles.
#include "waveFixture.h"

#include "ofFog.h"
#include "nuvBLOB01.h"
#include "nuvBLOB02.h"
#include "nuvP01.h"
#include "nuvP02.h"
#include "nuvP03.h"
#include "nuvSL01.h"
#include "nuvSL02.h"
#include "nuvSOL01.h"
#include "nuvSOL02.h"
#include "nuvWAV01.h"
#include "nuvWAV02.h"
#include "nuvWAV03.h"
#include "nuvWAV04.h"
#include "nuvWAV05.h"
#include "nuvWAV06.h"

#include <cmath>
#include <string>
#include <vector>

using namespace canvastest;
using wavetest::WaveFixture;

namespace {

struct Point {
    float x, y;
};

class WaveFamily : public WaveFixture {
protected:
    const ofVec3f centre{512, 384, 0};

    // The three blobs of a blob preset at (100, 0), (0, 100) and (60, 80) from the centre, each of
    // size 200, at the given phase, drawn in silence at par2 0; the polygons of that draw.
    template <class Blobs> std::vector<ofDrawCommand> drawPlacedBlobs(Blobs& p, float phase) {
        const int offsets[3][2] = {{100, 0}, {0, 100}, {60, 80}};
        for (int k = 0; k < 3; ++k) {
            p.blobX[k] = offsets[k][0];
            p.blobY[k] = offsets[k][1];
            p.blobSize[k] = 200; // S = int(200 * 1.04) = 208
        }
        p.phase = phase;
        setEq(0, 0, 0);
        g.par2 = 0;
        drawOnly(p);
        return shapes(ofDrawKind::Polygon);
    }
};

// Blob k's outline is polygon first + stride * k; each holds its two expected points.
void expectBlobOutlines(const std::vector<ofDrawCommand>& polys, size_t first, size_t stride,
                        const Point (&expected)[3][2]) {
    for (size_t k = 0; k < 3; ++k) {
        for (const Point& e : expected[k]) {
            bool found = false;
            for (const ofVec3f& v : polys[first + stride * k].vertices)
                found = found || (std::fabs(v.x - e.x) < 0.02f && std::fabs(v.y - e.y) < 0.02f);
            EXPECT_TRUE(found) << "blob " << k << " lacks (" << e.x << ", " << e.y << ")";
        }
    }
}

// Largest and smallest distance of a shape's vertices from a point.
float maxDistance(const ofDrawCommand& c, const ofVec3f& from) {
    float m = 0;
    for (const ofVec3f& v : c.vertices)
        m = std::max(m, (v - from).length());
    return m;
}
bool hasVertexAt(const ofDrawCommand& c, const ofVec3f& from, float distance) {
    for (const ofVec3f& v : c.vertices)
        if (std::fabs((v - from).length() - distance) < 0.05f) return true;
    return false;
}
float minY(const ofDrawCommand& c) {
    float m = 1e30f;
    for (const ofVec3f& v : c.vertices)
        m = std::min(m, v.y);
    return m;
}

} // namespace

// ---- blobs ----

TEST_F(WaveFamily, BlobsScatterOnEveryModChangeOnly) {
    setSize(1000, 600);
    nuvBLOB01& a = make<nuvBLOB01>();
    nuvBLOB02& b = make<nuvBLOB02>();
    for (int mod : {1, 2, 7}) {
        g.presetMod = mod;
        a.update();
        b.update();
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(a.blobX[k], 0);
            EXPECT_LT(a.blobX[k], 500);
            EXPECT_GE(a.blobY[k], 0);
            EXPECT_LT(a.blobY[k], 300);
            EXPECT_GE(a.blobSize[k], 0);
            EXPECT_LT(a.blobSize[k], 240);
            EXPECT_GE(b.blobSize[k], 180);
            EXPECT_LT(b.blobSize[k], 420);
        }
        EXPECT_LT(b.phase, 180.02f);
    }
    const int kept[3] = {a.blobX[0], a.blobY[0], a.blobSize[0]};
    a.update();
    EXPECT_EQ(a.blobX[0], kept[0]);
    EXPECT_EQ(a.blobY[0], kept[1]);
    EXPECT_EQ(a.blobSize[0], kept[2]);
    a.phase = 5;
    a.init();
    EXPECT_EQ(a.phase, 0.0f);
    EXPECT_EQ(a.blobSize[0], kept[2]) << "init resets only the phase";
}

TEST_F(WaveFamily, BlobPhaseStepsFollowMagnitudeAndPar1) {
    struct Case {
        bool second;
        float magnitude;
        int par1;
        float step;
    };
    const Case cases[] = {
        {false, 0, 0, 0},     {true, 0, 0, 0.01f},   {false, 0, -100, -0.1f},
        {false, 2, 0, 0.02f}, {true, 1, 100, 0.12f}, {true, 0, -100, -0.09f},
    };
    for (const Case& c : cases) {
        Preset& p = c.second ? static_cast<Preset&>(make<nuvBLOB02>()) : make<nuvBLOB01>();
        p.update(); // scatters
        float& phase = c.second ? static_cast<nuvBLOB02&>(p).phase : static_cast<nuvBLOB01&>(p).phase;
        phase = 10;
        g.magnitude = c.magnitude;
        g.par1 = c.par1;
        p.update();
        EXPECT_NEAR(phase, 10 + c.step, 1e-4) << c.second << " " << c.magnitude << " " << c.par1;
        g.magnitude = 0;
        g.par1 = 0;
    }
}

TEST_F(WaveFamily, BlobSizesFollowBandsEnvelopesAndPar2) {
    struct Case {
        bool second, breaker;
        float eq0, env0;
        int par2, blobSize;
        int blob, shadow; // expected outline radius S of blob 0 and of its shadow (first preset only)
    };
    const Case cases[] = {
        // int(100 + 40 * 0.5) = 120, scaled by 1.04.
        {false, false, 0.5f, 0, 0, 100, 124, 128},
        // par2 -100 keeps 0.04 of the size, 100 makes it 2.04.
        {false, false, 0, 0, -100, 100, 4, 4},
        {false, false, 0, 0, 100, 100, 204, 212},
        // Break with an envelope of 0: no blob, but the shadow of size 4 remains.
        {false, true, 0.5f, 0, 0, 100, 0, 4},
        {false, true, 0, 0.5f, 0, 100, 52, 56},
        // The translucent kind grows by 2 per unit of band level.
        {true, false, 5, 0, 0, 100, 114, 0},
    };
    for (const Case& c : cases) {
        Preset& p = c.second ? static_cast<Preset&>(make<nuvBLOB02>()) : make<nuvBLOB01>();
        p.update();
        auto set = [&](auto& b) {
            for (int k = 0; k < 3; ++k)
                b.blobX[k] = b.blobY[k] = 0, b.blobSize[k] = c.blobSize;
            b.phase = 0;
        };
        if (c.second)
            set(static_cast<nuvBLOB02&>(p));
        else
            set(static_cast<nuvBLOB01&>(p));
        p.lastBreaker = c.breaker;
        g.par2 = c.par2;
        setEq(c.eq0, 0, 0);
        g.beatEnvelope = {c.env0, 0, 0};
        drawOnly(p);
        const auto polys = shapes(ofDrawKind::Polygon);
        ASSERT_EQ(polys.size(), c.second ? 6u : 12u);
        // Every blob is filled twice; the first preset draws shadow, shadow, blob, blob per band.
        const ofDrawCommand& blob = polys[c.second ? 0 : 2];
        if (c.blob == 0) {
            EXPECT_LT(maxDistance(blob, centre), 0.01f);
        } else {
            EXPECT_TRUE(hasVertexAt(blob, centre, float(c.blob))) << c.blob;
            EXPECT_LT(maxDistance(blob, centre), 1.25f * c.blob);
        }
        if (!c.second) {
            EXPECT_TRUE(hasVertexAt(polys[0], centre, float(c.shadow))) << c.shadow;
            EXPECT_EQ(polys[0].color.a, 30);
            EXPECT_EQ(hexOf(polys[0]), 0);
            EXPECT_EQ(hexOf(polys[2]), g.color3);
            EXPECT_EQ(hexOf(polys[6]), g.color2);
            EXPECT_EQ(hexOf(polys[10]), g.color1);
        }
        g.par2 = 0;
    }
}

TEST_F(WaveFamily, TranslucentBlobsTakeTheReverseBandsAlpha) {
    nuvBLOB02& p = make<nuvBLOB02>();
    p.update();
    setEq(1, 0.5f, 0.2f);
    g.beatInterval = {50, 300, 7};
    struct Case {
        bool breaker;
        float alphas[3];
    };
    const Case cases[] = {{false, {30, 75, 100}}, {true, {7, 300, 50}}};
    for (const Case& c : cases) {
        p.lastBreaker = c.breaker;
        drawOnly(p);
        const auto polys = shapes(ofDrawKind::Polygon);
        ASSERT_EQ(polys.size(), 6u);
        const int colours[3] = {g.color3, g.color2, g.color1};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(polys[2 * k].color.a, c.alphas[k]) << k;
            EXPECT_EQ(hexOf(polys[2 * k]), colours[k]);
        }
    }
}

TEST_F(WaveFamily, BlobOffsetsSitInTheTurningFrame) {
    nuvBLOB01& p = make<nuvBLOB01>();
    p.update();
    p.blobX[0] = 30, p.blobY[0] = 40, p.blobSize[0] = 0;
    p.phase = 17;
    setEq(0, 0, 0);
    g.par2 = -4; // the shadow of the empty blob: S = int(4 * 1.0) = 4
    drawOnly(p);
    const auto polys = shapes(ofDrawKind::Polygon);
    // The small shadow lies about its centre, 50 pixels from the window centre whatever the turn.
    EXPECT_NEAR((centreOf(polys[0]) - centre).length(), 50, 1.0);
}

// ---- filled waves ----

TEST_F(WaveFamily, FilledWavesDrawNewSpacingAngleAndPhaseOnAModChange) {
    nuvWAV01& a = make<nuvWAV01>();
    nuvWAV02& b = make<nuvWAV02>();
    for (int mod : {1, 4}) {
        g.presetMod = mod;
        a.update();
        b.update();
        for (auto [spacing, angle] : {std::pair{a.spacing, a.angle}, std::pair{b.spacing, b.angle}}) {
            EXPECT_GE(spacing, 0);
            EXPECT_LT(spacing, 160);
            EXPECT_GE(angle, 0);
            EXPECT_LT(angle, 360);
        }
    }
    a.spacing = 7;
    a.update();
    EXPECT_EQ(a.spacing, 7) << "no mod change, no new spacing";
}

TEST_F(WaveFamily, BandLevelsSmoothAndDecayToZero) {
    nuvWAV01& p = make<nuvWAV01>();
    p.update();
    p.bandLevel[0] = p.bandLevel[1] = p.bandLevel[2] = 0;
    setEq(1, 1, 0.5f);
    const int low[] = {10, 19, 27}, mid[] = {20, 38, 54}, high[] = {10, 19, 27};
    for (int f = 0; f < 3; ++f) {
        p.update();
        EXPECT_EQ(p.bandLevel[0], low[f]);
        EXPECT_EQ(p.bandLevel[1], mid[f]);
        EXPECT_EQ(p.bandLevel[2], high[f]);
    }
    setEq(0, 0, 0);
    for (int f = 0; f < 60; ++f)
        p.update();
    EXPECT_EQ(p.bandLevel[0], 0);
    EXPECT_EQ(p.bandLevel[1], 0);
}

TEST_F(WaveFamily, FilledWavePhaseSteps) {
    struct Case {
        bool second;
        float magnitude;
        int par1;
        float step;
    };
    const Case cases[] = {
        {false, 0, -100, -0.09f}, {false, 1, 0, 0.02f}, {true, 0, -100, -0.99f}, {true, 5, 10, 0.11f}};
    for (const Case& c : cases) {
        Preset& p = c.second ? static_cast<Preset&>(make<nuvWAV02>()) : make<nuvWAV01>();
        p.update();
        float& phase = c.second ? static_cast<nuvWAV02&>(p).phase : static_cast<nuvWAV01&>(p).phase;
        phase = 3;
        g.magnitude = c.magnitude;
        g.par1 = c.par1;
        p.update();
        EXPECT_NEAR(phase, 3 + c.step, 1e-4);
    }
}

TEST_F(WaveFamily, FilledWaveBandOffsetsAlphasAndFlatSilence) {
    struct Case {
        bool second, breaker;
        int par2;
        int offsets[3]; // in spacings of 10 below the centre, bands in drawing order
        float alphas[3];
        float eq[3] = {0, 0, 0}; // the bands, which set only the alphas here (the levels stay 0)
    };
    const Case cases[] = {
        {false, false, 0, {1, 3, 5}, {255, 255, 255}},
        {false, false, 100, {1, 5, 9}, {255, 255, 255}},
        {false, false, -100, {1, 1, 1}, {255, 255, 255}},
        // In break the first kind takes the band levels as alphas: all 0 in silence, and with bands
        // of 1.5, 1.5 and 2.25 int(2.25 x 100) = 225, int(1.5 x 100) = 150 and int(1.5 x 70) = 105
        // for the bands of colours 3, 2 and 1.
        {false, true, 0, {1, 3, 5}, {0, 0, 0}},
        {false, true, 0, {1, 3, 5}, {225, 150, 105}, {1.5f, 1.5f, 2.25f}},
        {true, false, 0, {1, 2, 3}, {0, 0, 0}},
        {true, true, 0, {1, 2, 3}, {33, 500, 2}},
    };
    g.beatInterval = {2, 500, 33};
    for (const Case& c : cases) {
        setEq(c.eq[0], c.eq[1], c.eq[2]);
        Preset& p = c.second ? static_cast<Preset&>(make<nuvWAV02>()) : make<nuvWAV01>();
        p.update();
        auto set = [&](auto& w) {
            w.phase = 0, w.spacing = 10, w.angle = 0;
            w.bandLevel[0] = w.bandLevel[1] = w.bandLevel[2] = 0;
        };
        if (c.second)
            set(static_cast<nuvWAV02&>(p));
        else
            set(static_cast<nuvWAV01&>(p));
        p.lastBreaker = c.breaker;
        g.par2 = c.par2;
        drawOnly(p);
        const auto polys = shapes(ofDrawKind::Polygon);
        ASSERT_EQ(polys.size(), 3u);
        const int colours[3] = {g.color3, g.color2, g.color1};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(minY(polys[k]), 384 + 10 * c.offsets[k], 1e-3) << k;
            EXPECT_EQ(polys[k].color.a, c.alphas[k]) << k;
            EXPECT_EQ(hexOf(polys[k]), colours[k]);
            // Flat in silence: every vertex on the wave line or the base line a window width below.
            for (const ofVec3f& v : polys[k].vertices) {
                const float y = v.y - 384 - 10 * c.offsets[k];
                EXPECT_TRUE(std::fabs(y) < 1e-3 || std::fabs(y - 1024) < 1e-3) << y;
            }
        }
        g.par2 = 0;
    }
}

// ---- sampled waves ----

TEST_F(WaveFamily, StackedWavesPutMirroredCirclesOnEverySample) {
    nuvWAV03& p = make<nuvWAV03>();
    p.update();
    p.spin = 30, p.bandOffset = 50, p.phase = 2;
    p.bandLevel[0] = 20, p.bandLevel[1] = 10, p.bandLevel[2] = 5;
    for (bool breaker : {false, true}) {
        p.lastBreaker = breaker;
        setEq(2, 0, 0);
        g.beatInterval = {10, 20, 30};
        drawOnly(p);
        const auto circles = shapes(ofDrawKind::Circle);
        const auto lines = shapes(ofDrawKind::Line);
        ASSERT_EQ(circles.size(), 3u * 42u);
        ASSERT_EQ(lines.size(), 3u * 40u);
        EXPECT_EQ(circles[0].args[3], breaker ? 12.0f : 6.0f);
        EXPECT_EQ(circles[0].color.a, breaker ? 30.0f : 255.0f);
        EXPECT_EQ(hexOf(lines[0]), breaker ? g.color4 : g.color1);
        EXPECT_TRUE(circles[0].depthTest);
        // Layer 1: the second set is the first turned half a turn about the wave's end point.
        const float a = 30 * float(DEG_TO_RAD);
        const ofVec3f end = centre + ofVec3f(-50 * std::sin(a), 50 * std::cos(a), 0);
        for (int i = 0; i < 21; ++i) {
            const ofVec3f mid = (centreOf(circles[i]) + centreOf(circles[21 + i])) / 2;
            EXPECT_NEAR(mid.x, end.x, 0.05) << i;
            EXPECT_NEAR(mid.y, end.y, 0.05) << i;
        }
    }
}

TEST_F(WaveFamily, FoggedStackDropsItsLinesOnABreak) {
    nuvWAV04& p = make<nuvWAV04>();
    p.update();
    p.depth = 30;
    p.bandLevel[1] = 10, p.bandLevel[2] = 20;
    setEq(0, 0.4f, 0);
    g.beatInterval = {0, 0, 500};
    ofSetCircleResolution(20);
    struct Case {
        bool breaker;
        size_t lineMeshes;
        float high, middle;
    };
    const Case cases[] = {{false, 2, 12, 3}, {true, 0, 10, 2}};
    for (const Case& c : cases) {
        p.lastBreaker = c.breaker;
        drawOnly(p);
        // Per copy: the segments in both halves (unless in break), then the circles of each band.
        const auto meshes = shapes(ofDrawKind::Mesh);
        ASSERT_EQ(meshes.size(), 40u * (c.lineMeshes + 4));
        if (c.lineMeshes) {
            EXPECT_EQ(meshes[0].mode, OF_PRIMITIVE_LINES);
            EXPECT_EQ(meshes[0].vertices.size(), 40u);
            EXPECT_EQ(hexOf(meshes[0]), g.color1);
            EXPECT_EQ(meshes[0].lineWidth, 2);
        }
        const ofDrawCommand& high = meshes[c.lineMeshes];
        const ofDrawCommand& middle = meshes[c.lineMeshes + 1];
        for (const ofDrawCommand* m : {&high, &middle}) {
            // 21 samples, each a fan of 18 triangles at resolution 20.
            ASSERT_EQ(m->vertices.size(), 21u * 18u * 3u);
            EXPECT_TRUE(m->depthTest);
        }
        // Opposite outline points of the first disc: vertices 0 and 28 (outline points 0 and 10).
        EXPECT_NEAR((high.vertices[0] - high.vertices[28]).length() / 2, c.high, 1e-3);
        EXPECT_NEAR((middle.vertices[0] - middle.vertices[28]).length() / 2, c.middle, 1e-3);
        EXPECT_EQ(hexOf(high), g.color3);
        EXPECT_EQ(hexOf(middle), g.color2);
    }
    EXPECT_EQ(ofGetFog().mode, OF_FOG_LINEAR);
    EXPECT_EQ(ofGetFog().start, 750);
    EXPECT_EQ(ofGetFog().end, 830);
}

TEST_F(WaveFamily, TravellingCirclesSitOnTheirSamplesOrNowhere) {
    nuvWAV05& p = make<nuvWAV05>();
    p.update();
    p.scale = 2;
    p.ringRadius = 100;
    p.bandLevel[1] = 10, p.bandLevel[2] = 10;
    struct Case {
        float cursor;
        int index;
        size_t perK[3]; // distinct samples hit for k = 0, 1, 2
    };
    const Case cases[] = {
        {4.5f, 4, {2, 2, 2}},   // 4 and 2; 5 and 2; 6 and 3
        {0.2f, 0, {1, 2, 2}},   // 0; 1 and 0; 2 and 1
        {19.5f, 19, {2, 2, 1}}, // 19 and 9; 20 and 10; 21 is past the last sample, only 10
        {20.5f, 20, {2, 1, 1}}, // the cursor restarts at 0 in this draw, the index stays 20
    };
    for (const Case& c : cases) {
        p.cursor = c.cursor;
        p.cursorIndex = c.index;
        p.lastBreaker = false;
        drawOnly(p);
        const size_t expected = 1 + 2 * (8 * c.perK[0] + 8 * c.perK[2] + 8 * c.perK[0] + 4 * c.perK[1]);
        EXPECT_EQ(shapes(ofDrawKind::Circle).size(), expected) << c.index;
        // R - cursorIndex with R = int(2 * 2 * 10).
        EXPECT_EQ(shapes(ofDrawKind::Circle)[1].args[3], 40.0f - c.index);
    }
    EXPECT_EQ(p.cursor, 0.0f);
    // Break: circles on every sample shrinking by `scale` per sample.
    p.lastBreaker = true;
    drawOnly(p);
    const auto circles = shapes(ofDrawKind::Circle);
    ASSERT_EQ(circles.size(), 1u + 2u * 21u * 28u);
    EXPECT_EQ(circles[1].args[3], 40.0f);
    EXPECT_EQ(circles[21].args[3], 0.0f);
}

TEST_F(WaveFamily, CentralDiscGrowsAndResetsOnAFullKick) {
    nuvWAV05& p = make<nuvWAV05>();
    p.update();
    struct Case {
        float radius, envelope;
        int banger;
        float nextRadius, cursorStep;
    };
    const Case cases[] = {{100, 0.5f, 0, 130, 0.12f},
                          {100, 1, 0, 20, 0.12f},
                          {40, 1, 100, 70, 2.12f},
                          {60, 1, 100, 20, 2.12f},
                          {400, 0, 100, 430, 2.12f}};
    for (const Case& c : cases) {
        p.ringRadius = c.radius;
        p.cursor = 1;
        g.beatEnvelope = {c.envelope, 0, 0};
        g.banger = c.banger;
        p.update();
        EXPECT_EQ(p.ringRadius, c.nextRadius);
        EXPECT_NEAR(p.cursor, 1 + c.cursorStep, 1e-5);
        EXPECT_EQ(p.cursorIndex, int(p.cursor));
        drawOnly(p);
        EXPECT_EQ(shapes(ofDrawKind::Circle)[0].color.a, std::floor(420 - c.nextRadius));
    }
}

TEST_F(WaveFamily, BarWavesSwitchBetweenTallAndFlatBars) {
    nuvWAV06& p = make<nuvWAV06>();
    EXPECT_EQ(ofGetCurrentRenderer()->getCircleResolution(), 3);
    p.update();
    p.bandLevel[0] = p.bandLevel[1] = 0, p.bandLevel[2] = 5;
    struct Case {
        int par1;
        float first[2], second[2]; // width and height of the bars of each pass
    };
    const Case cases[] = {
        {0, {1, 40}, {40, -1}},
        {5, {6, 40}, {6, 40}},
        {-10, {40, -12}, {40, -11}},
    };
    for (const Case& c : cases) {
        g.par1 = c.par1;
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), 3u * 42u);
        EXPECT_EQ(rects[0].args[3], c.first[0]) << c.par1;
        EXPECT_EQ(rects[0].args[4], c.first[1]) << c.par1;
        EXPECT_EQ(rects[21].args[3], c.second[0]) << c.par1;
        EXPECT_EQ(rects[21].args[4], c.second[1]) << c.par1;
    }
    g.breaker = true;
    g.beatInterval = {100, 200, 300};
    p.update();
    EXPECT_EQ(p.bandLevel[0], 100);
    EXPECT_EQ(p.bandLevel[1], 400);
    EXPECT_EQ(p.bandLevel[2], 600);
}

TEST_F(WaveFamily, TranslucentBlobsTurnBetweenThemAndEachByItsOwnSize) {
    nuvBLOB02& p = make<nuvBLOB02>();
    p.update();
    const auto polys = drawPlacedBlobs(p, 15);
    ASSERT_EQ(polys.size(), 6u);
    // The group turns 2 * 15 = 30 degrees; blob 1 a further cos(0.15) * -360 = -355.958; blob 2 a
    // further cos(0.15) * 0.1 + sin(0.3) * 360 = 106.486. Each blob turns by 0.4 * 208 + cos(1.5) =
    // 83.271 degrees about its own centre. Where its outline points (208, 0) and (0, 208) land:
    const Point expected[3][2] = {
        {{516.427f, 625.079f}, {407.524f, 351.824f}},
        {{360.578f, 651.673f}, {271.209f, 371.421f}},
        {{264.700f, 216.422f}, {558.792f, 210.258f}},
    };
    expectBlobOutlines(polys, 0, 2, expected);
}

TEST_F(WaveFamily, StackedWavesStepSpinPhaseAndLevels) {
    nuvWAV03& p = make<nuvWAV03>();
    p.update();
    p.spin = 5, p.phase = 10;
    p.bandLevel[0] = 10, p.bandLevel[1] = 20, p.bandLevel[2] = 30;
    g.par1 = -25;
    g.par2 = 50;
    setEq(0.5f, 0.25f, 0.1f);
    p.update();
    EXPECT_NEAR(p.spin, 5.3f, 1e-5);   // 5 + 0.1 + 50 * 0.004
    EXPECT_NEAR(p.phase, 9.93f, 1e-5); // 10 + 0.03 - 25 * 0.004
    EXPECT_EQ(p.bandLevel[0], 14);     // (9 * 10 + 100 * 0.5) * 0.1
    EXPECT_EQ(p.bandLevel[1], 23);     // (9 * 20 + 200 * 0.25) * 0.1
    EXPECT_EQ(p.bandLevel[2], 29);     // (9 * 30 + 200 * 0.1) * 0.1
    setEq(15, 15, 15);
    p.update();
    EXPECT_EQ(p.bandLevel[0], 162); // (9 * 14 + 100 * 15) * 0.1 = 162.6
    EXPECT_EQ(p.bandLevel[1], 320); // (9 * 23 + 200 * 15) * 0.1 = 320.7
    EXPECT_EQ(p.bandLevel[2], 326); // (9 * 29 + 200 * 15) * 0.1 = 326.1
}

TEST_F(WaveFamily, StackedWaveLayersTurnBySpinAndRiseThirtyUnits) {
    nuvWAV03& p = make<nuvWAV03>();
    p.update();
    p.spin = 30, p.bandOffset = 50, p.phase = 4;
    p.bandLevel[0] = p.bandLevel[1] = p.bandLevel[2] = 0;
    p.lastBreaker = false;
    setEq(2, 0, 0);
    drawOnly(p);
    const auto circles = shapes(ofDrawKind::Circle);
    const auto lines = shapes(ofDrawKind::Line);
    ASSERT_EQ(circles.size(), 3u * 42u);
    ASSERT_EQ(lines.size(), 3u * 40u);
    // Half length int(1024 / 3 + 40 * sin(1.0)) = 374: the wave starts at (-748, 50) of the layer,
    // layer k turned by (k + 1) * 30 degrees about the centre and lifted 30 * k along z; its line
    // lies 2 units below its circles (its second set, drawn after the circles' half turn and a
    // second one, lies as the first circles do).
    const ofVec3f start[3] = {{-160.787f, 53.301f, 0}, {94.699f, -238.787f, 30}, {462, -364, 60}};
    for (int k = 0; k < 3; ++k) {
        const ofVec3f c = centreOf(circles[42 * k]);
        EXPECT_NEAR(c.x, start[k].x, 0.01) << k;
        EXPECT_NEAR(c.y, start[k].y, 0.01) << k;
        EXPECT_NEAR(c.z, start[k].z, 1e-4) << k;
        EXPECT_FLOAT_EQ(circles[42 * k].args[3], 6) << k;
        const ofVec3f l = lines[40 * k + 20].vertices[0];
        EXPECT_NEAR(l.x, start[k].x, 0.01) << k;
        EXPECT_NEAR(l.y, start[k].y, 0.01) << k;
        EXPECT_NEAR(l.z, start[k].z - 2, 1e-4) << k;
    }
}

TEST_F(WaveFamily, TravellingWavesStepTheirTurnAndSmoothOnlyTheUpperBands) {
    nuvWAV05& p = make<nuvWAV05>();
    p.update();
    p.angleStep = 10;
    p.bandLevel[0] = 7, p.bandLevel[1] = 10, p.bandLevel[2] = 30;
    g.par2 = -50;
    setEq(5, 15, 12.5f);
    p.update();
    EXPECT_NEAR(p.angleStep, 9.97f, 1e-5); // 10 + 0.02 - 50 * 0.001
    EXPECT_EQ(p.bandLevel[0], 7);          // the low band's level is not kept
    EXPECT_EQ(p.bandLevel[1], 39);         // (9 * 10 + 20 * 15) * 0.1
    EXPECT_EQ(p.bandLevel[2], 52);         // (9 * 30 + 20 * 12.5) * 0.1
    // On a break the levels are the raw bands times 20.
    g.breaker = true;
    setEq(5, 1.26f, 2.33f);
    p.update();
    EXPECT_EQ(p.bandLevel[1], 25);
    EXPECT_EQ(p.bandLevel[2], 46);
    EXPECT_EQ(p.bandLevel[0], 7);
}

TEST_F(WaveFamily, TravellingWaveCopiesTurnByTheirGroupsSteps) {
    nuvWAV05& p = make<nuvWAV05>();
    p.update();
    p.angleStep = 10, p.phase = 50, p.scale = 1, p.ringRadius = 100;
    p.bandLevel[1] = p.bandLevel[2] = 10;
    p.lastBreaker = true; // circles on every sample
    drawOnly(p);
    const auto circles = shapes(ofDrawKind::Circle);
    ASSERT_EQ(circles.size(), 1u + 28u * 42u);
    // Turns per copy: 10 + cos(0.5) in the first group of 8, 10 + sin(0.5) in the second,
    // 20 + sin(12.5) in the third, 10 + sin(0.1) in the last 4, accumulating. Half length
    // int(256 + 10 * sin(12.5)) = 255: each copy starts at (-510, 0) of its frame.
    struct Copy {
        int index;
        float x, y;
    };
    const Copy copies[] = {
        {0, 11.163f, 287.757f},   // 10.878 degrees
        {7, 485.492f, -125.311f}, // 87.021
        {8, 578.569f, -121.637f}, // 97.500
        {15, 1015.519f, 302.953f}, {16, 1012.984f, 479.475f}, {23, 68.886f, 636.487f},
        {24, 31.475f, 554.868f},   {27, 10.909f, 289.093f}, // 370.725
    };
    for (const Copy& c : copies) {
        const ofVec3f at = centreOf(circles[1 + 42 * c.index]);
        EXPECT_NEAR(at.x, c.x, 0.05) << c.index;
        EXPECT_NEAR(at.y, c.y, 0.05) << c.index;
    }
    // Radii: R = int(scale * c) with c = 2 * L1, 3 * L2, shrinking by `scale` per sample.
    EXPECT_FLOAT_EQ(circles[1].args[3], 20);
    EXPECT_FLOAT_EQ(circles[2].args[3], 19);
    EXPECT_FLOAT_EQ(circles[1 + 42 * 24].args[3], 30);
}

TEST_F(WaveFamily, OpaqueBlobsTurnBetweenThemAndEachByItsOwnSize) {
    nuvBLOB01& p = make<nuvBLOB01>();
    p.update();
    const auto polys = drawPlacedBlobs(p, 17);
    ASSERT_EQ(polys.size(), 12u);
    // The group turns 2 * 17 = 34 degrees; blob 1 a further 117 cos(11.7) = 75.769; blob 2, that
    // turn undone, a further -83 sin(-3.32) = -14.729. Each blob turns by 0.4 * 208 + sin(0.34) =
    // 83.533 degrees about its own centre. Where its outline points (208, 0) and (0, 208) land:
    const Point expected[3][2] = {
        {{498.752f, 624.361f}, {410.462f, 343.768f}},
        {{215.474f, 302.319f}, {465.752f, 147.758f}},
        {{496.139f, 682.147f}, {339.408f, 433.223f}},
    };
    expectBlobOutlines(polys, 2, 4, expected);
}

TEST_F(WaveFamily, FilledWaveBandsSwayAndTurnAboutTheCentre) {
    struct Point {
        float x, y;
    };
    struct Case {
        bool second;
        Point points[3][2]; // per band: the outline's start (-5Q + sway, 0) and, for WAV02, its first knot
    };
    // Q = 256, phase 3, spacing 10, angle 20, par1 0, par2 50.
    // WAV01: one turn of 20 degrees; offsets 10, int(10 * 3 + 10) = 40 and int(2 * 10 * 3 + 10) = 70;
    // sway 256 sin(0.02 * 3 * 1.1) = 16.884.
    // WAV02: turns of 22, 44 and 66 degrees accumulating (g = 1.1) to 22, 66 and 132; offsets 10, 20,
    // 30; sway 256 sin(0.04 (3 - offset)); the first band's height L2 = 40 gives hs = 40 sin(1.3) and
    // hc = 0.1 hs cos(2.6) = -3.303, moving its first knot to -256 - 3.303.
    const Case cases[] = {
        {false, {{{-678.361f, -38.614f}}, {{-688.622f, -10.424f}}, {{-698.882f, 17.767f}}}},
        {true,
         {{{-744.137f, -112.727f}, {202.237f, 269.633f}},
          {{-92.367f, -924.258f}, {324.132f, 11.213f}},
          {{1497.270f, -755.087f}, {812.080f, 5.893f}}}},
    };
    for (const Case& c : cases) {
        Preset& p = c.second ? static_cast<Preset&>(make<nuvWAV02>()) : make<nuvWAV01>();
        p.update();
        auto set = [&](auto& w) {
            w.phase = 3, w.spacing = 10, w.angle = 20;
            w.bandLevel[0] = w.bandLevel[1] = 0;
            w.bandLevel[2] = c.second ? 40 : 0;
        };
        if (c.second)
            set(static_cast<nuvWAV02&>(p));
        else
            set(static_cast<nuvWAV01&>(p));
        p.lastBreaker = false;
        g.par1 = 0;
        g.par2 = 50;
        drawOnly(p);
        const auto polys = shapes(ofDrawKind::Polygon);
        ASSERT_EQ(polys.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < (c.second ? 2 : 1); ++i) {
                const Point& e = c.points[k][i];
                bool found = false;
                for (const ofVec3f& v : polys[k].vertices)
                    found = found || (std::fabs(v.x - e.x) < 0.02f && std::fabs(v.y - e.y) < 0.02f);
                EXPECT_TRUE(found) << c.second << " band " << k << " lacks (" << e.x << ", " << e.y << ")";
            }
        }
    }
    g.par2 = 0;
}
