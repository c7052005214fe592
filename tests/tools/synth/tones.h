#pragma once

// Test signals for the meters and the mastering.

#include <cmath>

#include "synth/dsp.h"
#include "synth/song.h"

namespace synth {

// A 997 Hz sine (the reference tone of loudness meters) at `peak_db` in the chosen channels.
inline Stereo tone(double seconds, double peak_db, bool left = true, bool right = true) {
    Stereo audio;
    const auto frames = static_cast<std::size_t>(seconds * sample_rate);
    const float peak  = static_cast<float>(std::pow(10.0, peak_db / 20.0));
    audio.left.assign(frames, 0.0f);
    audio.right.assign(frames, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        const float x  = peak * static_cast<float>(std::sin(2.0 * pi * 997.0 * static_cast<double>(i) / sample_rate));
        audio.left[i]  = left ? x : 0.0f;
        audio.right[i] = right ? x : 0.0f;
    }
    return audio;
}

inline void append(Stereo& audio, const Stereo& more) {
    audio.left.insert(audio.left.end(), more.left.begin(), more.left.end());
    audio.right.insert(audio.right.end(), more.right.begin(), more.right.end());
}

}  // namespace synth
