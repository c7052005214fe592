#pragma once

// Finds where an accent starts: the sharpest rise of the signal's high-frequency energy near an
// expected time. Used to check that the music's hits land where the show's words appear.

#include <optional>
#include <vector>

namespace synth {

struct OnsetSearch {
    double reach_s     = 0.03;     // look this far either side of the expected time
    double before_s    = 0.02;     // energy before a candidate onset ...
    double after_s     = 0.005;    // ... is compared with the energy just after it
    double step_s      = 0.00025;  // candidate spacing
    double min_rise_db = 6;        // a smaller rise is no onset
};

struct Onset {
    double time    = 0;  // s
    double rise_db = 0;  // energy just after the start against the energy just before
};

// Start of the strongest onset within reach of `expected` (seconds), or nothing when no rise is
// large enough.
std::optional<Onset> find_onset(const std::vector<float>& mono, int rate, double expected,
                                const OnsetSearch& search = {});

}  // namespace synth
