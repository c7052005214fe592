#include "effects/spin_angle.h"

#include <gtest/gtest.h>

namespace {

TEST(SpinAngle, StepsOneDegreeAndWrapsFrom359To0) {
    struct Case {
        int before;
        int after;
    };
    const Case cases[] = {{0, 1}, {1, 2}, {179, 180}, {358, 359}, {359, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(step_spin_angle(c.before), c.after) << "from " << c.before;
    }
}

// Frame k (counted from 1) reads the angle k mod 360, after its step, over two full turns.
TEST(SpinAngle, FrameAfterFrameItCountsFramesModulo360) {
    int angle = 0;  // at start-up
    for (int frame = 1; frame <= 720; ++frame) {
        angle = step_spin_angle(angle);
        ASSERT_EQ(angle, frame % 360) << "frame " << frame;
    }
}

}  // namespace
