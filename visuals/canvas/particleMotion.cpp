// The motion rules the particle types share: drift with wind, centre attraction and repulsion,
// noise flow, the margin wrap and the burst area. Leans on the framework's signed noise, elapsed time
// and window size (read at the moment of use).
#include "particleMotion.h"

#include "ofAppRunner.h"
#include "ofUtils.h"

#include <cmath>

namespace particleMotion {

ofVec3f wind(int mode) {
    static const float dx[8] = {0, -0.18f, -0.28f, -0.18f, 0, 0.18f, 0.28f, 0.18f};
    static const float dy[8] = {0.28f, 0.18f, 0, -0.18f, -0.28f, -0.18f, 0, 0.18f};
    const int row = mode >= 1 && mode <= 8 ? mode - 1 : 0;
    return ofVec3f(dx[row], dy[row], 0);
}

void drift(const ofVec3f& position, ofVec3f& velocity, ofVec3f& force, float noiseSeed, float damping,
           float speed, int mode) {
    const float t = ofGetElapsedTimef();
    const ofVec3f w = wind(mode);
    force.x = ofSignedNoise(noiseSeed, position.y * 0.04f) * 0.06f + w.x * speed;
    force.y = ofSignedNoise(noiseSeed, position.x * 0.006f, t * 0.2f) * 0.09f + w.y * speed;
    velocity = velocity * damping + force * 0.4f * (speed + 0.1f);
}

void wrapWithMargin(ofVec3f& position, const ofVec3f& velocity) {
    const float W = float(ofGetWidth()), H = float(ofGetHeight());
    if (position.y + velocity.y > H + 100)
        position.y -= H + 200;
    else if (position.y + velocity.y < -100)
        position.y += H + 200;
    if (position.x + velocity.x > W + 100)
        position.x -= W + 200;
    else if (position.x + velocity.x < -100)
        position.x += W + 200;
}

void attract(ofVec3f& position, ofVec3f& velocity, ofVec3f& force, float noiseSeed, float damping, float a) {
    const int W = ofGetWidth(), H = ofGetHeight();
    const float t = ofGetElapsedTimef();
    const float x = position.x, y = position.y;
    ofVec3f d(float(W / 2) - x, float(H / 2) - y, 0);
    const float L = d.length();
    if (L > 0) d /= L;
    if (a >= 0) {
        force.x = ofSignedNoise(noiseSeed, y * 0.04f) * 0.6f +
                  ofSignedNoise(x * 0.003f, y * 0.006f, t * 0.6f) * 0.25f;
        const float vx = velocity.x * damping + force.x * 0.4f;
        const float vy = velocity.y * damping + ofSignedNoise(noiseSeed, x * 0.006f, t * 0.2f) * 0.09f * 0.4f;
        force = d;
        velocity = ofVec3f(vx, vy, 0) * damping + d * a;
    } else {
        force = d;
        velocity *= damping;
        if (L < float(W / 2)) {
            velocity += d * a;
        } else {
            force.x = ofSignedNoise(noiseSeed, y * 0.01f, t * 0.2f);
            force.y = ofSignedNoise(noiseSeed, x * 0.01f, t * 0.2f);
            velocity += force * a;
        }
    }
    position += velocity;
    wrapWithMargin(position, velocity);
}

void flow(ofVec3f& position, ofVec3f& velocity, ofVec3f& force, float noiseSeed, float damping, float k) {
    const float t = ofGetElapsedTimef();
    const float x = position.x, y = position.y;
    force.x =
        ofSignedNoise(noiseSeed, y * 0.04f) * 0.6f + ofSignedNoise(x * 0.003f, y * 0.006f, t * 0.6f) * 0.25f;
    force.y = ofSignedNoise(noiseSeed, x * 0.006f, t * 0.2f) * 0.09f;
    velocity = force * k + velocity * damping;
    position += velocity;
    wrapWithMargin(position, velocity);
}

bool leftBurstArea(const ofVec3f& p) {
    const float W = float(ofGetWidth()), H = float(ofGetHeight());
    // A particle standing still (travel factor 0) keeps growing its velocity until it overflows and
    // its position turns NaN, which no bound catches: such a particle has left the area too.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    return p.x > W + 100 || p.x < -W - 100 || p.y > H + 100 || p.y < -H - 100;
}

} // namespace particleMotion
