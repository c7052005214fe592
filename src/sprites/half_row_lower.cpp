#include "sprites/half_row_lower.h"

#include <cstddef>

void half_row_lower(const std::uint8_t* pixels, unsigned width, unsigned height, std::uint8_t* out) {
    const std::size_t row_bytes = std::size_t{width} * 4;
    for (unsigned k = 0; k < height; ++k) {
        const std::uint8_t* upper = pixels + k * row_bytes;
        const std::uint8_t* lower = k + 1 < height ? upper + row_bytes : upper;
        std::uint8_t* mixed       = out + (height - 1 - k) * row_bytes;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            mixed[i] = static_cast<std::uint8_t>((upper[i] + lower[i] + 1) >> 1);
        }
    }
}
