#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <optional>

#include "sprites/cross_fade.h"
#include "sprites/picture_catalogue.h"
#include "sprites/picture_copy.h"
#include "sprites/timed_sprite.h"

// Extra bounds a cue keeps to on top of its own time window, both included, compared in float.
struct CueGuard {
    float low;   // seconds
    float high;  // seconds
};

// One timed-sprite cue of block A.
struct SpriteCue {
    sf::Sprite PictureCatalogue::*sprite;
    std::optional<CueGuard> guard;   // outside it the cue does nothing at all
    std::optional<float> pre_scale;  // set on the sprite, x and y alike, in every frame the cue runs
    SpriteTiming timing;
};

// The cues of block A in draw order: a later cue lies on top of an earlier one.
extern const SpriteCue (&sprite_cues)[23];

// Whether the cue runs at all in a frame at `show_time`, that is, whether its guard lets it through.
bool sprite_cue_runs(const SpriteCue& cue, float show_time);

// Block A: the timed picture cues, in draw order, into a target that holds nothing but black and takes pictures as
// copies as `copy` says. Where only two pictures are drawn and the later one covers the view, as when the background
// fades into the tree picture, `cross_fade` (if given and ready) draws them in one pass.
void draw_sprite_schedule(sf::RenderTarget& target, PictureCatalogue& pictures, float show_time, PictureCopy copy,
                          CrossFadeShader* cross_fade = nullptr);

// Halfway through the background's fade into the tree picture, 110.5 s.
constexpr float cross_fade_middle = 110.5f;

// Draws block A as at cross_fade_middle into `target`, with `cross_fade`, as a frame of the show at the target's size
// draws it, and leaves the catalogue's sprites as they were; the target is left holding the pictures (clear it
// after). The renderer builds its code for a shader at the first draw that uses it: a warm-up during loading calls
// this so that the fade's first frame does not. False, having drawn nothing, when the shader is not ready.
bool warm_up_cross_fade(sf::RenderTarget& target, PictureCatalogue& pictures, CrossFadeShader& cross_fade);
