#pragma once

#include <cstdint>

// When and where a timed sprite shows: it fades in from `start`, holds, and fades out from `out_start`;
// meanwhile it glides from the start point to the hold point and, from `out_start`, on towards the end
// point. Times are seconds on the show clock, points are screen pixels of the sprite's origin.
struct SpriteTiming {
    float start;      // the window opens; fade-in and move-in begin
    float move_in;    // seconds of the glide from the start point to the hold point
    float fade_in;    // seconds of the alpha ramp from 0 to 255
    float out_start;  // fade-out and move-out begin
    float move_out;   // seconds of the glide from the hold point towards the end point
    float fade_out;   // seconds of the alpha ramp from 255 to 0; the window closes at out_start + fade_out
    int from_x, from_y;
    int hold_x, hold_y;
    int to_x, to_y;
};

// What a timed sprite looks like in one frame.
struct SpriteFrame {
    bool drawn;          // false outside the time window: nothing is set and nothing is drawn
    std::uint8_t alpha;  // the sprite's colour is (255, 255, 255, alpha)
    int x, y;            // whole-pixel position of the sprite's origin
};

// The sprite's state at `show_time`, in single precision throughout, with the position truncated toward
// zero and the alpha truncated to its low 8 bits. A ramp or glide of zero length counts as already complete.
SpriteFrame timed_sprite_frame(const SpriteTiming& timing, float show_time);

// Where a timed sprite's alpha stands: ramping up, held at 255, or ramping down.
enum class SpritePhase { fade_in, hold, fade_out };

// The phase at `show_time` inside the sprite's window, by the same tests as its alpha: where fade-in and fade-out
// overlap, the fade-out wins.
SpritePhase timed_sprite_phase(const SpriteTiming& timing, float show_time);
