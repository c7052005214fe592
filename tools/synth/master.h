#pragma once

// Mastering: the steps between the rendered mix and the file. Loudness is measured the EBU R128 way
// (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative gates), so the tool can set the
// level it is asked for; a look-ahead limiter keeps the peaks under the ceiling.

#include <optional>

#include "song.h"

namespace synth {

// Integrated loudness in LUFS of a stereo signal at the synthesizer's rate; nothing when no block
// passes the gates (silence, or shorter than one 400 ms block).
std::optional<double> integrated_loudness(const Stereo& audio);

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
