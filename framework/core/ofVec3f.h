// Three-component float vector; ofPoint is the same type.
#pragma once

#include "ofVec2f.h"

// Carries the two-component vector's conventions into space: get methods return a copy, their
// short-named partners change this object and return it, and zero divisors or lengths leave values
// as they are. Cross product, axis rotations and the angle between vectors are added on top. The
// in-place rotations go through their get counterparts, and the degree versions end in
// getRotatedRad, so a change there reaches them all. Types of two and four components convert to
// this one implicitly.
class ofVec4f;

class ofVec3f {
public:
    // getPtr and the index operators rely on x, y, z lying side by side in this order. Valid
    // indexes are 0 to 2, unchecked.
    float x = 0, y = 0, z = 0;
    static const int DIM = 3;

    ofVec3f() = default;
    explicit ofVec3f(float s) : x(s), y(s), z(s) {}
    // z defaults to 0, so points in the plane can be written with two values.
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    ofVec3f(const ofVec2f& v) : x(v.x), y(v.y), z(0) {}
    // Only declared, because ofVec4f is still an incomplete type here.
    ofVec3f(const ofVec4f& v);

    // Calling this with two values resets z to 0 rather than keeping the old one.
    void set(float x_, float y_, float z_ = 0) { x = x_; y = y_; z = z_; }
    void set(const ofVec3f& v) { *this = v; }
    float* getPtr() { return &x; }
    const float* getPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofVec3f& v) const { return !(*this == v); }
    bool match(const ofVec3f& v, float tol = 0.0001f) const {
        // All three axes must differ by strictly less than tol; this is a box test, not a
        // distance.
        return std::fabs(x - v.x) < tol && std::fabs(y - v.y) < tol && std::fabs(z - v.z) < tol;
    }

    ofVec3f operator+(const ofVec3f& v) const { return {x + v.x, y + v.y, z + v.z}; }
    ofVec3f operator-(const ofVec3f& v) const { return {x - v.x, y - v.y, z - v.z}; }
    ofVec3f operator*(const ofVec3f& v) const { return {x * v.x, y * v.y, z * v.z}; }
    ofVec3f operator/(const ofVec3f& v) const {
        // A zero in the divisor leaves that axis unchanged and the others are still divided.
        return {v.x != 0 ? x / v.x : x, v.y != 0 ? y / v.y : y, v.z != 0 ? z / v.z : z};
    }
    ofVec3f operator+(float f) const { return {x + f, y + f, z + f}; }
    ofVec3f operator-(float f) const { return {x - f, y - f, z - f}; }
    ofVec3f operator*(float f) const { return {x * f, y * f, z * f}; }
    ofVec3f operator/(float f) const { return f == 0 ? *this : ofVec3f(x / f, y / f, z / f); }
    ofVec3f operator-() const { return {-x, -y, -z}; }
    ofVec3f& operator+=(const ofVec3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    ofVec3f& operator-=(const ofVec3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    ofVec3f& operator*=(const ofVec3f& v) { x *= v.x; y *= v.y; z *= v.z; return *this; }
    ofVec3f& operator/=(const ofVec3f& v) { *this = *this / v; return *this; }
    ofVec3f& operator+=(float f) { x += f; y += f; z += f; return *this; }
    ofVec3f& operator-=(float f) { x -= f; y -= f; z -= f; return *this; }
    ofVec3f& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    ofVec3f& operator/=(float f) { *this = *this / f; return *this; }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float squareLength() const { return lengthSquared(); }
    float distance(const ofVec3f& v) const { return (*this - v).length(); }
    float squareDistance(const ofVec3f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    // Perpendicular to both vectors by the right-hand rule: x axis crossed with y axis gives z
    // axis. Swapping the operands flips the sign, and parallel vectors give zero.
    ofVec3f getCrossed(const ofVec3f& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    ofVec3f& cross(const ofVec3f& v) { *this = getCrossed(v); return *this; }
    ofVec3f getNormalized() const {
        float l = length();
        // A zero vector has no direction and is returned as it is, so the result is not guaranteed
        // to have length 1.
        return l > 0 ? ofVec3f(x / l, y / l, z / l) : *this;
    }
    ofVec3f& normalize() { *this = getNormalized(); return *this; }
    ofVec3f getScaled(float len) const { return getNormalized() * len; }
    ofVec3f& scale(float len) { *this = getScaled(len); return *this; }
    ofVec3f getLimited(float max) const {
        float l = length();
        // Leaves shorter vectors alone; longer ones keep their direction and get length max.
        return (l > max && l > 0) ? *this * (max / l) : *this;
    }
    ofVec3f& limit(float max) { *this = getLimited(max); return *this; }
    // The unit normal of the plane spanned by both vectors; for parallel vectors there is no such
    // plane and the result is zero.
    ofVec3f getPerpendicular(const ofVec3f& v) const { return getCrossed(v).getNormalized(); }
    ofVec3f& perpendicular(const ofVec3f& v) { *this = getPerpendicular(v); return *this; }

    // Rotation by an angle in degrees around an axis through the origin (right-hand rule).
    ofVec3f getRotated(float deg, const ofVec3f& axis) const { return getRotatedRad(float(deg * DEG_TO_RAD), axis); }
    ofVec3f getRotatedRad(float rad, const ofVec3f& axis) const {
        // The formula below needs a unit axis, so callers may pass one of another length.
        ofVec3f a = axis.getNormalized();
        float c = std::cos(rad), s = std::sin(rad);
        // Rodrigues' formula: the part across the axis turns through cosine and sine, and the last
        // term restores the part along the axis. For (1, 0, 0) about z by 90 degrees, the cross
        // term alone remains and gives (0, 1, 0).
        return *this * c + a.getCrossed(*this) * s + a * (a.dot(*this) * (1 - c));
    }
    // The pivot comes before the axis; both have the same type, so swapped arguments compile
    // without complaint.
    ofVec3f getRotated(float deg, const ofVec3f& pivot, const ofVec3f& axis) const {
        return (*this - pivot).getRotated(deg, axis) + pivot;
    }
    // Successive rotations around the x, y and z axes, in degrees.
    ofVec3f getRotated(float ax, float ay, float az) const {
        // The axes stay fixed while the vector turns, so the order matters. With 90, 90, 0 the
        // vector (0, 1, 0) goes to (0, 0, 1) and then to (1, 0, 0); turning about y first would
        // end at (0, 0, 1).
        return getRotated(ax, ofVec3f(1, 0, 0)).getRotated(ay, ofVec3f(0, 1, 0)).getRotated(az, ofVec3f(0, 0, 1));
    }
    ofVec3f& rotate(float deg, const ofVec3f& axis) { *this = getRotated(deg, axis); return *this; }
    ofVec3f& rotate(float deg, const ofVec3f& pivot, const ofVec3f& axis) {
        *this = getRotated(deg, pivot, axis);
        return *this;
    }
    ofVec3f& rotate(float ax, float ay, float az) { *this = getRotated(ax, ay, az); return *this; }
    ofVec3f& rotateRad(float rad, const ofVec3f& axis) { *this = getRotatedRad(rad, axis); return *this; }

    // Unsigned angle in degrees between the two vectors.
    float angle(const ofVec3f& v) const { return float(angleRad(v) * RAD_TO_DEG); }
    float angleRad(const ofVec3f& v) const {
        float l = length() * v.length();
        // Without a direction in both vectors there is no angle, and dividing by l would fail; 0
        // is returned.
        if (l <= 0) return 0;
        float c = dot(v) / l;
        // For parallel vectors rounding can put the cosine just past 1 or -1, where acos returns
        // NaN. The result lies within 0 to pi and, unlike the two-component version, carries no
        // sign.
        c = c > 1 ? 1 : (c < -1 ? -1 : c);
        return std::acos(c);
    }
    // p is a free factor: 0 gives this vector, 1 gives v, and values outside that range run past
    // the ends.
    ofVec3f getInterpolated(const ofVec3f& v, float p) const { return *this * (1 - p) + v * p; }
    ofVec3f& interpolate(const ofVec3f& v, float p) { *this = getInterpolated(v, p); return *this; }
    ofVec3f getMiddle(const ofVec3f& v) const { return (*this + v) * 0.5f; }
    ofVec3f& middle(const ofVec3f& v) { *this = getMiddle(v); return *this; }

    static ofVec3f zero() { return {0, 0, 0}; }
    static ofVec3f one() { return {1, 1, 1}; }
};

using ofPoint = ofVec3f;

// Defined here because ofVec3f is now complete; inline lets several source files include this
// header without duplicate definitions.
inline ofVec2f::ofVec2f(const ofVec3f& v) : x(v.x), y(v.y) {}
// Lets the number stand on the left, as in 2 * v.
inline ofVec3f operator*(float f, const ofVec3f& v) { return v * f; }
inline ofVec3f operator+(float f, const ofVec3f& v) { return v + f; }
// Writes the parts separated by a comma and a blank, using the number format set on the stream.
inline std::ostream& operator<<(std::ostream& os, const ofVec3f& v) { return os << v.x << ", " << v.y << ", " << v.z; }
