// Beat detector: spectrum per audio buffer on the audio thread (fft::powerSpectrum, then a short
// locked copy into a hand-over pair of arrays), subband energies against a 43-entry history on the
// main thread. A detection counts as a new hit only on its rising edge; envelopes fall in floating point.
// Corrupt input values are analysed as silence and blocks below -60 dBFS raise no detection.
#include "BeatDetector.h"

#include "fft.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Raises or lets fall one detection: a rising edge is a hit (envelope 1, interval since the last hit),
// a held detection keeps the envelope at 1, otherwise the envelope falls linearly over the last interval.
void detect(bool condition, int ms, bool& held, float& envelope, int& interval, int& lastTime) {
    if (condition) {
        if (!held) {
            interval = ms - lastTime;
            lastTime = ms;
        }
        envelope = 1.0f;
    } else {
        const int elapsed = ms - lastTime;
        if (elapsed < interval && interval > 0)
            envelope = 1.0f - static_cast<float>(elapsed) / static_cast<float>(interval);
        else
            envelope = 0.0f;
    }
    held = condition;
}

} // namespace

BeatDetector::BeatDetector() {
    std::memset(peakSpectrum, 0, sizeof peakSpectrum);
    std::memset(averageEnergy, 0, sizeof averageEnergy);
    std::memset(variance, 0, sizeof variance);
    std::memset(threshold, 0, sizeof threshold);
    std::memset(energyHistory, 0, sizeof energyHistory);
    historyPos = 0;
    std::memset(energy, 0, sizeof energy);
    lastKickTime = lastSnareTime = lastHihatTime = 0;
    bufferSize = kBlock;
    fftSize = kBins;
    std::memset(magnitudes, 0, sizeof magnitudes);
    std::memset(phases, 0, sizeof phases);
    std::memset(powers, 0, sizeof powers);
    std::memset(samples, 0, sizeof samples);
    std::memset(smoothedMagnitudes, 0, sizeof smoothedMagnitudes);
    inputLevel = 0.0f;
    kick = snare = hihat = 0.0f;
    kickInterval = snareInterval = hihatInterval = 0;
    kickHeld = snareHeld = hihatHeld = false;
    std::memset(incomingMagnitudes, 0, sizeof incomingMagnitudes);
    std::memset(incomingSmoothed, 0, sizeof incomingSmoothed);
    std::memset(sharedMagnitudes, 0, sizeof sharedMagnitudes);
    std::memset(sharedSmoothed, 0, sizeof sharedSmoothed);
    sharedLevel = 0.0f;
}

void BeatDetector::audioReceived(float* input, int frames, int channels) {
    if (!input || frames <= 0) return;
    const int n = std::min(frames, bufferSize);
    // One NaN or overflowing value would otherwise poison the smoothed spectrum and the leaky
    // variance for good, leaving the detector deaf for the rest of the run.
    for (int i = 0; i < n; ++i) {
        const float v = input[i];
        samples[i] = std::isfinite(v) && std::fabs(v) <= kMaxSample ? v : 0.0f;
    }
    // A short buffer leaves the tail of the previous one in place, as the block is always analysed whole.
    double squares = 0.0;
    for (int i = 0; i < bufferSize; ++i)
        squares += double(samples[i]) * samples[i];
    const float level = static_cast<float>(std::sqrt(squares / bufferSize));
    float meanPower = 0.0f;
    fft::powerSpectrum(0, fftSize, samples, bufferSize, incomingMagnitudes, nullptr, powers, &meanPower);
    for (int i = 0; i < fftSize; ++i) {
        incomingMagnitudes[i] = std::sqrt(incomingMagnitudes[i]);
        incomingSmoothed[i] = incomingSmoothed[i] * 0.915f + incomingMagnitudes[i] * 0.085f;
    }
    std::lock_guard<std::mutex> lock(handoverMutex);
    std::memcpy(sharedMagnitudes, incomingMagnitudes, sizeof sharedMagnitudes);
    std::memcpy(sharedSmoothed, incomingSmoothed, sizeof sharedSmoothed);
    sharedLevel = level;
}

void BeatDetector::updateFFT() {
    {
        std::lock_guard<std::mutex> lock(handoverMutex);
        std::memcpy(magnitudes, sharedMagnitudes, sizeof magnitudes);
        std::memcpy(smoothedMagnitudes, sharedSmoothed, sizeof smoothedMagnitudes);
        inputLevel = sharedLevel;
    }
    for (int i = 0; i < fftSize; ++i)
        peakSpectrum[i] = std::max(peakSpectrum[i], magnitudes[i]) * 0.9f;

    const int width = fftSize / kSubbands;
    for (int j = 0; j < kSubbands; ++j) {
        const float* bins = magnitudes + j * width;
        float sum = 0.0f;
        for (int b = 0; b < width; ++b)
            sum += bins[b];
        energy[j] = sum * kSubbands / fftSize;
        float spread = variance[j];
        for (int b = 0; b < width; ++b)
            spread += (bins[b] - energy[j]) * (bins[b] - energy[j]);
        variance[j] = spread * kSubbands / fftSize;
        threshold[j] = static_cast<float>(variance[j] * -0.0025714 + 1.35);
    }
    for (int j = 0; j < kSubbands; ++j) {
        float sum = 0.0f;
        for (int h = 0; h < kHistory; ++h)
            sum += energyHistory[j][h];
        averageEnergy[j] = sum / kHistory;
    }
    for (int j = 0; j < kSubbands; ++j)
        energyHistory[j][historyPos] = energy[j];
    historyPos = (historyPos + 1) % kHistory;
}

bool BeatDetector::overThreshold(int subband) const {
    return energy[subband] > averageEnergy[subband] * threshold[subband];
}

bool BeatDetector::audible() const {
    return inputLevel >= kSilenceLevel;
}

void BeatDetector::update(int ms) {
    updateFFT();

    detect(isKick(), ms, kickHeld, kick, kickInterval, lastKickTime);

    int count = 0;
    for (int j = 1; j <= 10; ++j)
        count += overThreshold(j) ? 1 : 0;
    detect(count >= 4 && audible(), ms, snareHeld, snare, snareInterval, lastSnareTime);

    count = 0;
    for (int j = 16; j <= 31; ++j)
        count += overThreshold(j) ? 1 : 0;
    detect(count >= 6 && audible(), ms, hihatHeld, hihat, hihatInterval, lastHihatTime);
}

bool BeatDetector::isKick() {
    return audible() && overThreshold(0);
}

float BeatDetector::getMagnitude() {
    return smoothedMagnitudes[0];
}

float BeatDetector::getEq(int band) {
    float sum = 0.0f;
    switch (band) {
    case 0:
        return (peakSpectrum[0] + peakSpectrum[1] + peakSpectrum[2]) / 5.0f;
    case 1:
        for (int i = 20; i < 50; ++i)
            sum += peakSpectrum[i];
        return sum / 40.0f;
    case 2:
        for (int i = 60; i < 140; ++i)
            sum += peakSpectrum[i];
        return sum / 100.0f;
    default:
        return 0.0f;
    }
}
