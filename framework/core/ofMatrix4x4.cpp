// 4x4 matrix arithmetic for the framework's transforms, cameras and the recording renderer.
#include "ofMatrix4x4.h"

#include <cmath>
#include <cstring>

// Builds, inverts, multiplies and takes apart 4x4 transforms. The simple builders start from
// identity and overwrite the entries they need, while the projection and view builders fill all
// sixteen values and hand them to set. Rotations by angle or between two vectors go through a
// quaternion, and getRotate turns the matrix back into one after removing the scale that getScale
// measures. Points are transformed with a divide by w, four-component vectors without it. Equality
// compares bytes, with no tolerance, so 0.0 and -0.0 count as different.
bool ofMatrix4x4::operator==(const ofMatrix4x4& m) const { return std::memcmp(_mat, m._mat, sizeof(_mat)) == 0; }

void ofMatrix4x4::makeIdentityMatrix() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) _mat[r][c] = r == c ? 1.0f : 0.0f;
}

void ofMatrix4x4::makeScaleMatrix(float x, float y, float z) {
    makeIdentityMatrix();
    _mat[0][0] = x;
    _mat[1][1] = y;
    _mat[2][2] = z;
}

void ofMatrix4x4::makeTranslationMatrix(float x, float y, float z) {
    // Must come first: setTranslation writes only three entries of row 3 and leaves the rest as
    // they were.
    makeIdentityMatrix();
    setTranslation(x, y, z);
}

void ofMatrix4x4::makeRotationMatrix(float angleDeg, float x, float y, float z) {
    makeRotationMatrix(ofQuaternion(angleDeg, ofVec3f(x, y, z)));
}

// Expects a unit quaternion, since nothing here normalises it. For 90 degrees about z, z and w are
// about 0.7071, so row 0 becomes (0, 1, 0): the x axis turns onto the y axis. Any earlier
// translation is cleared.
void ofMatrix4x4::makeRotationMatrix(const ofQuaternion& q) {
    const float x = q.x(), y = q.y(), z = q.z(), w = q.w();
    makeIdentityMatrix();
    // Row-vector layout: the transpose of the usual column-vector rotation matrix.
    _mat[0][0] = 1 - 2 * (y * y + z * z);
    _mat[0][1] = 2 * (x * y + z * w);
    _mat[0][2] = 2 * (x * z - y * w);
    _mat[1][0] = 2 * (x * y - z * w);
    _mat[1][1] = 1 - 2 * (x * x + z * z);
    _mat[1][2] = 2 * (y * z + x * w);
    _mat[2][0] = 2 * (x * z + y * w);
    _mat[2][1] = 2 * (y * z - x * w);
    _mat[2][2] = 1 - 2 * (x * x + y * y);
}

void ofMatrix4x4::makeRotationMatrix(const ofVec3f& from, const ofVec3f& to) {
    ofQuaternion q;
    q.makeRotate(from, to);
    makeRotationMatrix(q);
}

// Inverts by cofactors divided by the determinant. The flat indexing works for either storage
// order, because the inverse of a transpose is the transpose of the inverse. The result is
// gathered in a local array, so mat may be this same matrix.
bool ofMatrix4x4::makeInvertOf(const ofMatrix4x4& mat) {
    const float* m = mat.getPtr();
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row, reusing the cofactors already in the first column of inv; this
    // has to happen before they are divided.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A singular matrix, or one whose determinant overflowed or is NaN, gives identity and false.
    // The zero test is exact, so a tiny determinant still counts as invertible.
    if (det == 0 || !std::isfinite(det)) {
        makeIdentityMatrix();
        return false;
    }
    for (float& v : inv) v /= det;
    set(inv);
    return true;
}

// Maps the box to -1..1 on each axis. With l = 0 and r = 100 the x scale is 0.02 and the offset
// -1, so 0 goes to -1 and 100 to 1. The view looks along -z: z = -n goes to -1 and z = -f to 1.
// Opposite planes must differ, or the divisions have a zero divisor.
void ofMatrix4x4::makeOrthoMatrix(double l, double r, double b, double t, double n, double f) {
    makeIdentityMatrix();
    _mat[0][0] = float(2.0 / (r - l));
    _mat[1][1] = float(2.0 / (t - b));
    _mat[2][2] = float(-2.0 / (f - n));
    _mat[3][0] = float(-(r + l) / (r - l));
    _mat[3][1] = float(-(t + b) / (t - b));
    _mat[3][2] = float(-(f + n) / (f - n));
}

// The -1 at the end of the third row makes the resulting w equal to -z, so dividing by w shrinks
// things with distance. At z = -n the depth becomes -n / n = -1. As with the ortho matrix,
// opposite planes must differ.
void ofMatrix4x4::makeFrustumMatrix(double l, double r, double b, double t, double n, double f) {
    const float v[16] = {float(2 * n / (r - l)), 0, 0, 0,
                         0, float(2 * n / (t - b)), 0, 0,
                         float((r + l) / (r - l)), float((t + b) / (t - b)), float(-(f + n) / (f - n)), -1,
                         0, 0, float(-2 * f * n / (f - n)), 0};
    set(v);
}

void ofMatrix4x4::makePerspectiveMatrix(double fovy, double aspect, double n, double f) {
    // fovy is the full vertical angle in degrees, hence the half. With 90 degrees, n = 1 and
    // aspect 1.5, top is 1 and right is 1.5.
    double tanHalf = std::tan(fovy * DEG_TO_RAD * 0.5);
    double top = n * tanHalf, right = top * aspect;
    makeFrustumMatrix(-right, right, -top, top, n, f);
}

// The camera axes fill the columns, with the forward direction negated because the view looks down
// -z. Row 3 holds the eye projected on those axes with opposite sign, which moves the eye to the
// origin. center must differ from eye, and up must not be parallel to the view direction, or no
// side axis exists.
void ofMatrix4x4::makeLookAtViewMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up) {
    ofVec3f fwd = (center - eye).getNormalized();
    ofVec3f side = fwd.getCrossed(up).getNormalized();
    // Needs no normalising: side and fwd are unit length and perpendicular.
    ofVec3f u = side.getCrossed(fwd);
    const float v[16] = {side.x, u.x, -fwd.x, 0, side.y, u.y, -fwd.y, 0, side.z, u.z, -fwd.z, 0,
                         -side.dot(eye), -u.dot(eye), fwd.dot(eye), 1};
    set(v);
}

void ofMatrix4x4::makeLookAtMatrix(const ofVec3f& eye, const ofVec3f& center, const ofVec3f& up) {
    // The transform of an object placed at eye and facing center (the inverse of the view matrix).
    ofMatrix4x4 view;
    view.makeLookAtViewMatrix(eye, center, up);
    // If the view is singular, makeInvertOf leaves this matrix as identity.
    makeInvertOf(view);
}

ofMatrix4x4 ofMatrix4x4::getTransposedOf(const ofMatrix4x4& m) {
    ofMatrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r._mat[i][j] = m._mat[j][i];
    return r;
}

// Row i of the left matrix times column j of the right. The sum goes to a separate result, so a
// matrix can be multiplied by itself.
ofMatrix4x4 ofMatrix4x4::operator*(const ofMatrix4x4& m) const {
    ofMatrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += _mat[i][k] * m._mat[k][j];
            r._mat[i][j] = s;
        }
    return r;
}

ofVec3f ofMatrix4x4::preMult(const ofVec3f& v) const {
    float w = v.x * _mat[0][3] + v.y * _mat[1][3] + v.z * _mat[2][3] + _mat[3][3];
    // Perspective divide. Affine matrices give w = 1 and are unaffected; for w = 0 the division is
    // skipped and the raw coordinates are returned.
    float d = w != 0 ? 1.0f / w : 1.0f;
    return {(v.x * _mat[0][0] + v.y * _mat[1][0] + v.z * _mat[2][0] + _mat[3][0]) * d,
            (v.x * _mat[0][1] + v.y * _mat[1][1] + v.z * _mat[2][1] + _mat[3][1]) * d,
            (v.x * _mat[0][2] + v.y * _mat[1][2] + v.z * _mat[2][2] + _mat[3][2]) * d};
}

// Does not divide by w, so clip coordinates come back intact. With v.w = 0 the translation row
// drops out, which suits directions.
ofVec4f ofMatrix4x4::preMult(const ofVec4f& v) const {
    ofVec4f r;
    for (int j = 0; j < 4; ++j) r[j] = v.x * _mat[0][j] + v.y * _mat[1][j] + v.z * _mat[2][j] + v.w * _mat[3][j];
    return r;
}

// Reads the matrix the other way round from preMult, taking the offset from column 3. A matrix
// from makeTranslationMatrix keeps its offset in row 3, which here only feeds w.
ofVec3f ofMatrix4x4::postMult(const ofVec3f& v) const {
    float w = _mat[3][0] * v.x + _mat[3][1] * v.y + _mat[3][2] * v.z + _mat[3][3];
    float d = w != 0 ? 1.0f / w : 1.0f;
    return {(_mat[0][0] * v.x + _mat[0][1] * v.y + _mat[0][2] * v.z + _mat[0][3]) * d,
            (_mat[1][0] * v.x + _mat[1][1] * v.y + _mat[1][2] * v.z + _mat[1][3]) * d,
            (_mat[2][0] * v.x + _mat[2][1] * v.y + _mat[2][2] * v.z + _mat[2][3]) * d};
}

ofVec4f ofMatrix4x4::postMult(const ofVec4f& v) const {
    ofVec4f r;
    for (int i = 0; i < 4; ++i) r[i] = _mat[i][0] * v.x + _mat[i][1] * v.y + _mat[i][2] * v.z + _mat[i][3] * v.w;
    return r;
}

// Measures the lengths of the first three rows, so a mirrored axis loses its sign: a scale of -2
// reads as 2.
ofVec3f ofMatrix4x4::getScale() const {
    return {ofVec3f(_mat[0][0], _mat[0][1], _mat[0][2]).length(), ofVec3f(_mat[1][0], _mat[1][1], _mat[1][2]).length(),
            ofVec3f(_mat[2][0], _mat[2][1], _mat[2][2]).length()};
}

ofQuaternion ofMatrix4x4::getRotate() const {
    ofVec3f s = getScale();
    float m[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = _mat[r][c] / (s[r] != 0 ? s[r] : 1.0f);
    // m is the transpose of the column-vector rotation matrix R: R[i][j] = m[j][i].
    float tr = m[0][0] + m[1][1] + m[2][2];
    float x, y, z, w;
    if (tr > 0) {
        // For a unit quaternion the trace is 4w² - 1, so k is 4w and the differences divided by k
        // give x, y and z. Identity has trace 3, hence k = 4 and w = 1.
        float k = std::sqrt(tr + 1.0f) * 2;
        w = 0.25f * k;
        x = (m[1][2] - m[2][1]) / k;
        y = (m[2][0] - m[0][2]) / k;
        z = (m[0][1] - m[1][0]) / k;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        // With a trace of zero or less, w may be close to 0 and a poor divisor, so the largest
        // diagonal entry picks the component to solve first. Half a turn about x has diagonal 1,
        // -1, -1: k = 4, x = 1 and w = 0.
        float k = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;
        w = (m[1][2] - m[2][1]) / k;
        x = 0.25f * k;
        y = (m[1][0] + m[0][1]) / k;
        z = (m[2][0] + m[0][2]) / k;
    } else if (m[1][1] > m[2][2]) {
        float k = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;
        w = (m[2][0] - m[0][2]) / k;
        x = (m[1][0] + m[0][1]) / k;
        y = 0.25f * k;
        z = (m[2][1] + m[1][2]) / k;
    } else {
        float k = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;
        w = (m[0][1] - m[1][0]) / k;
        x = (m[2][0] + m[0][2]) / k;
        y = (m[2][1] + m[1][2]) / k;
        z = 0.25f * k;
    }
    return {x, y, z, w};
}

// Writes one matrix row per line, with a newline after the last one too.
std::ostream& operator<<(std::ostream& os, const ofMatrix4x4& m) {
    for (int r = 0; r < 4; ++r) {
        os << m._mat[r][0] << ", " << m._mat[r][1] << ", " << m._mat[r][2] << ", " << m._mat[r][3] << "\n";
    }
    return os;
}
