// Kick, snare and hi-hat detection from the audio input. The audio thread computes and smooths the
// spectrum of each buffer; the main thread takes it over once per output frame and compares 32
// subband energies with their recent history.
#pragma once

#include <mutex>

class BeatDetector {
public:
    static constexpr int kBlock = 1024;
    static constexpr int kBins = 512;
    static constexpr int kSubbands = 32;
    static constexpr int kHistory = 43;
    // Input values beyond this magnitude (or not finite) are a driver fault, analysed as silence.
    static constexpr float kMaxSample = 8.0f;
    // Blocks whose RMS level is below this (-60 dBFS) raise no detection: dithered digital silence
    // and an open input's hiss would otherwise be read as beats against their own faint history.
    static constexpr float kSilenceLevel = 0.001f;

    BeatDetector();
    BeatDetector(const BeatDetector&) = delete;
    BeatDetector& operator=(const BeatDetector&) = delete;

    // Audio thread: analyses the first 1024 interleaved values of the buffer; a non-finite value or one
    // beyond kMaxSample counts as 0.
    void audioReceived(float* input, int frames, int channels);
    // Main thread: one analysis step per output frame at the program's elapsed time in milliseconds.
    void update(int ms);
    void updateFFT();

    // Also false while the input level is below kSilenceLevel.
    bool isKick();
    float getMagnitude();
    float getEq(int band);

    float peakSpectrum[kBins];
    float averageEnergy[kSubbands];
    float variance[kSubbands];
    float threshold[kSubbands];
    float energyHistory[kSubbands][kHistory];
    int historyPos;
    float energy[kSubbands];
    int lastKickTime, lastSnareTime, lastHihatTime;
    int bufferSize;
    int fftSize;
    float magnitudes[kBins];         // main thread: the latest spectrum, taken over in updateFFT()
    float phases[kBins];             // not computed: nothing reads them
    float powers[kBins];             // audio thread only
    float samples[kBlock];           // audio thread only: the latest block of input values
    float smoothedMagnitudes[kBins]; // main thread: the running average, taken over in updateFFT()
    float inputLevel;                // main thread: RMS level of the block behind `magnitudes`
    float kick, snare, hihat;
    int kickInterval, snareInterval, hihatInterval;
    // Whether each detection held on the previous update: only a rising edge is a new hit.
    bool kickHeld, snareHeld, hihatHeld;

private:
    // Audio-side spectrum and its running average, published under handoverMutex.
    float incomingMagnitudes[kBins];
    float incomingSmoothed[kBins];
    float sharedMagnitudes[kBins];
    float sharedSmoothed[kBins];
    float sharedLevel;
    std::mutex handoverMutex;

    bool overThreshold(int subband) const;
    bool audible() const;
};
