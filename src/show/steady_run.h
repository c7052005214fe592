#pragma once

// A steady run of the show: one frame after another at a fixed rate, none dropped, each drawn at its own moment.
// The capture tool renders such runs, the rehearsal player seeks and steps in one, and the live show plays one on
// a screen that keeps up with its frame-rate limit. Frame n (counted from 0 at show time 0) is shown at n / fps
// seconds.
//
// The timeline steps the spin angle once in every frame, before the bars and the dial read it (its "angle step"
// block), from 0 when the show starts. So frame n comes in with the angle n mod 360 and draws with one degree
// more; a frame drawn on its own is handed the angle it comes in with.

#include <cmath>

#include "effects/spin_angle.h"
#include "show/show.h"  // show_end_time

constexpr int steady_fps         = 60;    // frames per second: the live show's frame-rate limit
constexpr double frame_budget_ms = 16.7;  // ms, one frame at steady_fps as the frame-time figures round it

// The moment frame `frame` of a run at `fps` is shown: frame / fps seconds, as a double.
inline double frame_seconds(long frame, int fps = steady_fps) {
    return static_cast<double>(frame) / fps;
}

// The show time the frame shown at `seconds` is drawn at: the float nearest to it.
inline float frame_show_time(double seconds) {
    return static_cast<float>(seconds);
}

// The show time frame `frame` of a run at `fps` is drawn at.
inline float planned_show_time(long frame, int fps = steady_fps) {
    return frame_show_time(frame_seconds(frame, fps));
}

// The frame of a steady run nearest to `seconds`.
inline long nearest_frame(double seconds) {
    return std::lround(seconds * steady_fps);
}

// The spin angle frame `frame` comes in with, before its own step.
constexpr int spin_angle_entering(long frame) {
    return static_cast<int>(frame % 360);
}

// The spin angle the bars and the dial read in the frame nearest to `seconds`, after that frame's step.
inline int steady_spin_angle(double seconds) {
    return step_spin_angle(spin_angle_entering(nearest_frame(seconds)));
}

// The angle a frame that is to draw with `spin_angle` comes in with: a degree less, 0 wrapping to 359.
constexpr int spin_angle_before(int spin_angle) {
    return (spin_angle + 359) % 360;
}
