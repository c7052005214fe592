#include "sprites/picture_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Three rows of two pixels; each channel's sum with the row below is odd in one pixel and even in the other, so
// the rounding shows.
// clang-format off
const std::vector<std::uint8_t> three_rows = {
    0,   1, 2,   255, /**/ 10,  20, 30, 255,  // top row
    1,   2, 3,   255, /**/ 12,  22, 32, 255,
    254, 0, 255, 100, /**/ 200, 0,  1,  0,    // bottom row
};
// clang-format on

TEST(HalfRowLower, MixesEachRowWithTheOneBelowRoundingUp) {
    std::vector<std::uint8_t> pixels = three_rows;
    half_row_lower(pixels.data(), 2, 3);
    // clang-format off
    const std::vector<std::uint8_t> expected = {
        // rows 0 and 1: (0 + 1 + 1) / 2 = 1, (10 + 12 + 1) / 2 = 11, ...
        1,   2, 3,   255, /**/ 11,  21, 31, 255,
        // rows 1 and 2: (1 + 254 + 1) / 2 = 128, (2 + 0 + 1) / 2 = 1, ...
        128, 1, 129, 178, /**/ 106, 11, 17, 128,
        // the bottom row, mixed with itself
        254, 0, 255, 100, /**/ 200, 0,  1,  0,
    };
    // clang-format on
    EXPECT_EQ(pixels, expected);
}

TEST(HalfRowLower, LeavesAOneRowPictureAsItIs) {
    const std::vector<std::uint8_t> one_row = {7, 8, 9, 10, 250, 251, 252, 253};
    std::vector<std::uint8_t> pixels        = one_row;
    half_row_lower(pixels.data(), 2, 1);
    EXPECT_EQ(pixels, one_row);
}

// Odd and even counts of rows, and a lone row, which stays as it is.
TEST(TurnRowsOver, PutsTheBottomRowFirst) {
    for (const unsigned height : {1U, 2U, 3U, 4U}) {
        std::vector<std::uint8_t> pixels;
        for (unsigned row = 0; row < height; ++row) {
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(row), 1, 2, 3, static_cast<std::uint8_t>(row + 100), 5, 6, 7});
        }
        std::vector<std::uint8_t> expected;
        for (unsigned row = height; row-- > 0;) {
            expected.insert(expected.end(),
                            {static_cast<std::uint8_t>(row), 1, 2, 3, static_cast<std::uint8_t>(row + 100), 5, 6, 7});
        }
        turn_rows_over(pixels.data(), 2, height);
        EXPECT_EQ(pixels, expected) << height << " rows";
    }
}

}  // namespace
