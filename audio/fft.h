// Spectrum routines: a radix-2 complex transform, a real transform on top of it, and a windowed
// power spectrum for the beat detector.
#pragma once

// Complex transform of n values (realIn + i imagIn) into realOut + i imagOut. imagIn may be null
// (all zeros). n must be a power of two and at least 2; any other n ends the program.
void FFT(int n, bool inverse, const float* realIn, const float* imagIn, float* realOut, float* imagOut);

// Transform of n real values through a complex transform of n/2 values. Fills bins 0..n/2-1;
// bin 0 packs the mean level times n (real part) and the bin at half the sampling rate (imaginary part).
void RealFFT(int n, const float* in, float* realOut, float* imagOut);

class fft {
public:
    fft() {}
    ~fft() {}

    // Hann-windows windowSize values of data from start, transforms them and writes power, magnitude
    // and phase of bins 0..half-1 and the mean power of those bins. phase may be null: the phases are
    // then not computed (the beat detector reads none).
    static void powerSpectrum(int start, int half, const float* data, int windowSize, float* magnitude,
                              float* phase, float* power, float* avgPower);
};
