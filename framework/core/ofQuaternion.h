// Rotation quaternion. Composition follows the row-vector convention of ofMatrix4x4:
// (a * b) rotates by a first, then by b.
#pragma once

#include "ofVec3f.h"
#include "ofVec4f.h"

// Keeps a rotation as four floats: x, y, z hold the axis times the sine of half the angle, w the
// cosine of half the angle. The makeRotate overloads and slerp fill _v, the product chains
// rotations, and multiplying by a vector applies the result. Those formulas and getEuler expect
// unit length, which the axis-angle form produces but set() and the four-float constructor leave
// to the caller. No method rescales afterwards, so rounding can build up over long chains of
// products.
class ofQuaternion {
public:
    ofVec4f _v{0, 0, 0, 1};

    ofQuaternion() = default;
    ofQuaternion(float x, float y, float z, float w) : _v(x, y, z, w) {}
    explicit ofQuaternion(const ofVec4f& v) : _v(v) {}
    ofQuaternion(float angleDeg, const ofVec3f& axis) { makeRotate(angleDeg, axis); }
    ofQuaternion(float a1, const ofVec3f& ax1, float a2, const ofVec3f& ax2, float a3, const ofVec3f& ax3) {
        makeRotate(a1, ax1, a2, ax2, a3, ax3);
    }

    float x() const { return _v.x; }
    float y() const { return _v.y; }
    float z() const { return _v.z; }
    float w() const { return _v.w; }
    ofVec4f asVec4() const { return _v; }
    void set(float x, float y, float z, float w) { _v.set(x, y, z, w); }
    // Exact comparison, so a full turn (w = -1) or a rounded identity gives false.
    bool zeroRotation() const { return _v.x == 0 && _v.y == 0 && _v.z == 0 && _v.w == 1; }

    void makeRotate(float angleDeg, float x, float y, float z) { makeRotate(angleDeg, ofVec3f(x, y, z)); }
    void makeRotate(float angleDeg, const ofVec3f& axis) {
        float len = axis.length();
        // An axis this short has no usable direction, and dividing by its length would blow up, so
        // the result is the identity.
        if (len < 1e-7f) {
            _v.set(0, 0, 0, 1);
            return;
        }
        float half = float(angleDeg * DEG_TO_RAD * 0.5);
        // Dividing by the length here means the axis need not be normalised. For 90 degrees about
        // (0, 0, 2), s is 0.7071 / 2 and z comes out as 0.7071, the same as w.
        float s = std::sin(half) / len;
        _v.set(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    }
    void makeRotate(float a1, const ofVec3f& ax1, float a2, const ofVec3f& ax2, float a3, const ofVec3f& ax3) {
        ofQuaternion q1(a1, ax1), q2(a2, ax2), q3(a3, ax3);
        *this = q1 * q2 * q3;
    }
    // Shortest rotation taking direction `from` onto direction `to`.
    void makeRotate(const ofVec3f& from, const ofVec3f& to) {
        ofVec3f f = from.getNormalized(), t = to.getNormalized();
        float d = f.dot(t);
        if (d >= 1.0f - 1e-7f) {
            _v.set(0, 0, 0, 1);
        } else if (d <= -1.0f + 1e-7f) {
            // For opposite directions the cross product of f and t vanishes, but an axis
            // perpendicular to f will do. The x axis serves unless f lies along it; from (1, 0, 0)
            // the y axis steps in and gives (0, 0, -1).
            ofVec3f axis = ofVec3f(1, 0, 0).getCrossed(f);
            if (axis.lengthSquared() < 1e-6f) axis = ofVec3f(0, 1, 0).getCrossed(f);
            makeRotate(180.0f, axis);
        } else {
            ofVec3f c = f.getCrossed(t);
            // s is twice the cosine of half the angle, so c / s has the length of the half-angle
            // sine. From the x to the y axis: d = 0, s = 1.4142, giving (0, 0, 0.7071, 0.7071).
            float s = std::sqrt((1 + d) * 2);
            _v.set(c.x / s, c.y / s, c.z / s, s * 0.5f);
        }
    }
    void getRotate(float& angleDeg, ofVec3f& axis) const {
        float sinHalf = std::sqrt(_v.x * _v.x + _v.y * _v.y + _v.z * _v.z);
        // atan2 needs no unit length and yields 0 to 360 degrees; a negative w gives an angle
        // above 180.
        angleDeg = float(2.0 * std::atan2(sinHalf, _v.w) * RAD_TO_DEG);
        if (sinHalf > 0)
            axis.set(_v.x / sinHalf, _v.y / sinHalf, _v.z / sinHalf);
        else
            axis.set(0, 0, 1);
    }

    float length() const { return _v.length(); }
    ofQuaternion conj() const { return {-_v.x, -_v.y, -_v.z, _v.w}; }
    ofQuaternion inverse() const {
        float l2 = _v.dot(_v);
        ofQuaternion c = conj();
        // Dividing by the squared length also undoes a non-unit scale; an all-zero quaternion
        // skips the division.
        return l2 > 0 ? ofQuaternion(c._v / l2) : c;
    }
    // a * b: rotate by a, then by b.
    ofQuaternion operator*(const ofQuaternion& b) const {
        const ofVec4f& q = b._v; // applied second: product b.q * a.q in Hamilton order
        const ofVec4f& p = _v;
        return {q.w * p.x + q.x * p.w + q.y * p.z - q.z * p.y, q.w * p.y - q.x * p.z + q.y * p.w + q.z * p.x,
                q.w * p.z + q.x * p.y - q.y * p.x + q.z * p.w, q.w * p.w - q.x * p.x - q.y * p.y - q.z * p.z};
    }
    ofQuaternion& operator*=(const ofQuaternion& b) { *this = *this * b; return *this; }
    bool operator==(const ofQuaternion& o) const { return _v == o._v; }
    bool operator!=(const ofQuaternion& o) const { return !(*this == o); }

    // Rotates a vector.
    ofVec3f operator*(const ofVec3f& v) const {
        ofVec3f u(_v.x, _v.y, _v.z);
        // Two cross products replace the full product with the conjugate; this holds for unit
        // quaternions. A 90 degree turn about z takes (1, 0, 0) to (0, 1, 0).
        ofVec3f uv = u.getCrossed(v), uuv = u.getCrossed(uv);
        return v + (uv * _v.w + uuv) * 2.0f;
    }

    void slerp(float t, const ofQuaternion& from, const ofQuaternion& to) {
        // Working on copies lets this object be from or to as well.
        ofVec4f a = from._v, b = to._v;
        float c = a.dot(b);
        // A quaternion and its negation are the same rotation, so flipping one end makes the blend
        // take the shorter way round.
        if (c < 0) {
            b = b * -1.0f;
            c = -c;
        }
        float s0, s1;
        // Nearly equal ends make the sine below approach zero, so plain linear weights are used
        // instead.
        if (c > 0.9999f) {
            s0 = 1 - t;
            s1 = t;
        } else {
            float om = std::acos(c), so = std::sin(om);
            s0 = std::sin((1 - t) * om) / so;
            s1 = std::sin(t * om) / so;
        }
        _v = a * s0 + b * s1;
    }

    // Euler angles in degrees (x, y, z) of this rotation.
    ofVec3f getEuler() const {
        const float qx = _v.x, qy = _v.y, qz = _v.z, qw = _v.w;
        float sinp = 2 * (qw * qy - qz * qx);
        // Rounding can push the sine slightly past 1, where asin would return NaN. The y angle
        // therefore stays within -90 to 90.
        sinp = sinp > 1 ? 1 : (sinp < -1 ? -1 : sinp);
        return {float(std::atan2(2 * (qw * qx + qy * qz), 1 - 2 * (qx * qx + qy * qy)) * RAD_TO_DEG),
                float(std::asin(sinp) * RAD_TO_DEG),
                float(std::atan2(2 * (qw * qz + qx * qy), 1 - 2 * (qy * qy + qz * qz)) * RAD_TO_DEG)};
    }
};
