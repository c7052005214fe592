#pragma once

// Mastering: the steps between the rendered mix and the file. The level is set by the integrated
// loudness (loudness.h) and a look-ahead limiter keeps the peaks under the ceiling.

#include <optional>

#include "song.h"

namespace synth {

// Highest absolute sample value over both channels.
float sample_peak(const Stereo& audio);

// Removes any constant offset (a one-pole high-pass near 10 Hz).
void remove_dc(Stereo& audio);

// Fades to silence between two times with a raised-cosine curve; everything after `to` is silent.
void fade_out(Stereo& audio, double from, double to);

// Look-ahead peak limiter: the output never exceeds `ceiling` (linear) and is delayed by nothing: the
// gain is worked out ahead of the samples it applies to.
void limit_peaks(Stereo& audio, float ceiling);

// Sets the mix to the score's loudness target under its ceiling. Returns the loudness reached, or
// nothing for a silent mix.
std::optional<double> master(Stereo& audio, double target_lufs, double ceiling_dbfs);

}  // namespace synth
