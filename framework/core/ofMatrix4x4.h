// 4x4 float matrix in the row-vector convention: points transform as v * M, translation lives in
// row 3, and getPtr() yields the column-major layout OpenGL expects. (A * B) applies A, then B.
#pragma once

#include "ofQuaternion.h"
#include "ofVec3f.h"
#include "ofVec4f.h"

#include <ostream>

// Holds a transform as sixteen floats and offers three ways to work with it. The make methods
// replace the whole content, the static new and get functions return a fresh matrix, and the
// translate, rotate and scale families combine a new transform with the current one. Those
// families come down to preMult or postMult with another matrix, and the side decides whether the
// new step acts before or after what is already there. Vectors use the same two names, where
// preMult puts the vector on the left.
class ofMatrix4x4 {
public:
    // Indexed as [row][column] with rows stored one after another, which set and getPtr rely on.
    float _mat[4][4];

    ofMatrix4x4() { makeIdentityMatrix(); }
    // ptr must point to at least 16 readable floats; there is no null check.
    explicit ofMatrix4x4(const float* ptr) { set(ptr); }
    explicit ofMatrix4x4(const ofQuaternion& q) { makeRotationMatrix(q); }
    ofMatrix4x4(float a00, float a01, float a02, float a03, float a10, float a11, float a12, float a13, float a20,
                float a21, float a22, float a23, float a30, float a31, float a32, float a33) {
        const float v[16] = {a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23, a30, a31, a32, a33};
        set(v);
    }

    // Reads row by row: ptr[7] goes to row 1, column 3, and ptr[12] to ptr[14] are the
    // translation.
    void set(const float* ptr) {
        for (int i = 0; i < 16; ++i) _mat[i / 4][i % 4] = ptr[i];
    }
    // Points into the matrix itself, so writes through it change the matrix, and it is valid only
    // as long as the object lives.
    float* getPtr() { return &_mat[0][0]; }
    const float* getPtr() const { return &_mat[0][0]; }
    // Indices must be 0 to 3; they are not checked.
    float& operator()(int row, int col) { return _mat[row][col]; }
    float operator()(int row, int col) const { return _mat[row][col]; }
    bool operator==(const ofMatrix4x4& m) const;
    bool operator!=(const ofMatrix4x4& m) const { return !(*this == m); }
    // An exact comparison, so a product that is identity only up to rounding gives false.
    bool isIdentity() const { return *this == ofMatrix4x4(); }

    void makeIdentityMatrix();
    void makeScaleMatrix(float x, float y, float z);
    void makeScaleMatrix(const ofVec3f& s) { makeScaleMatrix(s.x, s.y, s.z); }
    void makeTranslationMatrix(float x, float y, float z);
    void makeTranslationMatrix(const ofVec3f& t) { makeTranslationMatrix(t.x, t.y, t.z); }
    void makeRotationMatrix(float angleDeg, float x, float y, float z);
    void makeRotationMatrix(float angleDeg, const ofVec3f& axis) { makeRotationMatrix(angleDeg, axis.x, axis.y, axis.z); }
    void makeRotationMatrix(const ofQuaternion& q);
    void makeRotationMatrix(const ofVec3f& from, const ofVec3f& to);
    // Returns false and sets identity when m cannot be inverted.
    bool makeInvertOf(const ofMatrix4x4& m);
    void makeOrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
    void makeFrustumMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
    void makePerspectiveMatrix(double fovyDeg, double aspect, double zNear, double zFar);
    void makeLookAtMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up);
    void makeLookAtViewMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up);

    static ofMatrix4x4 newIdentityMatrix() { return ofMatrix4x4(); }
    static ofMatrix4x4 newScaleMatrix(float x, float y, float z) { ofMatrix4x4 m; m.makeScaleMatrix(x, y, z); return m; }
    static ofMatrix4x4 newScaleMatrix(const ofVec3f& s) { return newScaleMatrix(s.x, s.y, s.z); }
    static ofMatrix4x4 newTranslationMatrix(float x, float y, float z) {
        ofMatrix4x4 m;
        m.makeTranslationMatrix(x, y, z);
        return m;
    }
    static ofMatrix4x4 newTranslationMatrix(const ofVec3f& t) { return newTranslationMatrix(t.x, t.y, t.z); }
    static ofMatrix4x4 newRotationMatrix(float angleDeg, float x, float y, float z) {
        ofMatrix4x4 m;
        m.makeRotationMatrix(angleDeg, x, y, z);
        return m;
    }
    static ofMatrix4x4 newRotationMatrix(float angleDeg, const ofVec3f& axis) {
        return newRotationMatrix(angleDeg, axis.x, axis.y, axis.z);
    }
    static ofMatrix4x4 newRotationMatrix(const ofQuaternion& q) { return ofMatrix4x4(q); }
    static ofMatrix4x4 newPerspectiveMatrix(double fovy, double aspect, double n, double f) {
        ofMatrix4x4 m;
        m.makePerspectiveMatrix(fovy, aspect, n, f);
        return m;
    }
    static ofMatrix4x4 newOrthoMatrix(double l, double r, double b, double t, double n, double f) {
        ofMatrix4x4 m;
        m.makeOrthoMatrix(l, r, b, t, n, f);
        return m;
    }
    static ofMatrix4x4 newLookAtMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up) {
        ofMatrix4x4 m;
        m.makeLookAtMatrix(eye, center, up);
        return m;
    }
    // The success flag is dropped here, so a singular m yields identity. Use makeInvertOf where
    // the caller has to tell the two apart.
    static ofMatrix4x4 getInverseOf(const ofMatrix4x4& m) { ofMatrix4x4 r; r.makeInvertOf(m); return r; }
    static ofMatrix4x4 getTransposedOf(const ofMatrix4x4& m);

    ofMatrix4x4 getInverse() const { return getInverseOf(*this); }
    ofMatrix4x4 getTransposed() const { return getTransposedOf(*this); }

    // Products.
    ofMatrix4x4 operator*(const ofMatrix4x4& m) const;
    // The product is complete before it is assigned, so m may be this matrix.
    ofMatrix4x4& operator*=(const ofMatrix4x4& m) { *this = *this * m; return *this; }
    // other goes on the left, so it acts on a point before the current transform; postMult makes
    // it act after.
    void preMult(const ofMatrix4x4& other) { *this = other * *this; }
    void postMult(const ofMatrix4x4& other) { *this = *this * other; }
    // Row vector times matrix: the transform of a point.
    ofVec3f preMult(const ofVec3f& v) const;
    ofVec4f preMult(const ofVec4f& v) const;
    // Matrix times column vector.
    ofVec3f postMult(const ofVec3f& v) const;
    ofVec4f postMult(const ofVec4f& v) const;
    // Matrix on the left means a column vector. To move a point with a matrix built by this class,
    // write v * M instead.
    ofVec3f operator*(const ofVec3f& v) const { return postMult(v); }
    ofVec4f operator*(const ofVec4f& v) const { return postMult(v); }

    // Composition helpers: glTranslate/glRotate/glScale act like the GL calls on a current matrix.
    void translate(float x, float y, float z) { postMult(newTranslationMatrix(x, y, z)); }
    // Acts after the current transform, in its output space. On a matrix that scales by 2,
    // translate by 10 takes x = 1 to 2 and then 12.
    void translate(const ofVec3f& v) { translate(v.x, v.y, v.z); }
    // Turns about the origin of the output space, so a translation already in the matrix is turned
    // too.
    void rotate(float angle, float x, float y, float z) { postMult(newRotationMatrix(angle, x, y, z)); }
    void rotate(const ofQuaternion& q) { postMult(ofMatrix4x4(q)); }
    void scale(float x, float y, float z) { postMult(newScaleMatrix(x, y, z)); }
    void scale(const ofVec3f& v) { scale(v.x, v.y, v.z); }
    void glTranslate(float x, float y, float z) { preMult(newTranslationMatrix(x, y, z)); }
    // Acts before the current transform, in local space. On a matrix that scales by 2, glTranslate
    // by 10 takes x = 1 to 11 and then 22.
    void glTranslate(const ofVec3f& v) { glTranslate(v.x, v.y, v.z); }
    void glRotate(float angle, float x, float y, float z) { preMult(newRotationMatrix(angle, x, y, z)); }
    void glRotate(const ofQuaternion& q) { preMult(ofMatrix4x4(q)); }
    // Scales local coordinates only, so the translation row stays as it is, whereas scale
    // multiplies it too.
    void glScale(float x, float y, float z) { preMult(newScaleMatrix(x, y, z)); }
    void glScale(const ofVec3f& v) { glScale(v.x, v.y, v.z); }

    // Replaces the offset rather than adding to it, and leaves rotation, scale and column 3 alone.
    void setTranslation(float x, float y, float z) { _mat[3][0] = x; _mat[3][1] = y; _mat[3][2] = z; }
    void setTranslation(const ofVec3f& v) { setTranslation(v.x, v.y, v.z); }
    ofVec3f getTranslation() const { return {_mat[3][0], _mat[3][1], _mat[3][2]}; }
    ofVec3f getScale() const;
    ofQuaternion getRotate() const;
    // i must be 0 to 3; row 3 is the one with the translation.
    ofVec4f getRowAsVec4f(int i) const { return {_mat[i][0], _mat[i][1], _mat[i][2], _mat[i][3]}; }
};

// Free functions, because the vector is the left operand. The ofVec3f form includes the divide by
// w, the ofVec4f form does not.
inline ofVec3f operator*(const ofVec3f& v, const ofMatrix4x4& m) { return m.preMult(v); }
inline ofVec4f operator*(const ofVec4f& v, const ofMatrix4x4& m) { return m.preMult(v); }
std::ostream& operator<<(std::ostream& os, const ofMatrix4x4& m);
