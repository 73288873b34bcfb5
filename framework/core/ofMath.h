// Random numbers, noise and scalar helpers. One process-wide generator, seeded by ofSeedRandom.
#pragma once

#include "ofConstants.h"

#include <cstdint>
#include <string>

// [0, max) computed in double; never returns max (max may be negative: then (max, 0]).
float ofRandom(float max);
// [min(a,b), max(a,b)) computed in double.
float ofRandom(float a, float b);
float ofRandomf();  // [-1, 1)
float ofRandomuf(); // [0, 1)
float ofRandomWidth();
float ofRandomHeight();
void ofSeedRandom();
void ofSeedRandom(int seed);
// The generator's whole state as text, and putting it back: draws made in between then leave the
// sequence everyone else sees where it was.
std::string ofGetRandomState();
void ofSetRandomState(const std::string& state);

// Deterministic Perlin-style gradient noise: ofNoise in [0, 1], ofSignedNoise in [-1, 1].
float ofNoise(float x);
float ofNoise(float x, float y);
float ofNoise(float x, float y, float z);
float ofNoise(float x, float y, float z, float w);
float ofSignedNoise(float x);
float ofSignedNoise(float x, float y);
float ofSignedNoise(float x, float y, float z);
float ofSignedNoise(float x, float y, float z, float w);

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax,
            bool clamp = false);
float ofClamp(float value, float min, float max);
float ofNormalize(float value, float min, float max);
float ofLerp(float start, float stop, float amt);
float ofDist(float x1, float y1, float x2, float y2);
float ofDist(float x1, float y1, float z1, float x2, float y2, float z2);
float ofDistSquared(float x1, float y1, float x2, float y2);
float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2);
int ofNextPow2(int a);
int ofSign(float n);
bool ofInRange(float t, float min, float max);
float ofWrap(float value, float from, float to);
float ofWrapRadians(float angle, float from = -PI, float to = PI);
float ofWrapDegrees(float angle, float from = -180, float to = 180);
float ofRadToDeg(float radians);
float ofDegToRad(float degrees);
float ofLerpDegrees(float currentAngle, float targetAngle, float pct);
float ofAngleDifferenceDegrees(float currentAngle, float targetAngle);
