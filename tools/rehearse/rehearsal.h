#pragma once

// The rules of the rehearsal player, with no window and no sound: what the show carries at any moment, and how
// the playhead moves when it plays, seeks, steps, pauses and loops. Times are seconds of show time, as doubles;
// the frame drawn at a time takes the float nearest to it, as the capture tool's frames do.

#include <optional>

#include "show/show.h"

constexpr double short_jump_seconds = 1.0;  // Shift with Left or Right
constexpr double long_jump_seconds  = 5.0;  // Left or Right

// How long the two sounds last, in seconds, as their files hold them.
struct SoundLengths {
    double music;
    double cq;
};

// Everything the live show holds at a moment besides its clock, for a steady 60 frames-per-second run.
struct SeekState {
    ShowState show;                   // what the timeline carries into the frame at that moment
    std::optional<double> cq_offset;  // seconds into the radio call, when it is sounding then
    std::optional<double> music_at;   // seconds into the music, unless the music has ended by then
};

// The state at `seconds`: the spin angle that frame comes in with (the steady-run rule), the radio call marked
// as played once its trigger has passed and sounding from the moment the trigger started it, the music at the
// same moment as the show.
SeekState seek_state(double seconds, SoundLengths lengths);

constexpr double longest_music_step = 0.1;  // seconds the playhead counts on past the music's last reported step

// Where the music is between the steps of its reported position. The audio mixer reports the position only after
// each update it mixes (some 23 ms of sound at a time), and a freshly placed or resumed stream takes a moment to
// start; a playhead that follows this stays with what is heard, where the wall clock alone would run ahead.
class MusicFollower {
public:
    // The music has just been placed at `seconds`, or resumed there: it has not moved yet.
    void place(double seconds);
    // The music's position at `now` (seconds on a steady clock) from the position it reports now: the last
    // reported step plus the time since it was first seen, up to longest_music_step. Nothing until the music has
    // moved since it was placed.
    std::optional<double> position(double reported, double now);

private:
    double reported_ = 0;  // seconds into the music, as last reported
    double seen_at_  = 0;  // steady-clock seconds when that report was first seen
    bool moving_     = false;
};

// A stretch of show time that plays over and over while `on`.
struct Loop {
    double from;  // seconds
    double to;    // seconds, after `from`
    bool on;
};

struct Playhead {
    double time;  // seconds of show time of the frame on screen
    bool paused;
    double start;  // where the rehearsal began (--from), where Home goes back to
    double stop;   // where playing stops when not looping (--to)
    Loop loop;
};

// What moving the playhead did, for the player to follow with the sound and the show state.
enum class Move {
    none,     // it went on playing, or did not move
    seeked,   // it jumped: the show state and the sounds start afresh at the new time
    stopped,  // it reached its stop point and paused there
};

// A time put inside the show: 0 to the show's end.
double clamp_to_show(double seconds);

// The playhead at `start`, playing or paused, looping over [start, stop] when `loop` is set.
Playhead start_playhead(double start, double stop, bool loop, bool paused);

// Moves a playing playhead on by `seconds` of real time. Past the loop's end, a looping playhead wraps to the
// loop's start; any other stops at its stop point: --to if it has not passed it yet, else the show's end.
Move advance(Playhead& head, double seconds);

// Jumps to `seconds`, kept inside the show.
Move seek(Playhead& head, double seconds);

// One frame (or `frames`) on or back at 60 frames per second, from the frame nearest to the current time. Only a
// paused playhead steps; a playing one does not move.
Move step_frames(Playhead& head, int frames);

// Space: pauses, or resumes; resuming where it stopped starts again from the start.
Move toggle_pause(Playhead& head);

// `[` and `]`: the loop's start or end set to the current time. When the other end would then be on the wrong
// side, it goes back to the show's edge (0 or the end); a loop shorter than one frame is refused, leaving the
// loop as it was. Returns whether the loop changed.
bool set_loop_start(Playhead& head);
bool set_loop_end(Playhead& head);
