// A perspective (or orthographic) camera: an ofNode whose inverse transform is the model-view matrix.
#pragma once

#include "ofNode.h"
#include "ofRectangle.h"

class ofCamera : public ofNode {
public:
    ofCamera() = default;

    void setFov(float f) { fov = f; }
    float getFov() const { return fov; }
    // A clip plane of 0 (the default) is derived from the viewport at each use: the near plane at
    // a hundredth and the far plane at ten times the distance at which the field of view spans the
    // viewport's height.
    void setNearClip(float f) { nearClip = f; }
    void setFarClip(float f) { farClip = f; }
    float getNearClip() const { return nearClip; }
    float getFarClip() const { return farClip; }
    float getNearClip(const ofRectangle& viewport) const;
    float getFarClip(const ofRectangle& viewport) const;
    void setLensOffset(const ofVec2f& offset);
    ofVec2f getLensOffset() const;
    void setAspectRatio(float a);
    float getAspectRatio() const { return aspectRatio; }
    void setForceAspectRatio(bool force) { forceAspectRatio = force; }
    bool getForceAspectRatio() const { return forceAspectRatio; }
    void enableOrtho() { ortho = true; }
    void disableOrtho() { ortho = false; }
    bool getOrtho() const { return ortho; }

    // Places the camera as the framework's screen set-up does: looking at the viewport's centre
    // from the distance at which the field of view spans its height, y down.
    void setupPerspective(bool vFlip = true, float fov = 60, float nearDist = 0, float farDist = 0,
                          const ofVec2f& lensOffset = ofVec2f(0, 0));

    float getImagePlaneDistance(const ofRectangle& viewport) const;

    ofMatrix4x4 getProjectionMatrix() const;
    ofMatrix4x4 getProjectionMatrix(const ofRectangle& viewport) const;
    ofMatrix4x4 getModelViewMatrix() const;
    ofMatrix4x4 getModelViewProjectionMatrix() const;
    ofMatrix4x4 getModelViewProjectionMatrix(const ofRectangle& viewport) const;

    // World point to viewport pixels (origin at the viewport's top-left, y down); z is the
    // normalised device depth.
    ofVec3f worldToScreen(const ofVec3f& world) const;
    ofVec3f worldToScreen(const ofVec3f& world, const ofRectangle& viewport) const;
    ofVec3f screenToWorld(const ofVec3f& screen) const;
    ofVec3f screenToWorld(const ofVec3f& screen, const ofRectangle& viewport) const;

    // Pushes the view and loads the camera's projection and model-view for the viewport
    // (the current viewport when none is given); end pops them again.
    virtual void begin();
    virtual void begin(const ofRectangle& viewport);
    virtual void end();

private:
    float fov = 60;
    float nearClip = 0;
    float farClip = 0;
    float lensOffsetX = 0, lensOffsetY = 0;
    float aspectRatio = 4.0f / 3.0f;
    bool forceAspectRatio = false;
    bool ortho = false;
    bool vFlip = false;
    bool active = false;
};
