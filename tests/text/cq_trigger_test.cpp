// The one-shot start of the radio call with the end credits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "text/end_credits.h"

namespace {

// The smallest float above t, used to test the first moment past the window's end.
float next_up(float t) {
    return std::nextafter(t, std::numeric_limits<float>::infinity());
}

struct StartCase {
    const char* name;
    bool cq_played;
    float show_time;
    bool starts;
};

// Both ends of the window count: 143 and 152 start the call, the floats just outside them do not,
// and a flag already set blocks it anywhere.
const StartCase start_cases[] = {
    {"before the window", false, std::nextafter(143.0f, 0.0f), false},
    {"on the first moment", false, 143.0f, true},
    {"inside", false, 147.5f, true},
    {"on the last moment", false, 152.0f, true},
    {"past the window", false, next_up(152.0f), false},
    {"at the start of the show", false, 0.0f, false},
    {"already played, inside", true, 143.0f, false},
    {"already played, later inside", true, 150.0f, false},
};

TEST(CqTrigger, StartsOnlyInsideItsWindowAndOnlyWhenNotYetPlayed) {
    for (const StartCase& c : start_cases) {
        EXPECT_EQ(cq_starts_now(c.cq_played, c.show_time), c.starts) << c.name;
    }
}

// Frame times of a steady 60 frames-per-second run from `from` up to `to` seconds.
std::vector<float> steady_frames(double from, double to) {
    std::vector<float> frames;
    // Each time is computed from its frame index rather than summed, so it does not drift. From
    // 140 to 155 this gives 901 frames, one of them exactly 143 (140 + 180 / 60.0).
    for (long n = 0; from + n / 60.0 <= to; ++n) {
        frames.push_back(static_cast<float>(from + n / 60.0));
    }
    return frames;
}

struct RunCase {
    const char* name;
    std::vector<float> frames;
    bool played_before;
    int plays;
    float played_at;  // show time of the frame that started the call, when it did
};

// The two stall cases pin the closed end: a frame at 152.01 jumps past the window, while one at
// exactly 152 plays there.
const RunCase run_cases[] = {
    {"frames running through 143..152", steady_frames(140.0, 155.0), false, 1, 143.0f},
    {"a whole show", steady_frames(0.0, 172.0), false, 1, 143.0f},
    {"closed before 143", steady_frames(100.0, 142.99), false, 0, 0},
    {"a stall over the whole window", {142.9f, 152.01f, 160.0f}, false, 0, 0},
    {"the only frame inside is the last moment", {142.9f, 152.0f, 160.0f}, false, 1, 152.0f},
    {"a stall into the window", {100.0f, 151.5f, 151.52f, 160.0f}, false, 1, 151.5f},
    {"already played", steady_frames(140.0, 155.0), true, 0, 0},
};

TEST(CqTrigger, PlaysOnceInTheFirstFrameInsideTheWindow) {
    for (const RunCase& c : run_cases) {
        bool cq_played                      = c.played_before;
        int plays                           = 0;
        float played_at                     = -1;
        float show_time                     = 0;
        // Starts true and is ANDed with cq_played on each play, so it stays true only if the flag
        // was already set whenever play_cq ran.
        bool flag_set_before_play           = true;
        const std::function<void()> play_cq = [&] {
            ++plays;
            played_at            = show_time;
            flag_set_before_play = flag_set_before_play && cq_played;
        };
        for (float frame : c.frames) {
            show_time = frame;
            run_cq_trigger(show_time, cq_played, play_cq);
        }
        EXPECT_EQ(plays, c.plays) << c.name;
        EXPECT_EQ(cq_played, c.played_before || c.plays > 0) << c.name;  // set once and never cleared
        EXPECT_TRUE(flag_set_before_play) << c.name;
        // played_at is checked only when a play was expected, since otherwise it stays -1.
        if (c.plays > 0) {
            EXPECT_EQ(played_at, c.played_at) << c.name;
        }
    }
}

}  // namespace
