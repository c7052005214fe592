#pragma once

#include <optional>

#include "show/steady_run.h"

// Where the music is, as the sound library reports it.
struct MusicReading {
    double offset;   // seconds into the music the mixer has reached
    double latency;  // seconds the mixed sound still takes to be heard
};

// Seconds the clock and the music may part before it is re-seated: two frames.
constexpr double reseat_gap         = 2.0 / steady_fps;
constexpr double pull_share         = 0.1;  // share of a smaller gap closed each frame
constexpr double longest_music_rest = 2.0;  // seconds the music may stand still and still be followed

// The show's time while it plays live. It runs by the wall clock and, while the music plays, follows what is heard
// of it: each frame it is pulled a little towards the music, so that a correction never shows as a jump. When the
// two part by more than reseat_gap, the clock is re-seated: forward onto the music, or held where it is until the
// music catches up, for it never runs backwards. Music that has stood still for longer than longest_music_rest (a
// device gone, a stream that never started) is no longer followed, and the wall clock runs the show alone.
class ShowClock {
public:
    // The show time of the next frame, `wall_step` seconds of wall clock after the last one, with the music's
    // reading when the music is playing.
    double advance(double wall_step, const std::optional<MusicReading>& music);

    double time() const { return time_; }

private:
    double time_        = 0;   // seconds of show time of the last frame
    double last_offset_ = -1;  // the music's offset when it was last seen to move
    double music_rest_  = 0;   // seconds of wall clock since then
};
