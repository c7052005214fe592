/*
 * Checks that TimeWindow::contains gives, for a float show time, the answer the window's written
 * decimal bounds would give, with both ends included. Each case pairs a window with a float at or
 * one step from one of its bounds, and says whether that float lies inside.
 */
#include "common/time_window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The next representable float above `value`, one step toward 1000; every bound used here lies
// below 1000.
float next_up(float value) {
    return std::nextafter(value, 1000.0f);
}

// One probe: a window, a show time at or one float step from a bound, and the answer expected.
struct BoundCase {
    const char* name;
    TimeWindow window;
    float show_time;
    bool inside;
};

// The float nearest to a decimal bound lies on one side of it or the other; the test must answer as the
// decimal does, not as the float does.
const BoundCase bound_cases[] = {
    {"float nearest 9.4 is below a window from 9.4", {9.4, 10.0}, 9.4f, false},
    {"next float up from 9.4 is inside", {9.4, 10.0}, next_up(9.4f), true},
    {"float nearest 9.4 is inside a window to 9.4", {7.9, 9.4}, 9.4f, true},
    {"next float up from 9.4 is past a window to 9.4", {7.9, 9.4}, next_up(9.4f), false},
    {"float nearest 25.3 is below a window from 25.3", {25.3, 33.41}, 25.3f, false},
    {"next float up from 25.3 is inside", {25.3, 33.41}, next_up(25.3f), true},
    {"float nearest 15.7 is inside a window to 15.7", {11.85, 15.7}, 15.7f, true},
    {"float nearest 44.9 is past a window to 44.9", {43.0, 44.9}, 44.9f, false},
    {"float nearest 26.19 is past a window to 26.19", {25.29, 26.19}, 26.19f, false},
    {"float 25.29 is inside a window from 25.29", {25.29, 26.19}, 25.29f, true},
    {"whole-number lower bound is inclusive", {4.0, 6.0}, 4.0f, true},
    {"whole-number upper bound is inclusive", {2.07, 4.0}, 4.0f, true},
    {"just below a whole-number bound is outside", {4.0, 6.0}, std::nextafter(4.0f, 0.0f), false},
    {"142.25 is held exactly and is inclusive", {138.0, 142.25}, 142.25f, true},
    {"just past 142.25 is outside", {138.0, 142.25}, next_up(142.25f), false},
};

// Each case's name is streamed on failure, so a failing bound names itself.
TEST(TimeWindow, DecimalBoundsCompareAsTheDecimalDoes) {
    for (const BoundCase& c : bound_cases) {
        EXPECT_EQ(c.window.contains(c.show_time), c.inside) << c.name;
    }
}

}  // namespace
