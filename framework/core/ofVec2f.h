// Two-component float vector.
#pragma once

#include "ofConstants.h"

#include <cmath>
#include <ostream>

// Provides arithmetic, comparison and plane geometry on a pair of floats. Methods starting with
// get return a new vector, while their short-named partners store that result in this object and
// return it for chaining. Division by zero leaves the value unchanged, and a vector of zero length
// passes through normalising untouched, so neither produces infinities. The three-component type
// is declared ahead because the two types convert into each other.
class ofVec3f;

class ofVec2f {
public:
    // x and y must stay adjacent and in this order, since getPtr and the index operators step from
    // x to y. Indexes are not checked; 0 and 1 are valid.
    float x = 0, y = 0;
    static const int DIM = 2;

    ofVec2f() = default;
    // Explicit, so a lone float is not silently turned into a vector.
    explicit ofVec2f(float s) : x(s), y(s) {}
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}
    // Drops z. The body has to wait until ofVec3f is a complete type.
    ofVec2f(const ofVec3f& v);

    void set(float x_, float y_) { x = x_; y = y_; }
    void set(const ofVec2f& v) { *this = v; }
    float* getPtr() { return &x; }
    const float* getPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    bool operator==(const ofVec2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const ofVec2f& v) const { return !(*this == v); }
    // Compares each axis on its own with a strict limit, so a tolerance of 0 matches nothing, not
    // even equal vectors.
    bool match(const ofVec2f& v, float tol = 0.0001f) const {
        return std::fabs(x - v.x) < tol && std::fabs(y - v.y) < tol;
    }

    ofVec2f operator+(const ofVec2f& v) const { return {x + v.x, y + v.y}; }
    ofVec2f operator-(const ofVec2f& v) const { return {x - v.x, y - v.y}; }
    ofVec2f operator*(const ofVec2f& v) const { return {x * v.x, y * v.y}; }
    // Each axis is guarded separately: (6, 5) / (2, 0) gives (3, 5).
    ofVec2f operator/(const ofVec2f& v) const { return {v.x != 0 ? x / v.x : x, v.y != 0 ? y / v.y : y}; }
    ofVec2f operator+(float f) const { return {x + f, y + f}; }
    ofVec2f operator-(float f) const { return {x - f, y - f}; }
    ofVec2f operator*(float f) const { return {x * f, y * f}; }
    ofVec2f operator/(float f) const { return f == 0 ? *this : ofVec2f(x / f, y / f); }
    ofVec2f operator-() const { return {-x, -y}; }
    ofVec2f& operator+=(const ofVec2f& v) { x += v.x; y += v.y; return *this; }
    ofVec2f& operator-=(const ofVec2f& v) { x -= v.x; y -= v.y; return *this; }
    ofVec2f& operator*=(const ofVec2f& v) { x *= v.x; y *= v.y; return *this; }
    // Goes through operator/ to keep its handling of zero divisors.
    ofVec2f& operator/=(const ofVec2f& v) { *this = *this / v; return *this; }
    ofVec2f& operator+=(float f) { x += f; y += f; return *this; }
    ofVec2f& operator-=(float f) { x -= f; y -= f; return *this; }
    ofVec2f& operator*=(float f) { x *= f; y *= f; return *this; }
    ofVec2f& operator/=(float f) { *this = *this / f; return *this; }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; enough for comparing lengths with each other.
    float lengthSquared() const { return x * x + y * y; }
    float squareLength() const { return lengthSquared(); }
    float distance(const ofVec2f& v) const { return (*this - v).length(); }
    float squareDistance(const ofVec2f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec2f& v) const { return x * v.x + y * v.y; }
    ofVec2f getNormalized() const {
        float l = length();
        return l > 0 ? ofVec2f(x / l, y / l) : *this;
    }
    ofVec2f& normalize() { *this = getNormalized(); return *this; }
    // Sets the length whatever it was before, while getLimited only ever shortens. A zero vector
    // stays zero.
    ofVec2f getScaled(float len) const { return getNormalized() * len; }
    ofVec2f& scale(float len) { *this = getScaled(len); return *this; }
    ofVec2f getLimited(float max) const {
        float l = length();
        // (3, 4) limited to 2.5 has length 5, so it is scaled by 0.5 to (1.5, 2).
        return (l > max && l > 0) ? *this * (max / l) : *this;
    }
    ofVec2f& limit(float max) { *this = getLimited(max); return *this; }
    ofVec2f getPerpendicular() const {
        float l = length();
        // A unit vector a quarter turn from x towards y: (3, 4) gives (-0.8, 0.6).
        return l > 0 ? ofVec2f(-y / l, x / l) : *this;
    }
    ofVec2f getRotated(float deg) const { return getRotatedRad(float(deg * DEG_TO_RAD)); }
    ofVec2f getRotatedRad(float rad) const {
        float c = std::cos(rad), s = std::sin(rad);
        // Positive angles turn from the x axis towards the y axis: (1, 0) by 90 degrees gives (0,
        // 1), up to rounding.
        return {x * c - y * s, x * s + y * c};
    }
    // Moves the pivot to the origin, turns, then moves back. (2, 1) about (1, 1) by 90 degrees
    // gives (1, 2).
    ofVec2f getRotated(float deg, const ofVec2f& pivot) const { return (*this - pivot).getRotated(deg) + pivot; }
    ofVec2f& rotate(float deg) { *this = getRotated(deg); return *this; }
    ofVec2f& rotate(float deg, const ofVec2f& pivot) { *this = getRotated(deg, pivot); return *this; }
    ofVec2f& rotateRad(float rad) { *this = getRotatedRad(rad); return *this; }
    // Signed angle in degrees from this vector to v.
    float angle(const ofVec2f& v) const { return float(std::atan2(x * v.y - y * v.x, x * v.x + y * v.y) * RAD_TO_DEG); }
    // atan2 of cross and dot product needs no normalising and keeps the sign: positive from x
    // towards y, within -pi to pi.
    float angleRad(const ofVec2f& v) const { return std::atan2(x * v.y - y * v.x, x * v.x + y * v.y); }
    // p is not clamped; values outside 0 to 1 extrapolate beyond the two ends. From (0, 0) to (8,
    // 4), p = 0.25 gives (2, 1).
    ofVec2f getInterpolated(const ofVec2f& v, float p) const { return *this * (1 - p) + v * p; }
    ofVec2f& interpolate(const ofVec2f& v, float p) { *this = getInterpolated(v, p); return *this; }
    ofVec2f getMiddle(const ofVec2f& v) const { return (*this + v) * 0.5f; }
    ofVec2f& middle(const ofVec2f& v) { *this = getMiddle(v); return *this; }

    static ofVec2f zero() { return {0, 0}; }
    static ofVec2f one() { return {1, 1}; }
};

inline ofVec2f operator*(float f, const ofVec2f& v) { return v * f; }
inline ofVec2f operator+(float f, const ofVec2f& v) { return v + f; }
inline std::ostream& operator<<(std::ostream& os, const ofVec2f& v) { return os << v.x << ", " << v.y; }
