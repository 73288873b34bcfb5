// Audio results and automatic modes. Leans on BeatDetector for the raw detections, on Global for the
// published values and the mode switches, on Global::setKey for the preset-mod and next-preset
// commands, and on the framework's clock (ofGetElapsedTimeMillis / ofGetElapsedTimef) for all time.
#include "SoundFull.h"

#include "Global.h"
#include "ofConstants.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {
// The timers read the tempo floored here, so a low or not yet settled estimate cannot fire them every frame.
constexpr int kTimerTempoFloor = 30;
} // namespace

SoundFull::SoundFull() {}

void SoundFull::audio(float* input, int frames, int channels) {
    beatDetector.audioReceived(input, frames, channels);
}

void SoundFull::update() {
    updateBeat();
    updateAuto();
}

// Adds a counted kick to the history and refreshes the tempo from the median interval between the
// stored kicks. Entries not yet filled take no part, so the estimate holds its start value until two
// kicks are stored.
void SoundFull::countKick(int ms) {
    int intervals[kKickTimes - 1];
    int n = 0;
    for (int i = kKickTimes - kickTimesStored; i < kKickTimes - 1; ++i) {
        const int interval = kickTimes[i + 1] - kickTimes[i];
        if (interval > 0) intervals[n++] = interval;
    }
    std::copy(kickTimes + 1, kickTimes + kKickTimes, kickTimes);
    kickTimes[kKickTimes - 1] = ms;
    kickTimesStored = std::min(kickTimesStored + 1, kKickTimes);

    if (n == 0) return;
    std::sort(intervals, intervals + n);
    const int m = intervals[n / 2];
    const float e = 1000.0f / (static_cast<float>(m) - 0.5f) * 60.0f;
    const int c = static_cast<int>((e + bpmSmooth) * 0.5f * 100.0f);
    const int v = c < 0 ? 0 : c / 100;
    bpmSmooth = (bpmSmooth + static_cast<float>(v)) * 0.5f;
}

void SoundFull::updateBeat() {
    const int ms = static_cast<int>(ofGetElapsedTimeMillis());
    beatDetector.update(ms);
    const bool kickNow = beatDetector.isKick();
    if (kickNow && !refractory) {
        countKick(ms);
        refractoryCount = 0;
        kickEnvelope = 100;
        refractory = true;
    } else if (kickNow) {
        refractoryCount = 11;
    } else {
        refractoryCount -= 1;
        if (refractoryCount <= 0) refractory = false;
        kickEnvelope = static_cast<int>(kickEnvelope * 0.8f);
    }
    bpm = static_cast<int>(bpmSmooth);

    if (!gl) return;
    gl->magnitude = beatDetector.getMagnitude();
    const int intervals[3] = {beatDetector.kickInterval, beatDetector.snareInterval,
                              beatDetector.hihatInterval};
    const float envelopes[3] = {beatDetector.kick, beatDetector.snare, beatDetector.hihat};
    for (int band = 0; band < 3; ++band) {
        gl->beatInterval[band] = static_cast<int>(intervals[band] * gl->eqGain[band]);
        gl->beatEnvelope[band] = envelopes[band];
        gl->eq[band] = beatDetector.getEq(band) * gl->eqGain[band];
    }
    gl->banger = kickEnvelope;
}

void SoundFull::quietFrame() {
    if (averageLevel / 3.0f > gl->magnitude) {
        if (gl->breakAuto) gl->breaker = true;
        kickCount = 0;
        phase += 1;
    }
}

void SoundFull::nextColorBank() {
    int bank = gl->colorBank + 1;
    if (bank > 7 || bank < 0) bank = 0;
    gl->setColorBank(bank);
}

// par1 = sin(a t) x amplitude, par2 = cos(b t) x amplitude, truncated, t read fresh from the clock.
void SoundFull::driveParams(float amplitude, float a, float b) {
    gl->setPar1(std::sin(ofGetElapsedTimef() * a) * amplitude);
    gl->setPar2(std::cos(ofGetElapsedTimef() * b) * amplitude);
}

// The shift timer: once `period` seconds have passed since it last fired, steps the preset mod (shift
// mode) and, in phase 3, drives the parameters.
void SoundFull::shiftTimer(float now, double period, float amplitude, float a, float b) {
    if (now <= period + shiftTime) return;
    if (gl->shiftAuto) gl->setKey(OF_KEY_UP, Global::KeySource::command);
    shiftTime = now;
    if (phase == 3 && gl->paramAuto) driveParams(amplitude, a, b);
}

// Enough colour points move to the next bank (colour mode); the points are spent either way.
void SoundFull::spendColorPoints(int needed) {
    if (colorCount < needed) return;
    if (gl->colorAuto) nextColorBank();
    colorCount = 0;
}

void SoundFull::updateAuto() {
    if (!gl) return;
    const float now = ofGetElapsedTimef();
    const float magnitude = gl->magnitude;
    const bool anyOn = gl->shiftAuto || gl->breakAuto || gl->paramAuto || gl->presetAuto || gl->colorAuto;

    if (!anyOn) {
        kickCount = 0;
        shiftTime = slowTime = now + 4.0f;
        averageLevel = magnitude * 1.8f;
    } else {
        averageLevel = (averageLevel * 119.0f + magnitude) / 120.0f;
        quietFrame();
        if (magnitude > averageLevel * 1.9f) {
            std::cout << "big hit" << std::endl;
            averageLevel = magnitude * 2.2f;
            if (gl->presetAuto) gl->setKey(OF_KEY_RIGHT, Global::KeySource::command);
            colorCount += 2;
            shiftTime = slowTime = ofGetElapsedTimef() + 2.0f;
            phase += 1;
        }

        const double beatsPerSecond = std::max(bpm, kTimerTempoFloor) / 60.0;
        const bool kickFrame = gl->banger == 100;
        if (gl->autoSlow) {
            shiftTimer(now, beatsPerSecond * 8, 50.0f, 0.05f, 0.02f);
            if (kickFrame) {
                if (now > beatsPerSecond * 64 + slowTime) {
                    if (gl->shiftAuto) gl->setKey(OF_KEY_UP, Global::KeySource::command);
                    slowTime = now;
                    phase += 1;
                }
                kickCount += 1;
                if (gl->breakAuto) gl->breaker = kickCount >= 25;
                // 32 or more: a count carried over from the fast scheme restarts as well.
                if (kickCount >= 32) kickCount = 0;
                if (phase == 1 && gl->paramAuto) driveParams(50.0f, 0.25f, 0.1f);
            }
            if (phase == 2 && gl->paramAuto) driveParams(50.0f, 0.1f, 0.04f);
            spendColorPoints(7);
        } else {
            quietFrame();
            shiftTimer(now, beatsPerSecond * 4, 100.0f, 0.1f, 0.04f);
            if (kickFrame) {
                if (now > beatsPerSecond * 64 + slowTime) {
                    if (gl->presetAuto) gl->setKey(OF_KEY_RIGHT, Global::KeySource::command);
                    colorCount += 1;
                    slowTime = now;
                    phase += 1;
                }
                kickCount += 1;
                if (kickCount >= 13) {
                    if (gl->breakAuto) gl->breaker = true;
                    // 16 or more: a count carried over from the slow scheme (up to 31) restarts as well
                    // instead of holding the break on for good.
                    if (kickCount >= 16) {
                        if (gl->breakAuto) gl->breaker = false;
                        kickCount = 0;
                    }
                }
                if (phase == 1 && gl->paramAuto) driveParams(100.0f, 0.5f, 0.2f);
            }
            if (phase == 2 && gl->paramAuto) driveParams(100.0f, 0.1f, 0.04f);
            spendColorPoints(4);
        }
    }
    if (phase >= 4) phase = 1;
}
