// ofNode: position, orientation (a quaternion) and scale, composed into a row-vector transform
// v * S * R * T as ofMatrix4x4 uses it; parents chain by multiplying their global transform after ours.
// Drawing helpers go through the current renderer's matrix stack (ofGraphics).
#include "ofNode.h"

#include "ofGraphics.h"

// Keeps a node's placement as separate parts and rebuilds one local matrix from them after each
// change. Setters store the part, call updateMatrix and then the matching change hook, so a hook
// that reads the transform sees the new one. Global values are worked out on request by walking up
// the parents, and global setters convert into the parent's space before using the local ones.
// Movement, rotation and lookAt all end in those setters.
ofNode::ofNode() {
    updateMatrix();
}

void ofNode::setParent(ofNode& newParent, bool keepGlobalTransform) {
    // The global transform is taken before the parent changes. Multiplying by the new parent's
    // inverse then keeps the node in place: at x = 10 under an unrotated, unscaled parent at x =
    // 4, the local x becomes 6. The parent is held by plain pointer, so it must outlive this link.
    ofMatrix4x4 global = getGlobalTransformMatrix();
    parent = &newParent;
    if (keepGlobalTransform) setLocalTransform(global * newParent.getGlobalTransformMatrix().getInverse());
}

void ofNode::clearParent(bool keepGlobalTransform) {
    ofMatrix4x4 global = getGlobalTransformMatrix();
    parent = nullptr;
    if (keepGlobalTransform) setLocalTransform(global);
}

// Takes position, orientation and scale apart from a transform relative to the parent.
void ofNode::setLocalTransform(const ofMatrix4x4& local) {
    position = local.getTranslation();
    orientation = local.getRotate();
    scale = local.getScale();
    // Unlike the setters, this path calls no change hooks.
    updateMatrix();
}

void ofNode::setPosition(float x, float y, float z) {
    setPosition(ofVec3f(x, y, z));
}

void ofNode::setPosition(const ofVec3f& p) {
    position = p;
    updateMatrix();
    onPositionChanged();
}

void ofNode::setGlobalPosition(float x, float y, float z) {
    setGlobalPosition(ofVec3f(x, y, z));
}

void ofNode::setGlobalPosition(const ofVec3f& p) {
    if (parent)
        setPosition(p * parent->getGlobalTransformMatrix().getInverse());
    else
        setPosition(p);
}

ofVec3f ofNode::getGlobalPosition() const {
    return getGlobalTransformMatrix().getTranslation();
}

void ofNode::setOrientation(const ofQuaternion& q) {
    orientation = q;
    updateMatrix();
    onOrientationChanged();
}

void ofNode::setOrientation(const ofVec3f& e) {
    setOrientation(ofQuaternion(e.x, ofVec3f(1, 0, 0), e.z, ofVec3f(0, 0, 1), e.y, ofVec3f(0, 1, 0)));
}

void ofNode::setGlobalOrientation(const ofQuaternion& q) {
    // Global orientation is the local one times the parent's, so multiplying by the parent's
    // inverse leaves the local part.
    if (parent)
        setOrientation(q * parent->getGlobalOrientation().inverse());
    else
        setOrientation(q);
}

ofQuaternion ofNode::getGlobalOrientation() const {
    return parent ? orientation * parent->getGlobalOrientation() : orientation;
}

void ofNode::setScale(float s) {
    setScale(ofVec3f(s, s, s));
}
void ofNode::setScale(float x, float y, float z) {
    setScale(ofVec3f(x, y, z));
}

void ofNode::setScale(const ofVec3f& s) {
    scale = s;
    updateMatrix();
    onScaleChanged();
}

// The axes use the local orientation only, so they are in the parent's space, as position is;
// truck, boom and dolly can add them directly.
ofVec3f ofNode::getXAxis() const {
    return orientation * ofVec3f(1, 0, 0);
}
ofVec3f ofNode::getYAxis() const {
    return orientation * ofVec3f(0, 1, 0);
}
ofVec3f ofNode::getZAxis() const {
    return orientation * ofVec3f(0, 0, 1);
}

void ofNode::move(float x, float y, float z) {
    setPosition(position + ofVec3f(x, y, z));
}
void ofNode::move(const ofVec3f& offset) {
    setPosition(position + offset);
}
void ofNode::truck(float amount) {
    move(getXAxis() * amount);
}
void ofNode::boom(float amount) {
    move(getYAxis() * amount);
}
void ofNode::dolly(float amount) {
    move(getZAxis() * amount);
}

void ofNode::tilt(float degrees) {
    rotate(degrees, getXAxis());
}
void ofNode::pan(float degrees) {
    rotate(degrees, getYAxis());
}
void ofNode::roll(float degrees) {
    rotate(degrees, getZAxis());
}

void ofNode::rotate(float degrees, const ofVec3f& axis) {
    rotate(ofQuaternion(degrees, axis));
}
void ofNode::rotate(float degrees, float x, float y, float z) {
    rotate(degrees, ofVec3f(x, y, z));
}

// The existing orientation is applied first, then q about the parent-space axis.
void ofNode::rotate(const ofQuaternion& q) {
    setOrientation(orientation * q);
}

// The position orbits the point in world space, then the node turns by the same rotation and so
// keeps its view of the point. Half a turn about y around the origin takes (10, 0, 0) to (-10, 0,
// 0).
void ofNode::rotateAround(float degrees, const ofVec3f& axis, const ofVec3f& point) {
    ofQuaternion q(degrees, axis);
    setGlobalPosition(q * (getGlobalPosition() - point) + point);
    setOrientation(orientation * q);
}

void ofNode::lookAt(const ofVec3f& target, ofVec3f up) {
    if (parent) up = parent->getGlobalOrientation().inverse() * up;
    // The node looks down its negative z axis, so z points from the target back to the node. From
    // (0, 0, 5) towards the origin with y up, the axes come out as x, y and z themselves: no
    // rotation.
    ofVec3f zAxis = getGlobalPosition() - target;
    if (zAxis.length() < 1e-12f) return;
    zAxis.normalize();
    ofVec3f xAxis = up.getCrossed(zAxis);
    if (xAxis.length() < 1e-12f) return; // up parallel to the view direction: no unique answer
    xAxis.normalize();
    ofVec3f yAxis = zAxis.getCrossed(xAxis);
    // With row vectors, the rows of the matrix are the images of the x, y and z axes.
    ofMatrix4x4 m(xAxis.x, xAxis.y, xAxis.z, 0, yAxis.x, yAxis.y, yAxis.z, 0, zAxis.x, zAxis.y, zAxis.z, 0, 0,
                  0, 0, 1);
    setGlobalOrientation(m.getRotate());
}

void ofNode::lookAt(const ofNode& target, const ofVec3f& up) {
    lookAt(target.getGlobalPosition(), up);
}

// Nothing is cached across the chain, so a parent's move shows at the next call. The parents must
// not form a loop, or this recursion would not end.
ofMatrix4x4 ofNode::getGlobalTransformMatrix() const {
    return parent ? localTransform * parent->getGlobalTransformMatrix() : localTransform;
}

// The full global transform is multiplied onto the current matrix, so drawing a child inside its
// parent's transform would apply the parent twice.
void ofNode::transformGL() const {
    ofPushMatrix();
    ofMultMatrix(getGlobalTransformMatrix());
}

void ofNode::restoreTransformGL() const {
    ofPopMatrix();
}

void ofNode::draw() {
    transformGL();
    customDraw();
    restoreTransformGL();
}

// The order is scale, rotate, translate, so scale does not affect the position: with scale 2 and
// position (10, 0, 0), an unrotated node takes (1, 0, 0) to (12, 0, 0).
void ofNode::updateMatrix() {
    localTransform.makeScaleMatrix(scale);
    localTransform.rotate(orientation);
    localTransform.translate(position);
}
