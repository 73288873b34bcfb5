// The sphere vertex presets through the recording renderer: the sphere's vertex set (counts,
// positions, normals, texture coordinates, jitter), the random sphere of a mod change, the spin, and
// the three stretched, coloured passes with their transforms, fog and break.
#include "ribbonCloudFixture.h"

#include "sphereVertexPresets.h"

#include <cmath>

using namespace spherestest;

namespace {

class SphereVertices : public RibbonCloudTest {
protected:
    sphereVertexPreset& makeVariant(int v) {
        if (v == 1) return make<nuvSPHE01>();
        return make<nuvSPHE02>();
    }
};

} // namespace

TEST_F(SphereVertices, VertexCountsOfEveryResolution) {
    nuvSPHE01& p = make<nuvSPHE01>();
    EXPECT_EQ(p.mesh.getNumVertices(), 72u); // init: radius 30, resolution 4
    const int res[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // 2 P (A + 1): P = q (2 below a 4-step ring), A = max(2q, 4); a resolution below 1 is built as 1.
    const size_t want[] = {20, 20, 20, 42, 72, 110, 156, 210};
    for (int i = 0; i < 8; ++i) {
        p.buildSphereMesh(50, res[i], p.mesh);
        EXPECT_EQ(p.mesh.getNumVertices(), want[i]) << "resolution " << res[i];
        EXPECT_EQ(p.restMesh.getNumVertices(), want[i]);
        EXPECT_EQ(p.mesh.getNumNormals(), want[i]);
        EXPECT_EQ(p.mesh.getNumTexCoords(), want[i]);
        for (const ofVec3f& v : p.mesh.getVertices())
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}

// Radius 30, resolution 4: azimuth steps of 45 degrees, polar steps of 45 degrees from the south
// pole. Vertex 0 is the pole, vertex 1 on the ring at -45 degrees latitude, vertex 3 the same ring
// 45 degrees around; the last vertex is the north pole, at u = v = 1.
TEST_F(SphereVertices, TheDefaultSpherePositionsNormalsAndTextureCoordinates) {
    nuvSPHE01& p = make<nuvSPHE01>();
    p.buildSphereMesh(-30, 4, p.mesh); // the radius counts by its size
    const ofMesh& m = p.restMesh;
    const float r = 30 * std::sqrt(0.5f);
    expectVec(m.getVertex(0), ofVec3f(0, -30, 0));
    expectVec(m.getVertex(1), ofVec3f(r, -r, 0));
    expectVec(m.getVertex(3), ofVec3f(15, -r, 15));
    expectVec(m.getVertex(71), ofVec3f(0, 30, 0));
    expectVec(m.getNormal(1), ofVec3f(r / 30, -r / 30, 0), 1e-5f);
    expectVec(m.getNormal(0), ofVec3f(0, -1, 0), 1e-5f);
    EXPECT_NEAR(m.getTexCoord(1).y, 0.25f, 1e-6f);
    EXPECT_NEAR(m.getTexCoord(3).x, 0.125f, 1e-6f);
    EXPECT_NEAR(m.getTexCoord(71).x, 1.0f, 1e-6f);
    EXPECT_NEAR(m.getTexCoord(71).y, 1.0f, 1e-6f);
    // Band 2 starts at vertex 18 on the -45 degree ring.
    expectVec(m.getVertex(18), ofVec3f(r, -r, 0));
}

TEST_F(SphereVertices, Sphe02JittersEveryLowerVertexInXThenY) {
    ofSeedRandom(9);
    const float dx0 = ofRandom(-100, 100), dy0 = ofRandom(-100, 100);
    const float dx1 = ofRandom(-100, 100), dy1 = ofRandom(-100, 100);
    ofSeedRandom(9);
    nuvSPHE02& p = make<nuvSPHE02>();
    const float r = 30 * std::sqrt(0.5f);
    expectVec(p.restMesh.getVertex(0), ofVec3f(dx0, -30 + dy0, 0));
    expectVec(p.restMesh.getVertex(1), ofVec3f(r, -r, 0)); // upper vertices stay on the sphere
    expectVec(p.restMesh.getVertex(2), ofVec3f(dx1, -30 + dy1, 0));
}

TEST_F(SphereVertices, AModChangeThrowsTwistRadiusAndResolution) {
    struct Case {
        int v;
        float twistLo, twistHi, radiusLo, radiusHi, resLo, resHi;
    };
    const Case cases[] = {{1, 4, 90, 20, 200, 4, 8}, {2, 4, 180, 30, 300, 3, 5}};
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u, 3u}) {
            ofSeedRandom(seed);
            sphereVertexPreset& p = makeVariant(c.v);
            ofSeedRandom(seed);
            const int twist = int(ofRandom(c.twistLo, c.twistHi));
            const int radius = int(ofRandom(c.radiusLo, c.radiusHi));
            const int q = int(ofRandom(c.resLo, c.resHi));
            ofSeedRandom(seed);
            p.update();
            SCOPED_TRACE(p.name + " seed " + std::to_string(seed));
            EXPECT_EQ(p.twist, twist);
            EXPECT_EQ(p.mesh.getNumVertices(), size_t(2 * q * (2 * q + 1)));
            // The upper vertex of the first step lies on the ring at -90 + 180/q degrees.
            const float lat = float(-M_PI / 2 + M_PI / q);
            expectVec(p.restMesh.getVertex(1), ofVec3f(std::cos(lat) * radius, std::sin(lat) * radius, 0));
            EXPECT_EQ(p.radius, 30); // what init builds stays the default
            const int before = p.twist;
            p.update(); // no change: nothing thrown
            EXPECT_EQ(p.twist, before);
        }
    }
}

TEST_F(SphereVertices, SpinFromPar1) {
    nuvSPHE02& p = make<nuvSPHE02>();
    g.par1 = 40;
    p.update();
    p.update();
    EXPECT_NEAR(p.angle, 1.0f, 1e-6f);
    g.par1 = -10; // stands still
    p.update();
    EXPECT_NEAR(p.angle, 1.0f, 1e-6f);
    g.par1 = -100;
    p.update();
    EXPECT_NEAR(p.angle, 0.1f, 1e-6f);
    g.presetMod = 5;
    p.update(); // a mod change never resets the angle
    EXPECT_NEAR(p.angle, -0.8f, 1e-6f);
    p.init();
    EXPECT_EQ(p.angle, 0.0f);
}

// Three passes over the default sphere (the preset already saw mod 1), with a twist of 30 and par2
// 20: each pass's vertices are restMesh's with y stretched by its factor, moved by the accumulated
// transforms, in the pass colour.
TEST_F(SphereVertices, ThreePassesTransformsFactorsColoursAndFog) {
    struct Pass {
        float factor;
        unsigned char rgb[3];
    };
    struct Case {
        int v;
        bool breaking;
        float fogStart, fogEnd;
        Pass passes[3];
    };
    // Levels 0.5, 0.25, 1. SPHE02: factors eq[0] 3 + 1, eq[1] 2 + 1.4, eq[2] 1.4 + 1 in colours
    // 1 (brightness 250), 2, 3. SPHE01: eq[2] 3 + 1, eq[1] 2 + 1.4, eq[0] 1.4 + 2 in colours 3 (250),
    // 2, 1. On a break the brightness is envelope x 255 with envelopes 2, 1, 0 for the passes.
    const Case cases[] = {
        {2, false, 0, 400, {{2.5f, {250, 0, 0}}, {1.9f, {0, 255, 0}}, {2.4f, {0, 0, 255}}}},
        {2, true, 0, 400, {{2.5f, {153, 0, 0}}, {1.9f, {0, 102, 0}}, {2.4f, {0, 0, 51}}}},
        {1, false, -24, 150, {{4, {0, 0, 250}}, {1.9f, {0, 255, 0}}, {2.7f, {255, 0, 0}}}},
        {1, true, -24, 150, {{4, {0, 0, 153}}, {1.9f, {0, 102, 0}}, {2.7f, {51, 0, 0}}}},
    };
    for (const Case& c : cases) {
        g.par1 = -10; // no spin: angle stays 0
        g.par2 = 20;
        g.breaker = c.breaking;
        g.beatEnvelope = {0.2f, 0.4f, 0.6f};
        setEq(0.5f, 0.25f, 1.0f);
        sphereVertexPreset& p = makeVariant(c.v);
        p.lastMod = 1;
        p.twist = 30;
        SCOPED_TRACE(p.name + (c.breaking ? " breaking" : ""));
        frame(p);
        ASSERT_EQ(p.mesh.getNumVertices(), 72u);
        const bool fan = c.v == 1;
        // z: eq[0] 20 - 80, SPHE01 + par2 / 2, and 20 farther on a break.
        const float z = (fan ? -60.0f : -70.0f) - (c.breaking ? 20.0f : 0.0f);
        auto base = [&] {
            ofTranslate(0, 0, z);
            ofRotate(0);
            ofRotateX(90);
        };
        auto p1 = [&] {
            base();
            ofRotateX(20);
        };
        auto p2 = [&] {
            p1();
            ofRotateX(20);
            ofRotateY(30);
        };
        std::vector<std::function<void()>> steps;
        if (fan)
            steps = {base,
                     [&] {
                         base();
                         ofRotateY(30);
                     },
                     [&] {
                         base();
                         ofRotateY(30);
                         ofRotateY(30);
                     }};
        else
            steps = {p1, p2, [&] {
                         p2();
                         ofRotateX(20);
                         ofTranslate(30, 30, 30);
                         ofRotateY(30);
                     }};
        const std::vector<ofDrawCommand> drawn = meshes();
        ASSERT_EQ(drawn.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const ofDrawCommand& d = drawn[size_t(i)];
            EXPECT_EQ(d.mode, fan ? OF_PRIMITIVE_TRIANGLE_FAN : OF_PRIMITIVE_TRIANGLES);
            ASSERT_EQ(d.vertices.size(), 72u);
            const ofMatrix4x4 m = matrixOf(steps[size_t(i)]);
            for (size_t k : {size_t(0), size_t(1), size_t(3), size_t(71)}) {
                ofVec3f rest = p.restMesh.getVertex(k);
                rest.y *= c.passes[i].factor;
                expectVec(d.vertices[k], m.preMult(rest), 2e-3f);
            }
            const unsigned char* rgb = c.passes[i].rgb;
            expectColor(d.colors[5], rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1);
            EXPECT_TRUE(d.depthTest);
        }
        const std::vector<float> fog = fogArgs();
        ASSERT_EQ(fog.size(), 8u);
        EXPECT_NEAR(fog[2], c.fogStart, 1e-5f);
        EXPECT_EQ(fog[3], c.fogEnd);
        EXPECT_NEAR(fog[6], 0x99 / 255.0f, 1e-6f);
        EXPECT_TRUE(stateSwitched("fog", true));
        EXPECT_FALSE(rec->getDepthTest());
        EXPECT_FALSE(rec->getLighting());
        EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
        // restMesh is the source of every pass and stays as built.
        EXPECT_NEAR(p.restMesh.getVertex(71).y, 30.0f, 1e-4f);
    }
}
