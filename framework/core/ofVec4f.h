// Four-component float vector.
#pragma once

#include "ofVec3f.h"

// Plain value type of four floats: arithmetic operators build new vectors, compound ones change
// this one and return it, and length() is the square root of the vector's dot product with itself.
class ofVec4f {
public:
    // Declaration order matters: getPtr() and operator[] count on from x, so index 2 is z and a
    // valid index is 0 to 3.
    float x = 0, y = 0, z = 0, w = 0;
    static const int DIM = 4;

    ofVec4f() = default;
    explicit ofVec4f(float s) : x(s), y(s), z(s), w(s) {}
    ofVec4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    ofVec4f(const ofVec3f& v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}

    void set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
    float* getPtr() { return &x; }
    const float* getPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    bool operator==(const ofVec4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const ofVec4f& v) const { return !(*this == v); }
    ofVec4f operator+(const ofVec4f& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    ofVec4f operator-(const ofVec4f& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    ofVec4f operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    // Dividing by zero returns the vector unchanged: (2, 4, 6, 8) / 0 stays (2, 4, 6, 8).
    ofVec4f operator/(float f) const { return f == 0 ? *this : ofVec4f(x / f, y / f, z / f, w / f); }
    ofVec4f& operator+=(const ofVec4f& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    ofVec4f& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
    float dot(const ofVec4f& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    float length() const { return std::sqrt(dot(*this)); }
};

// Defined here because it reads members of ofVec4f, which must be complete first; w is dropped.
inline ofVec3f::ofVec3f(const ofVec4f& v) : x(v.x), y(v.y), z(v.z) {}
