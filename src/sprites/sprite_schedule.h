#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <optional>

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

// Block A: the timed picture cues, in draw order, into a target that takes pictures as copies as `copy` says.
void draw_sprite_schedule(sf::RenderTarget& target, PictureCatalogue& pictures, float show_time, PictureCopy copy);
