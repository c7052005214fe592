#include "sprites/sprite_schedule.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>

#include "common/end_shift.h"
#include "common/screen.h"
#include "sprites/picture_drawing.h"
#include "sprites/place_timed_sprite.h"

namespace {

using P             = PictureCatalogue;
constexpr auto none = std::nullopt;
constexpr int mid_x = show_width / 2;  // pixels, the screen's centre
constexpr int mid_y = show_height / 2;
// A bound of the closing picture: whole seconds that move with the end credits, shifted before conversion.
constexpr float closing(int seconds) {
    return static_cast<float>(seconds - end_shift);
}

// clang-format off
// Each cue: sprite, guard, pre-scale, then start, move_in, fade_in, out_start, move_out, fade_out in
// seconds and the from, hold and to points as x, y in pixels.
const SpriteCue cue_table[] = {
    // The tall background climbs for most of the first two minutes. Its glide-in would take 210 s, so it is
    // still climbing when the guard cuts it off at 111 s, one second into its fade-out.
    {&P::sprite_background1,    CueGuard{0.0f, 111.0f},  1.0f, {25.75f,        210.0f, 3.0f,  110.0f,        10.0f,  2.0f,   mid_x, 1800,   mid_x, -2900,   mid_x, -2300}},
    // The closing picture, bounded like the end credits.
    {&P::sprite_morse_code,     CueGuard{closing(143), closing(165)},
                                                        none, {closing(143),  2.0f,   2.0f,  closing(163),  1.0f,   2.0f,   mid_x, mid_y,    mid_x, mid_y,     mid_x, mid_y}},
    // The karate frames, doubled from their top-left corners; 2 to 4 pop up nested over the first near 62 s.
    // Each is doubled right before its own cue, which is as good as doubling all four before the first:
    // nothing draws them in between.
    {&P::sprite_karate_01,      none,                    2.0f, {50.5f,         0.21f,  0.21f, 67.32f,        0.201f, 0.21f,  600, 280,    600, 280,     600, 280}},
    {&P::sprite_karate_02,      none,                    2.0f, {62.0f,         0.01f,  0.01f, 63.0f,         0.01f,  0.01f,  600, 280,    600, 280,     600, 280}},
    {&P::sprite_karate_03,      none,                    2.0f, {62.2f,         0.01f,  0.01f, 62.8f,         0.01f,  0.01f,  600, 280,    600, 280,     600, 280}},
    {&P::sprite_karate_04,      none,                    2.0f, {62.4f,         0.01f,  0.01f, 62.6f,         0.01f,  0.01f,  600, 280,    600, 280,     600, 280}},
    // Thirteen small pictures glide in near the lower left, one every two or three seconds.
    {&P::sprite_qbx_4,          none,                    none, {21.0f,         0.5f,   0.5f,  22.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_kurczak,    none,                    none, {24.0f,         0.5f,   0.5f,  25.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_9,          none,                    none, {26.0f,         0.5f,   0.5f,  27.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_3,          none,                    none, {29.0f,         0.5f,   0.5f,  30.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_5,          none,                    none, {32.0f,         0.5f,   0.5f,  33.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_6,          none,                    none, {35.0f,         0.5f,   0.5f,  36.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_7,          none,                    none, {38.0f,         0.5f,   0.5f,  39.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_2,          none,                    none, {41.0f,         0.5f,   0.5f,  42.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_8,          none,                    none, {44.0f,         0.5f,   0.5f,  45.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_pwml,       none,                    none, {47.0f,         0.5f,   0.5f,  48.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_1,          none,                    none, {50.0f,         0.5f,   0.5f,  51.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_bramblet,   none,                    none, {53.0f,         0.5f,   0.5f,  54.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    {&P::sprite_qbx_beatbitch,  none,                    none, {56.0f,         0.5f,   0.5f,  57.0f,         0.5f,   0.5f,   500, 900,    520, 905,     540, 910}},
    // Two pictures at half size drop 20 px into place side by side, the right one 1.5 s after the left.
    {&P::sprite_vortan_19,      none,                    0.5f, {135.5f,        0.5f,   0.5f,  140.0f,        0.5f,   0.5f,   680, 500,    680, 520,     680, 520}},
    {&P::sprite_vortan_20,      none,                    0.5f, {137.0f,        0.5f,   0.5f,  142.0f,        0.5f,   0.5f,   1280, 500,   1280, 520,    1280, 520}},
    // The figure enters past the right edge; its glide-out to the upper right starts before its glide-in ends.
    {&P::sprite_gizmo,          none,                    0.2f, {58.0f,         5.0f,   1.0f,  62.5f,         3.0f,   3.0f,   1960, 700,   800, 700,     2960, 400}},
    // The tree picture stands at the centre.
    {&P::sprite_dance_tree,     none,                    1.0f, {110.0f,        5.0f,   1.0f,  132.0f,        3.0f,   3.0f,   mid_x, mid_y,    mid_x, mid_y,     mid_x, mid_y}},
};
// clang-format on

}  // namespace

// Binding the reference fails to compile unless the table holds exactly the 23 cues.
const SpriteCue (&sprite_cues)[23] = cue_table;

bool sprite_cue_runs(const SpriteCue& cue, float show_time) {
    return !cue.guard || (show_time >= cue.guard->low && show_time <= cue.guard->high);
}

void draw_sprite_schedule(sf::RenderTarget& target, PictureCatalogue& pictures, float show_time, PictureCopy copy,
                          CrossFadeShader* cross_fade) {
    // Every sprite of the frame is set before the first is drawn, so that two of them can be drawn as one.
    std::array<sf::Sprite*, std::size(cue_table)> drawn{};
    std::size_t count = 0;
    for (const SpriteCue& cue : sprite_cues) {
        if (!sprite_cue_runs(cue, show_time)) {
            continue;
        }
        sf::Sprite& sprite = pictures.*cue.sprite;
        // Set whether or not the sprite's own window is open.
        if (cue.pre_scale) {
            sprite.setScale({*cue.pre_scale, *cue.pre_scale});
        }
        if (place_timed_sprite(sprite, show_time, cue.timing)) {
            drawn[count++] = &sprite;
        }
    }
    // The block draws first in the frame, onto black: two pictures alone in it, the later covering the screen, are
    // a cross-fade the shader draws in one pass.
    if (count == 2 && cross_fade != nullptr &&
        cross_fade->draw(target, *drawn[0], picture_source(pictures, *drawn[0]), *drawn[1],
                         picture_source(pictures, *drawn[1]))) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        draw_picture(target, *drawn[i], picture_source(pictures, *drawn[i]), copy);
    }
}

bool warm_up_cross_fade(sf::RenderTarget& target, PictureCatalogue& pictures, CrossFadeShader& cross_fade) {
    if (!cross_fade.ready()) {
        return false;
    }
    // The frame sets the sprites it draws; the catalogue is given back as it was.
    std::array<std::optional<sf::Sprite>, std::size(cue_table)> kept;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i] = pictures.*cue_table[i].sprite;
    }
    draw_sprite_schedule(target, pictures, cross_fade_middle, PictureCopy::never, &cross_fade);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        pictures.*cue_table[i].sprite = *kept[i];
    }
    return true;
}
