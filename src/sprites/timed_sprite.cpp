#include "sprites/timed_sprite.h"

namespace {

// How far a ramp or glide of `duration` seconds has come after `elapsed` seconds: 0 at its start, 1 at its
// end. Divided first, then scaled by the caller, as the figures of the show were tuned with. A ramp with no
// length is complete at once, which also keeps a 0/0 out of the truncations below.
float progress(float elapsed, float duration) {
    return duration > 0.0f ? elapsed / duration : 1.0f;
}

}  // namespace

SpriteFrame timed_sprite_frame(const SpriteTiming& timing, float show_time) {
    const float t = show_time;
    // Both sums are rounded to float before the comparison, so the last frame drawn is the one whose
    // time is at most the float nearest to out_start + fade_out.
    if (t < timing.start || t > timing.out_start + timing.fade_out) {
        return SpriteFrame{false, 0, 0, 0};
    }

    // Three tests in order, a later match overwriting an earlier one: where fade-in and fade-out overlap,
    // the fade-out wins.
    float alpha = 0.0f;
    if (t <= timing.start + timing.fade_in) {
        alpha = progress(t - timing.start, timing.fade_in) * 255.0f;
    }
    if (t >= timing.start + timing.fade_in && t <= timing.out_start) {
        alpha = 255.0f;
    }
    if (t >= timing.out_start) {
        alpha = 255.0f - progress(t - timing.out_start, timing.fade_out) * 255.0f;
    }
    // Within the window alpha stays within a rounding error of [0, 255], so the int conversion is defined;
    // the low 8 bits are the byte, as a wrap rather than a clamp.
    const auto alpha_byte = static_cast<std::uint8_t>(static_cast<int>(alpha) & 0xff);

    int x = timing.hold_x;
    int y = timing.hold_y;
    if (t <= timing.start + timing.move_in) {
        const float k = progress(t - timing.start, timing.move_in);
        const auto dx = static_cast<float>(timing.from_x - timing.hold_x);
        const auto dy = static_cast<float>(timing.from_y - timing.hold_y);
        // (hold + d) is formed in float and only then is k x d taken off it; the cast truncates toward zero.
        x = static_cast<int>((static_cast<float>(timing.hold_x) + dx) - k * dx);
        y = static_cast<int>((static_cast<float>(timing.hold_y) + dy) - k * dy);
    }
    if (t >= timing.out_start && t <= timing.out_start + timing.move_out) {
        // Taken from whatever the glide-in left, so a glide-in still running adds to the glide-out.
        const float k2 = progress(t - timing.out_start, timing.move_out);
        const auto ex  = static_cast<float>(timing.hold_x - timing.to_x);
        const auto ey  = static_cast<float>(timing.hold_y - timing.to_y);
        x              = static_cast<int>(static_cast<float>(x) - k2 * ex);
        y              = static_cast<int>(static_cast<float>(y) - k2 * ey);
    }
    return SpriteFrame{true, alpha_byte, x, y};
}

SpritePhase timed_sprite_phase(const SpriteTiming& timing, float show_time) {
    if (show_time >= timing.out_start) {
        return SpritePhase::fade_out;
    }
    if (show_time < timing.start + timing.fade_in) {
        return SpritePhase::fade_in;
    }
    return SpritePhase::hold;
}
