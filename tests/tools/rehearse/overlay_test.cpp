// The overlay's figures: the frame times it keeps for the strip graph, and its status lines.

#include "overlay.h"

#include <gtest/gtest.h>

namespace {

// The buffer keeps frame_times_kept entries, dropping the oldest as new ones come. Adding 1 to 200
// and finding 21 at index 0 means 180 are kept, which is three seconds at 60 frames per second. An
// empty buffer counts 0 and its mean is 0 rather than a division by zero.
TEST(FrameTimes, KeepTheLastThreeSecondsOldestFirst) {
    FrameTimes times;
    EXPECT_EQ(times.count(), 0);
    EXPECT_EQ(times.mean(), 0.0f);
    for (int i = 1; i <= 200; ++i) {
        times.add(static_cast<float>(i));
    }
    ASSERT_EQ(times.count(), frame_times_kept);
    EXPECT_EQ(times.at(0), 21.0f);  // the first 20 have gone
    EXPECT_EQ(times.at(frame_times_kept - 1), 200.0f);
    EXPECT_EQ(times.worst(), 200.0f);
    // The values kept run evenly from 21 to 200, so their mean is the midpoint of the two ends,
    // 110.5.
    EXPECT_FLOAT_EQ(times.mean(), (21.0f + 200.0f) / 2);
}

// Before the buffer fills, index 0 is the first value added. The mean covers only the values so
// far: (16 + 40) / 2 = 28.
TEST(FrameTimes, BeforeFillingUpStartAtTheFirst) {
    FrameTimes times;
    times.add(16.0f);
    times.add(40.0f);
    EXPECT_EQ(times.count(), 2);
    EXPECT_EQ(times.at(0), 16.0f);
    EXPECT_EQ(times.at(1), 40.0f);
    EXPECT_FLOAT_EQ(times.mean(), 28.0f);
}

TEST(OverlayStatus, ShowsTimeFrameLoopSoundsAndFrameTimes) {
    // The reading is paused at 116.7576 s with the loop 110 to 118 on, no music position and the
    // call 2.5 s in. Frame 7005 is round(116.7576 × 60). The time shows to three places as
    // 116.758. The mean is (10 + 30) / 2 = 20 ms, the worst is 30 ms, and the 16.7 ms line is one
    // frame at 60 fps.
    OverlayReading reading{Playhead{116.7576, true, 110, 118, Loop{110, 118, true}}, std::nullopt, 2.5, {}};
    FrameTimes times;
    times.add(10.0f);
    times.add(30.0f);
    const std::vector<std::string> expected{
        "116.758 s   frame 7005   paused",
        "loop 110.000 - 118.000  on",
        "music ended   radio call 2.500 s",
        "frames 20.0 ms mean, 30.0 ms worst (line: 16.7 ms)",
    };
    EXPECT_EQ(overlay_status_lines(reading, times), expected);
    // Flipping each field shows the other wording: "playing", "off", a music time, and "-" when
    // there is no call offset.
    reading.head.paused                  = false;
    reading.head.loop.on                 = false;
    reading.music_at                     = 116.75;
    reading.cq_offset                    = std::nullopt;
    const std::vector<std::string> lines = overlay_status_lines(reading, times);
    EXPECT_EQ(lines[0], "116.758 s   frame 7005   playing");
    EXPECT_EQ(lines[1], "loop 110.000 - 118.000  off");
    EXPECT_EQ(lines[2], "music 116.750 s   radio call -");
}

}  // namespace
