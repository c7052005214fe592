#pragma once

#include <cstdint>

// The tall background always stands half a row off the pixel grid: its origin is half a pixel down and its place
// is whole pixels. Drawn smooth, each pixel is then the even mix of two neighbouring rows, and the software renderer
// rounds that mix up: (upper + lower + 1) / 2 per channel. This makes those pixels once, at start-up, so that the
// picture can be shown one texel to a pixel, unfiltered, with the same pixels.
//
// Writes `height` rows of `width` RGBA pixels to `out`, bottom row first: row k (counted from the top) is the mix
// of rows k and k + 1 of `pixels`, the last row mixed with itself. `out` holds width * height * 4 bytes and does
// not overlap `pixels`.
void half_row_lower(const std::uint8_t* pixels, unsigned width, unsigned height, std::uint8_t* out);
