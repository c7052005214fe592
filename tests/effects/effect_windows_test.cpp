// Which of the bars and the dial calls a frame draws, by its show time.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/bar_layout.h"
#include "effects/dial_layout.h"

namespace {

// Stepping toward 1000 gives the very next float above t for every time in the table, so a case
// can sit one float past a window's end.
float next_up(float t) {
    return std::nextafter(t, 1000.0f);
}
// Stepping toward zero gives the next float below any positive t, just inside or just outside a
// window's start.
float next_down(float t) {
    return std::nextafter(t, 0.0f);
}

// One show time and what should be drawn there: sweep and cross say whether those bar windows hold
// the time.
struct FrameCase {
    const char* name;
    float show_time;
    bool sweep;
    bool cross;
    int dial_count;  // ring copies of the dial call drawn, 0 for none
};

// The cases straddle each window edge by a single float, because the float nearest a decimal such
// as 5.6 or 7.9 may lie below or above it, and the names say which; 10.0 and 30.0 show that window
// ends are included.
const FrameCase frame_cases[] = {
    {"before the first dial call", next_down(4.0f), false, false, 0},
    {"first dial call from 4.0", 4.0f, false, false, 1},
    {"float nearest 5.6 lies below 5.6", 5.6f, false, false, 1},
    {"past 5.6", next_up(5.6f), false, false, 0},
    {"second dial call from 6.0", 6.0f, false, false, 2},
    {"float nearest 7.6 lies below 7.6", 7.6f, false, false, 2},
    {"past 7.6", next_up(7.6f), false, false, 0},
    {"float below 7.9", next_down(7.9f), false, false, 0},
    {"float nearest 7.9 lies above 7.9", 7.9f, false, false, 6},
    {"float nearest 9.4: dial call 3, no cross bars", 9.4f, false, false, 6},
    {"next float up from 9.4: cross bars, no dial", next_up(9.4f), false, true, 0},
    {"just below 10.0: cross bars only", next_down(10.0f), false, true, 0},
    {"10.0: cross bars and sweep bars", 10.0f, true, true, 0},
    {"just past 10.0: sweep bars only", next_up(10.0f), true, false, 0},
    {"float nearest 15.7 lies below 15.7", 15.7f, true, false, 0},
    {"fourth dial call over the sweep bars", next_up(15.7f), true, false, 4},
    {"float nearest 16.8 lies below 16.8", 16.8f, true, false, 4},
    {"past 16.8", next_up(16.8f), true, false, 0},
    {"30.0 is the sweep bars' last instant", 30.0f, true, false, 0},
    {"just past 30.0", next_up(30.0f), false, false, 0},
};

TEST(EffectWindows, EachFrameDrawsTheEffectsWhoseWindowsHoldItsTime) {
    for (const FrameCase& c : frame_cases) {
        EXPECT_EQ(sweep_bars_window.contains(c.show_time), c.sweep) << c.name;
        EXPECT_EQ(cross_bars_window.contains(c.show_time), c.cross) << c.name;
        // dial_count keeps the count of the last call whose window holds the time, and stays 0
        // when none does.
        int dial_count = 0;
        int calls      = 0;
        for (const DialCall& call : dial_calls) {
            if (call.window.contains(c.show_time)) {
                dial_count = call.count;
                ++calls;
            }
        }
        // Windows must not overlap, so at most one dial call may claim any frame; a second match
        // would otherwise hide behind dial_count.
        EXPECT_LE(calls, 1) << c.name;
        EXPECT_EQ(dial_count, c.dial_count) << c.name;
    }
}

}  // namespace
