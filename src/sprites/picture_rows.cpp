#include "sprites/picture_rows.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t block_bytes = 32;  // mixed a block at a time, which the compiler turns into vector averages

// Mixes `lower` into `upper`, byte for byte, rounding up. The rows do not overlap.
void mix_row(std::uint8_t* __restrict upper, const std::uint8_t* __restrict lower, std::size_t bytes) {
    std::size_t i = 0;
    for (; i + block_bytes <= bytes; i += block_bytes) {
        for (std::size_t j = i; j < i + block_bytes; ++j) {
            upper[j] = static_cast<std::uint8_t>((upper[j] + lower[j] + 1) >> 1);
        }
    }
    for (; i < bytes; ++i) {
        upper[i] = static_cast<std::uint8_t>((upper[i] + lower[i] + 1) >> 1);
    }
}

}  // namespace

void half_row_lower(std::uint8_t* pixels, unsigned width, unsigned height) {
    const std::size_t row_bytes = std::size_t{width} * 4;
    // From the top down, each row is rewritten while the row below it still holds its own pixels.
    for (unsigned k = 0; k + 1 < height; ++k) {
        std::uint8_t* upper = pixels + k * row_bytes;
        mix_row(upper, upper + row_bytes, row_bytes);
    }
}

void turn_rows_over(std::uint8_t* pixels, unsigned width, unsigned height) {
    if (height < 2) {
        return;
    }
    const std::size_t row_bytes = std::size_t{width} * 4;
    std::vector<std::uint8_t> held(row_bytes);
    for (unsigned top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* upper = pixels + top * row_bytes;
        std::uint8_t* lower = pixels + bottom * row_bytes;
        std::memcpy(held.data(), upper, row_bytes);
        std::memcpy(upper, lower, row_bytes);
        std::memcpy(lower, held.data(), row_bytes);
    }
}
