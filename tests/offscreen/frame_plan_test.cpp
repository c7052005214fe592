/*
 * Checks plan_frames, which turns a span of show seconds and a frame rate into the first and last
 * frames to render, both ends included. The cases show a --to past 172 s cut back to the show's
 * end, a decimal start landing on the first frame whose float time reaches it, and a span shorter
 * than a frame still giving one frame.
 */
#include "offscreen/frame_plan.h"

#include <gtest/gtest.h>

namespace {

struct SpanCase {
    const char* name;
    double from, to;
    int fps;
    long first, last;
};

const SpanCase span_cases[] = {
    {"whole show at 60 fps: frames 0 to 10320", 0, 172, 60, 0, 10320},
    {"a --to past the end stops at the show's end", 0, 500, 60, 0, 10320},
    {"140 to 150 s", 140, 150, 60, 8400, 9000},
    {"whole show at 25 fps", 0, 172, 25, 0, 4300},
    // Frame 564 at 60 fps is the float nearest 9.4, which lies below 9.4: the first frame past it is 565.
    {"a decimal start rounds to the frame whose float time reaches it", 9.4, 10, 60, 565, 600},
    {"a span shorter than a frame still renders one frame", 3.001, 3.002, 60, 181, 181},
};

// A span shorter than a frame gives first equal to last: 3.001 and 3.002 s at 60 fps are both just
// past frame 180, so both ends are 181.
TEST(FramePlan, SpansStartAndEndAtTheFirstFramesAtOrPastTheirBounds) {
    for (const SpanCase& c : span_cases) {
        const FrameSpan span = plan_frames(c.from, c.to, c.fps);
        EXPECT_EQ(span.first, c.first) << c.name;
        EXPECT_EQ(span.last, c.last) << c.name;
    }
    // count() includes both ends: frames 0 to 10320 are 10321 frames.
    EXPECT_EQ(plan_frames(0, 172, 60).count(), 10321);
}

}  // namespace
