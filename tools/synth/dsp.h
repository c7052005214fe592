#pragma once

// The small signal-processing pieces the synthesizer is built from: band-limited oscillators, a
// state-variable filter, seeded noise and a few conversions. Plain functions and plain structs, no
// allocation, so every figure can be checked in a test.

#include <cmath>
#include <cstdint>

namespace synth {

constexpr int sample_rate = 44100;  // frames per second
constexpr double pi       = 3.14159265358979323846;
constexpr float silence   = 1.0e-4f;  // envelope level counted as silent (-80 dB)

inline float db_to_gain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
inline double gain_to_db(double gain) {
    return 20.0 * std::log10(gain);
}

// Equal-tempered pitch of a note number (69 is A4 at 440 Hz); fractional notes bend the pitch.
inline float note_hz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Correction that removes the step of a naive saw or pulse edge. `t` is the phase (0 to 1), `dt` the
// phase step per sample; the correction is non-zero only within one sample of the edge.
inline float poly_blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

inline float wrap_phase(float phase) {
    return phase - std::floor(phase);
}

// Band-limited saw, rising from -1 to 1 over one period.
inline float saw_wave(float phase, float dt) {
    return 2.0f * phase - 1.0f - poly_blep(phase, dt);
}

// Band-limited pulse, high for the first `width` of each period.
inline float pulse_wave(float phase, float width, float dt) {
    float value = phase < width ? 1.0f : -1.0f;
    value += poly_blep(phase, dt);
    value -= poly_blep(wrap_phase(phase + 1.0f - width), dt);
    return value;
}

inline float triangle_wave(float phase) {
    return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
}

inline float sine_wave(float phase) {
    return static_cast<float>(std::sin(2.0 * pi * phase));
}

// Seeded noise: xorshift32, the same sequence for the same seed on every machine.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;

    void seed(std::uint32_t value) { state = value != 0 ? value : 0x9e3779b9u; }
    // Uniform in [-1, 1).
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

enum class FilterMode { none, lowpass, bandpass, highpass };

// State-variable filter in trapezoidal form (stable under fast cutoff changes). `resonance` 0 to 1;
// near 1 it rings. Coefficients are set at control rate, samples run through `process`.
struct Svf {
    float g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0;
    float ic1 = 0, ic2 = 0;

    void set(float cutoff_hz, float resonance) {
        const float nyquist_guard = 0.45f * sample_rate;
        cutoff_hz                 = std::fmin(std::fmax(cutoff_hz, 10.0f), nyquist_guard);
        g                         = static_cast<float>(std::tan(pi * cutoff_hz / sample_rate));
        k                         = 2.0f - 1.96f * std::fmin(std::fmax(resonance, 0.0f), 1.0f);
        a1                        = 1.0f / (1.0f + g * (g + k));
        a2                        = g * a1;
        a3                        = g * a2;
    }
    void reset() { ic1 = ic2 = 0; }

    // Returns the low-, band- and high-pass outputs of one sample through `low`, `band`, `high`.
    void process(float in, float& low, float& band, float& high) {
        const float v3 = in - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1            = 2.0f * v1 - ic1;
        ic2            = 2.0f * v2 - ic2;
        low            = v2;
        band           = v1;
        high           = in - k * v1 - v2;
    }
    float process(float in, FilterMode mode) {
        float low, band, high;
        process(in, low, band, high);
        switch (mode) {
            case FilterMode::lowpass:
                return low;
            case FilterMode::bandpass:
                return band;
            case FilterMode::highpass:
                return high;
            case FilterMode::none:
                break;
        }
        return in;
    }
};

// One-pole smoothing coefficient that covers about 63 % of a step in `seconds`.
inline float smoothing_coefficient(float seconds) {
    return seconds <= 0 ? 1.0f : 1.0f - std::exp(-1.0f / (seconds * sample_rate));
}

}  // namespace synth
