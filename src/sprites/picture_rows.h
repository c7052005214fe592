#pragma once

#include <cstdint>

// The tall background always stands half a row off the pixel grid: its origin is half a pixel down and its place
// is whole pixels. Drawn smooth, each pixel is then the even mix of two neighbouring rows, and the software renderer
// rounds that mix up: (upper + lower + 1) / 2 per channel. This makes those pixels once, at start-up, so that the
// picture can be shown one texel to a pixel, unfiltered, with the same pixels.
//
// Rewrites `height` rows of `width` RGBA pixels in place, top row first: row k becomes the mix of rows k and k + 1,
// the last row mixed with itself.
void half_row_lower(std::uint8_t* pixels, unsigned width, unsigned height);

// Turns `height` rows of `width` RGBA pixels over in place, the bottom row first; a row at a time, through one row's
// room.
void turn_rows_over(std::uint8_t* pixels, unsigned width, unsigned height);
