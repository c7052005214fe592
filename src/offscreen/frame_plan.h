#pragma once

#include <cmath>

#include "show/steady_run.h"

// Which frames a capture renders: frame n (counted from 0 at show time 0) has the show time n / fps,
// rounded to the nearest float. A capture runs from the first frame at or past `from` through the first
// frame at or past `to` (never past the show's end, where the live frame loop stops too).
struct FrameSpan {
    long first;  // frame number of the first frame rendered
    long last;   // frame number of the last frame rendered, inclusive

    long count() const { return last - first + 1; }
};

// The first frame whose show time is at or past `seconds`.
inline long first_frame_at_or_past(double seconds, int fps) {
    long frame = static_cast<long>(std::floor(seconds * fps));
    while (frame > 0 && planned_show_time(frame - 1, fps) >= seconds) {
        --frame;
    }
    while (planned_show_time(frame, fps) < seconds) {
        ++frame;
    }
    return frame;
}

inline FrameSpan plan_frames(double from, double to, int fps) {
    const double end = to < show_end_time ? to : show_end_time;
    const long first = first_frame_at_or_past(from, fps);
    const long last  = first_frame_at_or_past(end, fps);
    return FrameSpan{first, last < first ? first : last};
}
