#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "sprites/picture_catalogue.h"
#include "sprites/picture_copy.h"

// Whether a sprite of this placement, drawn through a view that maps one unit to one pixel, puts every texel on
// exactly one pixel: at its own size, unturned, with its top-left corner on a whole pixel. Each pixel centre
// then falls on a texel centre, where smooth filtering weighs in no neighbour.
bool lands_on_whole_pixels(sf::Vector2f position, sf::Vector2f origin, sf::Vector2f scale, float rotation);

// The texture rectangle that shows a picture kept bottom row first the right way up: from the bottom-left corner of
// the texture, upward.
sf::IntRect upward_rect(sf::Vector2u size);

// Whether the target's view maps one unit to one pixel, unturned, over the whole target.
bool view_is_pixel_exact(const sf::RenderTarget& target);

// Draws a picture's sprite as it stands, with the pixels of a plain draw (alpha blending, the texture's own
// filtering), sparing the software renderer the work that cannot change them:
// - an opaque picture at alpha 255 covers what lies under it whatever blending does, so it is not blended;
// - such a picture, white and on whole pixels, showing its whole texture downward or through upward_rect, is copied
//   texel for pixel (see copy_picture) onto a target whose owner allows it in `copy`, drawn only if the renderer
//   cannot copy it;
// - a smooth picture that lands on whole pixels is sampled unfiltered for the draw, its texture's smoothing set
//   back right after.
void draw_picture(sf::RenderTarget& target, const sf::Sprite& sprite, const PictureSource& source, PictureCopy copy);
