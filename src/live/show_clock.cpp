#include "live/show_clock.h"

#include <algorithm>
#include <cmath>

double ShowClock::advance(double wall_step, const std::optional<MusicReading>& music) {
    double next = time_ + wall_step;
    if (music) {
        if (music->offset != last_offset_) {
            last_offset_ = music->offset;
            music_rest_  = 0;
        } else {
            music_rest_ += wall_step;
        }
        if (music_rest_ <= longest_music_rest) {
            const double heard = music->offset - music->latency;
            const double gap   = heard - next;
            // A music behind by more than the gap leaves the clock held at the last frame's time, below.
            next = std::abs(gap) > reseat_gap ? heard : next + pull_share * gap;
        }
    }
    time_ = std::max(time_, next);
    return time_;
}
