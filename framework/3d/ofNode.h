// A positioned, oriented and scaled node in 3D space: the base of cameras, lights and primitives.
#pragma once

#include "ofMatrix4x4.h"
#include "ofQuaternion.h"
#include "ofVec3f.h"

class ofNode {
public:
    ofNode();
    virtual ~ofNode() = default;

    void setParent(ofNode& parent, bool keepGlobalTransform = false);
    void clearParent(bool keepGlobalTransform = false);
    ofNode* getParent() const { return parent; }

    void setPosition(float x, float y, float z);
    void setPosition(const ofVec3f& p);
    void setGlobalPosition(float x, float y, float z);
    void setGlobalPosition(const ofVec3f& p);
    ofVec3f getPosition() const { return position; }
    float getX() const { return position.x; }
    float getY() const { return position.y; }
    float getZ() const { return position.z; }
    ofVec3f getGlobalPosition() const;

    void setOrientation(const ofQuaternion& q);
    // Euler angles in degrees about x, y and z.
    void setOrientation(const ofVec3f& eulerAngles);
    void setGlobalOrientation(const ofQuaternion& q);
    ofQuaternion getOrientationQuat() const { return orientation; }
    ofVec3f getOrientationEuler() const { return orientation.getEuler(); }
    ofQuaternion getGlobalOrientation() const;

    void setScale(float s);
    void setScale(float x, float y, float z);
    void setScale(const ofVec3f& s);
    ofVec3f getScale() const { return scale; }

    // Unit axes of the node in its parent's space.
    ofVec3f getXAxis() const;
    ofVec3f getYAxis() const;
    ofVec3f getZAxis() const;
    ofVec3f getSideDir() const { return getXAxis(); }
    ofVec3f getLookAtDir() const { return -getZAxis(); }
    ofVec3f getUpDir() const { return getYAxis(); }

    void move(float x, float y, float z);
    void move(const ofVec3f& offset);
    void truck(float amount); // along the x axis
    void boom(float amount);  // along the y axis
    void dolly(float amount); // along the z axis

    // Rotations about the node's own axes, in degrees.
    void tilt(float degrees);
    void pan(float degrees);
    void roll(float degrees);
    // Rotation about an axis given in the parent's space.
    void rotate(float degrees, const ofVec3f& axis);
    void rotate(float degrees, float x, float y, float z);
    void rotate(const ofQuaternion& q);
    // Rotation of the position about a point, orientation included.
    void rotateAround(float degrees, const ofVec3f& axis, const ofVec3f& point);

    // Turns the node so that its negative z axis points at the target.
    void lookAt(const ofVec3f& target, ofVec3f up = ofVec3f(0, 1, 0));
    void lookAt(const ofNode& target, const ofVec3f& up = ofVec3f(0, 1, 0));

    const ofMatrix4x4& getLocalTransformMatrix() const { return localTransform; }
    ofMatrix4x4 getGlobalTransformMatrix() const;

    // Multiplies the current matrix by the node's global transform (pushed first), and undoes it.
    void transformGL() const;
    void restoreTransformGL() const;

    // Draws the node in its own frame; subclasses fill customDraw.
    void draw();

protected:
    virtual void customDraw() {}
    virtual void onPositionChanged() {}
    virtual void onOrientationChanged() {}
    virtual void onScaleChanged() {}

private:
    void updateMatrix();
    void setLocalTransform(const ofMatrix4x4& local);

    ofNode* parent = nullptr;
    ofVec3f position;
    ofQuaternion orientation;
    ofVec3f scale{1, 1, 1};
    ofMatrix4x4 localTransform;
};
