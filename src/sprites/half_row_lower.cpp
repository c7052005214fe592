#include "sprites/half_row_lower.h"

#include <cstddef>

void half_row_lower(std::uint8_t* pixels, unsigned width, unsigned height) {
    const std::size_t row_bytes = std::size_t{width} * 4;
    // From the top down, each row is rewritten while the row below it still holds its own pixels.
    for (unsigned k = 0; k + 1 < height; ++k) {
        std::uint8_t* upper       = pixels + k * row_bytes;
        const std::uint8_t* lower = upper + row_bytes;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            upper[i] = static_cast<std::uint8_t>((upper[i] + lower[i] + 1) >> 1);
        }
    }
}
