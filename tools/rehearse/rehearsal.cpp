#include "rehearsal.h"

#include <algorithm>
#include <cmath>

#include "show/steady_run.h"
#include "text/end_credits.h"

namespace {

constexpr double one_frame = 1.0 / steady_fps;  // seconds

// Where a playing playhead stops when it is not looping: --to while it is still ahead (or just reached), the
// show's end once it has been passed.
double stop_point(const Playhead& head) {
    return head.time <= head.stop ? head.stop : show_end_time;
}

bool at_stop_point(const Playhead& head) {
    return !head.loop.on && head.time >= stop_point(head);
}

}  // namespace

SeekState seek_state(double seconds, SoundLengths lengths) {
    SeekState state;
    state.show.spin_angle = spin_angle_entering(nearest_frame(seconds));
    // The trigger fires in the first frame inside its window, so any frame from the window's start on comes after
    // it, even one past the window's end. That first frame is the steady run's frame at exactly 143 s.
    const double show_time = frame_show_time(seconds);
    state.show.cq_played   = show_time >= cq_window.from;
    if (state.show.cq_played && show_time - cq_window.from < lengths.cq) {
        state.cq_offset = show_time - cq_window.from;
    }
    if (seconds < lengths.music) {
        state.music_at = seconds;
    }
    return state;
}

void MusicFollower::place(double seconds) {
    reported_ = seconds;
    moving_   = false;
}

std::optional<double> MusicFollower::position(double reported, double now) {
    if (reported != reported_) {
        reported_ = reported;
        seen_at_  = now;
        moving_   = true;
    }
    if (!moving_) {
        return std::nullopt;
    }
    return reported_ + std::min(now - seen_at_, longest_music_step);
}

double clamp_to_show(double seconds) {
    return std::clamp(seconds, 0.0, static_cast<double>(show_end_time));
}

Playhead start_playhead(double start, double stop, bool loop, bool paused) {
    return Playhead{start, paused, start, stop, Loop{start, stop, loop}};
}

Move advance(Playhead& head, double seconds) {
    if (head.paused) {
        return Move::none;
    }
    const double next = head.time + seconds;
    if (head.loop.on && next > head.loop.to) {
        head.time = head.loop.from;
        return Move::seeked;
    }
    const double stop = stop_point(head);
    if (!head.loop.on && next >= stop) {
        head.time   = stop;
        head.paused = true;
        return Move::stopped;
    }
    head.time = next;
    return Move::none;
}

Move seek(Playhead& head, double seconds) {
    head.time = clamp_to_show(seconds);
    return Move::seeked;
}

Move step_frames(Playhead& head, int frames) {
    if (!head.paused) {
        return Move::none;
    }
    return seek(head, frame_seconds(nearest_frame(head.time) + frames));
}

Move toggle_pause(Playhead& head) {
    if (!head.paused) {
        head.paused = true;
        return Move::none;
    }
    head.paused = false;
    return at_stop_point(head) ? seek(head, head.start) : Move::none;
}

bool set_loop_start(Playhead& head) {
    const double from = head.time;
    const double to   = from < head.loop.to ? head.loop.to : show_end_time;
    if (to - from < one_frame) {
        return false;
    }
    head.loop.from = from;
    head.loop.to   = to;
    return true;
}

bool set_loop_end(Playhead& head) {
    const double to   = head.time;
    const double from = to > head.loop.from ? head.loop.from : 0.0;
    if (to - from < one_frame) {
        return false;
    }
    head.loop.from = from;
    head.loop.to   = to;
    return true;
}
