#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "sprites/picture_catalogue.h"
#include "sprites/picture_copy.h"
#include "sprites/timed_sprite.h"

// Draws `sprite` as it stands at `show_time`: inside its time window it sets the position, then the colour
// (white with the frame's alpha), then draws it as the picture of `pictures` it shows; outside it the sprite is left
// untouched. Origin, scale and rotation are the caller's; `copy` is the target's, as draw_picture takes it.
void draw_timed_sprite(sf::RenderTarget& target, sf::Sprite& sprite, PictureCatalogue& pictures, float show_time,
                       const SpriteTiming& timing, PictureCopy copy);
