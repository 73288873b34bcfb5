// Fixed-function lights as nodes, and the global lighting switches.
//
// An ofLight takes the lowest free GL light slot when it is first set up or enabled (the first
// light made is light 0). Like GL, its position (or, for a directional light, its direction) is
// transformed by the model-view matrix current when it is set or when the light is enabled.
#pragma once

#include "ofColor.h"
#include "ofNode.h"

enum ofLightType { OF_LIGHT_POINT = 0, OF_LIGHT_DIRECTIONAL = 1, OF_LIGHT_SPOT = 2 };

// Lighting on or off through the current renderer; on also turns colour material (ambient and
// diffuse follow the current colour) and normal normalisation on.
void ofEnableLighting();
void ofDisableLighting();
bool ofGetLightingEnabled();
// Smooth (Gouraud) or flat shading.
void ofSetSmoothLighting(bool smooth);
// The light model's ambient colour, applied to every lit surface.
void ofSetGlobalAmbientColor(const ofColor& c);

class ofLight : public ofNode {
public:
    ofLight();
    ~ofLight() override;
    ofLight(const ofLight&) = delete;
    ofLight& operator=(const ofLight&) = delete;

    // Claims a light slot and applies every setting; enable calls it when needed.
    void setup();
    void enable();
    void disable();
    bool getIsEnabled() const { return enabled; }
    // The GL light slot (0 for GL_LIGHT0), or -1 before the light is set up.
    int getLightID() const { return slot; }

    void setPointLight();
    // Shines along the node's view direction (its negative z axis).
    void setDirectional();
    void setSpotlight(float cutoffDegrees = 45, float exponent = 0);
    bool getIsPointLight() const { return type == OF_LIGHT_POINT; }
    bool getIsDirectional() const { return type == OF_LIGHT_DIRECTIONAL; }
    bool getIsSpotlight() const { return type == OF_LIGHT_SPOT; }
    ofLightType getType() const { return type; }

    void setAmbientColor(const ofFloatColor& c);
    void setDiffuseColor(const ofFloatColor& c);
    void setSpecularColor(const ofFloatColor& c);
    ofFloatColor getAmbientColor() const { return ambient; }
    ofFloatColor getDiffuseColor() const { return diffuse; }
    ofFloatColor getSpecularColor() const { return specular; }
    void setAttenuation(float constant = 1, float linear = 0, float quadratic = 0);

protected:
    void onPositionChanged() override { applyPosition(); }
    void onOrientationChanged() override { applyPosition(); }

private:
    void applyPosition() const;
    void applyColors() const;
    void applyShape() const;

    int slot = -1;
    bool enabled = false;
    ofLightType type = OF_LIGHT_POINT;
    ofFloatColor ambient{0, 0, 0, 1};
    ofFloatColor diffuse{1, 1, 1, 1};
    ofFloatColor specular{1, 1, 1, 1};
    float attenuation[3] = {1, 0, 0};
    float spotCutoff = 45, spotExponent = 0;
};
