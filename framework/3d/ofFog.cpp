// Fog settings kept once for the process and handed whole to the current renderer at every change.
#include "ofFog.h"

#include "ofGraphics.h"

namespace {
// Holds the fog parameters that every setter edits and then passes on through apply. Enabling and
// disabling go straight to the renderer and are not recorded here.
ofFogSettings fog;

// Without a renderer the change is only stored; it goes out with the next setter call that finds
// one.
void apply() {
    if (auto& r = ofGetCurrentRenderer()) r->setFog(fog);
}
} // namespace

void ofEnableFog() {
    if (auto& r = ofGetCurrentRenderer()) r->enableFog(true);
}

void ofDisableFog() {
    if (auto& r = ofGetCurrentRenderer()) r->enableFog(false);
}

void ofSetFogMode(ofFogMode mode) {
    fog.mode = mode;
    apply();
}

void ofSetFogStart(float start) {
    fog.start = start;
    apply();
}

void ofSetFogEnd(float end) {
    fog.end = end;
    apply();
}

void ofSetFogDensity(float density) {
    fog.density = density;
    apply();
}

void ofSetFogColor(const ofFloatColor& color) {
    fog.color = color;
    apply();
}

void ofSetFogColor(float r, float g, float b, float a) {
    ofSetFogColor(ofFloatColor(r, g, b, a));
}

void ofSetFog(const ofFogSettings& settings) {
    fog = settings;
    apply();
}

const ofFogSettings& ofGetFog() {
    return fog;
}
