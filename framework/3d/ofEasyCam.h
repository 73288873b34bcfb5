// The framework's easy camera without mouse control: a fixed ofCamera that orbits nothing by
// itself. It starts at the origin looking down the negative z axis; setTarget and setDistance
// place it explicitly.
#pragma once

#include "ofCamera.h"

class ofEasyCam : public ofCamera {
public:
    ofEasyCam() = default;

    void setTarget(const ofVec3f& target);
    void setTarget(ofNode& target) { setTarget(target.getGlobalPosition()); }
    const ofVec3f& getTarget() const { return target; }

    // Moves the camera to the given distance from the target along its current view axis,
    // looking at the target.
    void setDistance(float distance);
    float getDistance() const { return (getGlobalPosition() - target).length(); }

    // Mouse control is never on; these exist for callers written against the full camera.
    void enableMouseInput() {}
    void disableMouseInput() {}
    bool getMouseInputEnabled() const { return false; }
    void reset();

private:
    ofVec3f target;
};
