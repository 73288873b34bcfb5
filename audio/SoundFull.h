// The audio analysis: the beat detector's results published into Global once per output frame (the
// sound step the programs run before the output's own update), a kick envelope with a hold time, a
// tempo estimate, and the five automatic modes (preset mod, next preset, break, par1/par2 drive,
// colour bank) in a slow and a fast scheme.
#pragma once

#include "BeatDetector.h"

class Global;

class SoundFull {
public:
    static constexpr int kKickTimes = 17;

    SoundFull();
    SoundFull(const SoundFull&) = delete;
    SoundFull& operator=(const SoundFull&) = delete;

    // Audio thread: hands the buffer to the detector.
    void audio(float* input, int frames, int channels);
    // Main thread, once per output frame: updateBeat() then updateAuto().
    void update();
    // The beat analysis: detector step, kick envelope and hold, tempo, results into Global.
    void updateBeat();
    // The automatic modes, driven by Global::magnitude, Global::banger and bpm.
    void updateAuto();

    BeatDetector beatDetector;
    Global* gl = nullptr;
    int kickEnvelope = 0;
    bool refractory = false;
    int kickTimes[kKickTimes] = {};
    int refractoryCount = 0;
    int bpm = 120;
    float bpmSmooth = 120.0f;
    int kickCount = 0;
    float shiftTime = 0.0f;
    float slowTime = 0.0f;
    float averageLevel = 0.0f;
    int phase = 1;
    int colorCount = 0;
    // How many entries of kickTimes (from the back) hold a counted kick; the rest are empty.
    int kickTimesStored = 0;

private:
    void countKick(int ms);
    void quietFrame();
    void nextColorBank();
    void driveParams(float amplitude, float a, float b);
    void shiftTimer(float now, double period, float amplitude, float a, float b);
    void spendColorPoints(int needed);
};
