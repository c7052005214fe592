#pragma once

// Loudness and peaks the EBU R128 way (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative
// gates), read by libebur128. The mastering sets the music's level by it, and the checks of the music,
// of the mix with the radio call and of the video's sound track read their figures through it.

#include <cstddef>
#include <optional>
#include <vector>

#include "song.h"

namespace synth {

struct LoudnessReading {
    std::optional<double> integrated;  // LUFS; nothing when no block passes the gates
    double range       = 0;            // loudness range, LU
    double true_peak   = 0;            // highest peak over all channels, 4x oversampled, linear
    double sample_peak = 0;            // highest absolute sample over all channels, linear
};

// Every figure of interleaved samples of -1 to 1 (`channels` to a frame, 1 or 2) at `rate` frames a
// second. A mono signal counts as it sounds from both loudspeakers, as the show plays the radio call.
LoudnessReading read_loudness(const std::vector<float>& interleaved, unsigned channels, unsigned rate);

// The same for a stereo signal at the synthesizer's rate.
LoudnessReading read_loudness(const Stereo& audio);

// Only the integrated loudness of a stereo signal at the synthesizer's rate, which is all the mastering
// needs and quicker to read.
std::optional<double> integrated_loudness(const Stereo& audio);

}  // namespace synth
