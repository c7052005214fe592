#include "sprites/half_row_lower.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Three rows of two pixels; each channel's sum with the row below is odd in one pixel and even in the other, so
// the rounding shows.
const std::uint8_t three_rows[] = {
    0,   1, 2,   255, /**/ 10,  20, 30, 255,  // top row
    1,   2, 3,   255, /**/ 12,  22, 32, 255,  //
    254, 0, 255, 100, /**/ 200, 0,  1,  0,    // bottom row
};

TEST(HalfRowLower, MixesEachRowWithTheOneBelowRoundingUpAndWritesBottomRowFirst) {
    std::vector<std::uint8_t> out(sizeof three_rows);
    half_row_lower(three_rows, 2, 3, out.data());
    const std::vector<std::uint8_t> expected = {
        // the bottom row, mixed with itself
        254,
        0,
        255,
        100,
        /**/ 200,
        0,
        1,
        0,
        // rows 1 and 2: (1 + 254 + 1) / 2 = 128, (2 + 0 + 1) / 2 = 1, ...
        128,
        1,
        129,
        178,
        /**/ 106,
        11,
        17,
        128,
        // rows 0 and 1: (0 + 1 + 1) / 2 = 1, ...
        1,
        2,
        3,
        255,
        /**/ 11,
        21,
        31,
        255,
    };
    EXPECT_EQ(out, expected);
}

TEST(HalfRowLower, LeavesAOneRowPictureAsItIs) {
    const std::uint8_t one_row[] = {7, 8, 9, 10, 250, 251, 252, 253};
    std::vector<std::uint8_t> out(sizeof one_row);
    half_row_lower(one_row, 2, 1, out.data());
    EXPECT_EQ(out, std::vector<std::uint8_t>(one_row, one_row + sizeof one_row));
}

}  // namespace
