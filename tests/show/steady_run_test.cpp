// The steady-run rules every program that draws a frame on its own relies on: when a frame is shown, which frame
// is nearest a time, and the spin angle a frame comes in with and draws with, against the timeline stepping the
// angle frame after frame.

#include "show/steady_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "show/show.h"

namespace {

constexpr double one_frame = 1.0 / steady_fps;

TEST(SteadyRun, FrameTimesAreTheNearestFloats) {
    EXPECT_EQ(planned_show_time(8580, 60), 143.0f);
    EXPECT_EQ(planned_show_time(564, 60), 9.4f);
    EXPECT_EQ(planned_show_time(10320, 60), 172.0f);
    EXPECT_EQ(planned_show_time(4300, 25), 172.0f);
    EXPECT_EQ(planned_show_time(564), 9.4f);  // 60 frames per second unless told otherwise
}

TEST(SteadyRun, TheNearestFrameIsCountedAtSixtyPerSecond) {
    EXPECT_EQ(nearest_frame(0.0), 0);
    EXPECT_EQ(nearest_frame(110.0), 6600);
    EXPECT_EQ(nearest_frame(24.0 + 0.4 * one_frame), 1440);
    EXPECT_EQ(nearest_frame(24.0 + 0.6 * one_frame), 1441);
}

// The angle step runs before the blocks that read the angle, so the angle a frame draws with is one step past the
// one it came in with.
TEST(SteadyRun, TheTimelineStepsTheAngleBeforeTheBarsAndTheDialReadIt) {
    const auto place = [](Block block) {
        const auto found = std::find_if(std::begin(timeline_blocks), std::end(timeline_blocks),
                                        [block](const TimelineBlock& row) { return row.block == block; });
        EXPECT_NE(found, std::end(timeline_blocks));
        return found - std::begin(timeline_blocks);
    };
    EXPECT_LT(place(Block::angle_step), place(Block::bars));
    EXPECT_LT(place(Block::angle_step), place(Block::dial));
}

// Over more than two turns, every frame's angles are those of a run that started at the show's first angle and
// stepped once per frame: frames seeked to by time, and frames drawn with a given angle, all agree with it.
TEST(SteadyRun, AnglesAreThoseOfARunSteppedFrameByFrameFromTheStart) {
    int angle = ShowState{}.spin_angle;  // coming into frame 0
    for (long frame = 0; frame <= 800; ++frame) {
        const double seconds = frame_seconds(frame);
        ASSERT_EQ(spin_angle_entering(frame), angle) << "frame " << frame;
        angle = step_spin_angle(angle);
        ASSERT_EQ(steady_spin_angle(seconds), angle) << "frame " << frame;
        ASSERT_EQ(steady_spin_angle(seconds + 0.4 * one_frame), angle) << "frame " << frame;
        ASSERT_EQ(spin_angle_before(angle), spin_angle_entering(frame)) << "frame " << frame;
    }
}

}  // namespace
