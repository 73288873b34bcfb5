// ofCamera: projection from the field of view, aspect and clip planes (derived from the viewport when
// unset), model-view as the inverse of the node's global transform, loaded through the current
// renderer's matrix stack between ofPushView and ofPopView (ofGraphics).
#include "ofCamera.h"

#include "ofGraphics.h"

#include <cmath>

// Turns the field of view, clip planes and node transform into the matrices that drawing and point
// conversion share. The distance computed here, at which the field of view spans the viewport's
// height, is the base for the default clip planes: a height of 600 at 60 degrees gives about
// 519.6, hence near 5.2 and far 5196. The begin calls load the matrices into the renderer, while
// worldToScreen and screenToWorld use their product and its inverse.
float ofCamera::getImagePlaneDistance(const ofRectangle& viewport) const {
    return viewport.height / (2.0f * std::tan(float(PI) * fov / 360.0f));
}

float ofCamera::getNearClip(const ofRectangle& viewport) const {
    return nearClip != 0 ? nearClip : getImagePlaneDistance(viewport) / 100.0f;
}

float ofCamera::getFarClip(const ofRectangle& viewport) const {
    return farClip != 0 ? farClip : getImagePlaneDistance(viewport) * 10.0f;
}

void ofCamera::setLensOffset(const ofVec2f& offset) {
    lensOffsetX = offset.x;
    lensOffsetY = offset.y;
}

ofVec2f ofCamera::getLensOffset() const {
    return ofVec2f(lensOffsetX, lensOffsetY);
}

void ofCamera::setAspectRatio(float a) {
    aspectRatio = a;
    forceAspectRatio = true;
}

void ofCamera::setupPerspective(bool flip, float fovDeg, float nearDist, float farDist,
                                const ofVec2f& lensOffset) {
    ofRectangle viewport = ofGetCurrentViewport();
    float eyeX = viewport.width / 2;
    float eyeY = viewport.height / 2;
    float dist = eyeY / std::tan(float(PI) * fovDeg / 360.0f);
    setFov(fovDeg);
    setNearClip(nearDist);
    setFarClip(farDist);
    setLensOffset(lensOffset);
    setForceAspectRatio(false);
    // lookAt measures its direction from the node's current position, so the position has to be
    // set first.
    setPosition(eyeX, eyeY, dist);
    lookAt(ofVec3f(eyeX, eyeY, 0), ofVec3f(0, 1, 0));
    vFlip = flip;
}

ofMatrix4x4 ofCamera::getProjectionMatrix() const {
    return getProjectionMatrix(ofGetCurrentViewport());
}

ofMatrix4x4 ofCamera::getProjectionMatrix(const ofRectangle& viewport) const {
    ofMatrix4x4 m;
    float n = getNearClip(viewport), f = getFarClip(viewport);
    if (ortho) {
        // The volume starts at 0 instead of being centred, so before any lens offset the camera's
        // own axis lands on the viewport's corner, not its middle.
        m.makeOrthoMatrix(0, viewport.width, 0, viewport.height, n, f);
    } else {
        float aspect = forceAspectRatio ? aspectRatio : viewport.width / viewport.height;
        m.makePerspectiveMatrix(fov, aspect, n, f);
    }
    // Coming after the projection, the shift is multiplied by w and stays constant on screen at
    // every depth: an x offset of 1 moves the picture left by half the viewport's width. The flip
    // follows, so it mirrors the y shift too.
    m.translate(-lensOffsetX, -lensOffsetY, 0);
    if (vFlip) m.scale(1, -1, 1);
    return m;
}

ofMatrix4x4 ofCamera::getModelViewMatrix() const {
    return getGlobalTransformMatrix().getInverse();
}

ofMatrix4x4 ofCamera::getModelViewProjectionMatrix() const {
    return getModelViewProjectionMatrix(ofGetCurrentViewport());
}

ofMatrix4x4 ofCamera::getModelViewProjectionMatrix(const ofRectangle& viewport) const {
    return getModelViewMatrix() * getProjectionMatrix(viewport);
}

ofVec3f ofCamera::worldToScreen(const ofVec3f& world) const {
    return worldToScreen(world, ofGetCurrentViewport());
}

ofVec3f ofCamera::worldToScreen(const ofVec3f& world, const ofRectangle& viewport) const {
    ofVec4f clip = ofVec4f(world.x, world.y, world.z, 1) * getModelViewProjectionMatrix(viewport);
    // A w of 0 has no finite screen position; 1 stands in to avoid the division by zero.
    float w = clip.w != 0 ? clip.w : 1.0f;
    return ofVec3f((clip.x / w + 1.0f) / 2.0f * viewport.width + viewport.x,
                   (1.0f - clip.y / w) / 2.0f * viewport.height + viewport.y, clip.z / w);
}

ofVec3f ofCamera::screenToWorld(const ofVec3f& screen) const {
    return screenToWorld(screen, ofGetCurrentViewport());
}

ofVec3f ofCamera::screenToWorld(const ofVec3f& screen, const ofRectangle& viewport) const {
    // Reverses the mapping of worldToScreen, so z must be a device depth and not a distance. In an
    // 800 wide viewport at x = 0, pixel 600 becomes 0.5.
    ofVec4f ndc((screen.x - viewport.x) / viewport.width * 2.0f - 1.0f,
                1.0f - (screen.y - viewport.y) / viewport.height * 2.0f, screen.z, 1);
    ofVec4f world = ndc * getModelViewProjectionMatrix(viewport).getInverse();
    float w = world.w != 0 ? world.w : 1.0f;
    return ofVec3f(world.x / w, world.y / w, world.z / w);
}

void ofCamera::begin() {
    begin(ofGetCurrentViewport());
}

void ofCamera::begin(const ofRectangle& viewport) {
    // A second begin before end reloads the matrices without another push, so the single pop in
    // end still balances.
    if (!active) ofPushView();
    active = true;
    ofViewport(viewport);
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofLoadMatrix(getProjectionMatrix(viewport));
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    ofLoadMatrix(getModelViewMatrix());
}

void ofCamera::end() {
    if (!active) return;
    ofPopView();
    active = false;
}
