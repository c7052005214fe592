#include "sprites/picture_copy.h"

#include <gtest/gtest.h>

#include <ostream>

// Found by argument lookup, beside the type, for EXPECT_EQ and its messages.
inline bool operator==(const BlitRectangles& a, const BlitRectangles& b) {
    return a.source_x0 == b.source_x0 && a.source_y0 == b.source_y0 && a.source_x1 == b.source_x1 &&
           a.source_y1 == b.source_y1 && a.target_x0 == b.target_x0 && a.target_y0 == b.target_y0 &&
           a.target_x1 == b.target_x1 && a.target_y1 == b.target_y1;
}

inline void PrintTo(const BlitRectangles& r, std::ostream* out) {
    *out << "source (" << r.source_x0 << ", " << r.source_y0 << ")-(" << r.source_x1 << ", " << r.source_y1
         << ") target (" << r.target_x0 << ", " << r.target_y0 << ")-(" << r.target_x1 << ", " << r.target_y1 << ")";
}

namespace {

struct RectanglesCase {
    const char* what;
    sf::Vector2u picture;
    sf::Vector2i corner;
    bool bottom_up;
    BlitRectangles expected;  // on a 200 x 100 target
};

// Rows count upward in both framebuffers: the target's row 0 is its bottom. A picture kept top row first is turned
// over (target y0 above y1); one kept bottom row first goes across as it is.
TEST(CopyRectangles, CutThePictureToTheTargetAndTurnItOverOnlyWhenKeptTopRowFirst) {
    const RectanglesCase cases[] = {
        {"inside, top row first", {50, 20}, {30, 10}, false, {0, 0, 50, 20, 30, 90, 80, 70}},
        {"inside, bottom row first", {50, 20}, {30, 10}, true, {0, 0, 50, 20, 30, 70, 80, 90}},
        {"the whole target", {200, 100}, {0, 0}, true, {0, 0, 200, 100, 0, 0, 200, 100}},
        {"off the top left, top row first", {50, 20}, {-10, -5}, false, {10, 5, 50, 20, 0, 100, 40, 85}},
        {"off the top left, bottom row first", {50, 20}, {-10, -5}, true, {10, 0, 50, 15, 0, 85, 40, 100}},
        {"off the bottom right, bottom row first", {50, 20}, {170, 90}, true, {0, 10, 30, 20, 170, 0, 200, 10}},
        {"taller than the target, climbing past its top",
         {200, 300},
         {0, -120},
         true,
         {0, 80, 200, 180, 0, 0, 200, 100}},
    };
    for (const RectanglesCase& c : cases) {
        const std::optional<BlitRectangles> copy = copy_rectangles(c.picture, {200, 100}, c.corner, c.bottom_up);
        ASSERT_TRUE(copy.has_value()) << c.what;
        EXPECT_EQ(*copy, c.expected) << c.what;
    }
}

TEST(CopyRectangles, NoneWhenNoPixelOfThePictureLandsOnTheTarget) {
    const sf::Vector2i corners[] = {{-50, 0}, {200, 0}, {0, -20}, {0, 100}, {-50, -20}};
    for (const sf::Vector2i corner : corners) {
        EXPECT_FALSE(copy_rectangles({50, 20}, {200, 100}, corner, true).has_value()) << corner.x << ", " << corner.y;
    }
}

}  // namespace
