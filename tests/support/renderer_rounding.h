#pragma once

#include <SFML/Graphics/Image.hpp>

// The largest difference, in 8-bit levels, that the show's shortcuts may leave against the plain draws they stand
// for on the renderer in use. The shortcuts (a background kept half a row down and copied, the cross-fade drawn in
// one pass) reproduce llvmpipe's arithmetic as Mesa 22 to 25 do it: the mean of two rows a smooth texture is read
// half-way between as (upper + lower + 1) / 2, and a level c at alpha a over black as (v + v / 256 + 128) / 256,
// v = c * a, truncated. Where this renderer does both so, the difference is 0; where it rounds either otherwise
// (Mesa 26's llvmpipe), it is the 1 level that the rounding moves, and no more. Needs a current GL context.
int renderer_rounding_slack();

// The greatest difference of any channel of any pixel between two images of one size.
int largest_difference(const sf::Image& a, const sf::Image& b);
