// ofEasyCam: a camera placed only by its owner (no mouse or event input), with a target point
// and a distance along the view axis.
#include "ofEasyCam.h"

void ofEasyCam::setTarget(const ofVec3f& t) {
    target = t;
    if (getGlobalPosition() != target) lookAt(target, getUpDir());
}

void ofEasyCam::setDistance(float distance) {
    setGlobalPosition(target + getZAxis() * distance);
    if (distance != 0) lookAt(target, getUpDir());
}

void ofEasyCam::reset() {
    target.set(0, 0, 0);
    setOrientation(ofQuaternion());
    setPosition(0, 0, 0);
}
