/*
 * Pins down the conventions of the matrix and quaternion types, above all the order of
 * composition. Points are row vectors on the left, so in a product the left factor acts first, for
 * quaternions as for matrices. The tests send known points through and compare where they land.
 */
#include "ofMatrix4x4.h"
#include "ofQuaternion.h"

#include <gtest/gtest.h>

namespace {
// The tolerance is absolute, which suits the small coordinates used here.
void expectNear(const ofVec3f& a, const ofVec3f& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
} // namespace

TEST(Matrix, GlStyleCompositionMatchesGlOrder) {
    // Like glTranslate then glRotate: points are rotated first, then translated.
    ofMatrix4x4 m;
    m.glTranslate(10, 0, 0);
    m.glRotate(90, 0, 0, 1);
    // The turn takes (1, 0, 0) to (0, 1, 0) and the move then gives (10, 1, 0). In the other order
    // the result would be (0, 11, 0).
    expectNear(ofVec3f(1, 0, 0) * m, ofVec3f(10, 1, 0));
    // The memory layout is what glLoadMatrixf expects: translation in elements 12..14.
    EXPECT_FLOAT_EQ(m.getPtr()[12], 10);
}

TEST(Matrix, InverseAndRotationRecovery) {
    ofMatrix4x4 m = ofMatrix4x4::newRotationMatrix(30, 0, 1, 0) * ofMatrix4x4::newTranslationMatrix(1, 2, 3);
    ofVec3f p(4, 5, 6);
    expectNear((p * m) * m.getInverse(), p);
    // The translation must not disturb the recovered rotation.
    ofQuaternion q = m.getRotate();
    float angle;
    ofVec3f axis;
    q.getRotate(angle, axis);
    EXPECT_NEAR(angle, 30, 1e-3);
    expectNear(axis, ofVec3f(0, 1, 0));
}

TEST(Quaternion, ProductAppliesLeftFactorFirst) {
    ofQuaternion a(90, ofVec3f(0, 0, 1)), b(90, ofVec3f(1, 0, 0));
    ofVec3f v(1, 0, 0);
    // a takes v to the y axis and b takes it on to the z axis. With the factors swapped, b would
    // leave v alone and it would end on the y axis, so the order shows.
    expectNear((a * b) * v, b * (a * v));
    expectNear(v * ofMatrix4x4(a * b), v * ofMatrix4x4(a) * ofMatrix4x4(b));
}

TEST(Matrix, LookAtViewMovesEyeToOrigin) {
    ofMatrix4x4 view;
    view.makeLookAtViewMatrix(ofVec3f(0, 0, 10), ofVec3f(0, 0, 0), ofVec3f(0, 1, 0));
    expectNear(ofVec3f(0, 0, 10) * view, ofVec3f(0, 0, 0));
    // The view looks down negative z, so a target 10 units ahead lands at z = -10.
    expectNear(ofVec3f(0, 0, 0) * view, ofVec3f(0, 0, -10));
}
