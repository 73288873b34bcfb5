// Thin wrappers over fixed-function fog, routed through the current renderer so that every backend
// (the recording one included) sees them. The settings are kept between calls, so each setter
// changes one field; ofFogMode and ofFogSettings come with the renderer interface.
#pragma once

#include "ofBaseRenderer.h"

void ofEnableFog();
void ofDisableFog();
void ofSetFogMode(ofFogMode mode);
void ofSetFogStart(float start);
void ofSetFogEnd(float end);
void ofSetFogDensity(float density);
void ofSetFogColor(const ofFloatColor& color);
void ofSetFogColor(float r, float g, float b, float a = 1.0f); // 0..1
void ofSetFog(const ofFogSettings& settings);
const ofFogSettings& ofGetFog();
