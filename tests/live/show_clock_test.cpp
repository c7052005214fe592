#include "live/show_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "show/steady_run.h"

namespace {

constexpr double frame = 1.0 / steady_fps;  // seconds, one frame of the show

struct Step {
    double wall;                        // seconds of wall clock since the last frame
    std::optional<MusicReading> music;  // what the sound library reports then
    double expected;                    // the show time of this frame
};

struct ClockCase {
    const char* name;
    std::vector<Step> steps;
};

const ClockCase clock_cases[] = {
    {"without music the wall clock runs the show", {{frame, {}, frame}, {0.5, {}, frame + 0.5}}},
    {"music in step leaves the clock as the wall clock runs it",
     {{0.1, MusicReading{0.1, 0}, 0.1}, {0.1, MusicReading{0.2, 0}, 0.2}}},
    {"what is heard is the offset less the latency",
     {{0.1, MusicReading{0.15, 0.05}, 0.1}, {0.1, MusicReading{0.25, 0.05}, 0.2}}},
    {"music a little ahead pulls the clock a tenth of the way",
     {{0.1, MusicReading{0.11, 0}, 0.101}, {0.1, MusicReading{0.21, 0}, 0.2019}}},
    {"music a little behind slows the clock without stopping it", {{0.1, MusicReading{0.09, 0}, 0.099}}},
    {"music ahead by more than two frames re-seats the clock onto it",
     {{frame, MusicReading{0.5, 0.1}, 0.4}, {frame, MusicReading{0.5 + frame, 0.1}, 0.4 + frame}}},
    {"music behind by more than two frames holds the clock until it catches up",
     {{1.0, {}, 1.0}, {frame, MusicReading{0.9, 0}, 1.0}, {frame, MusicReading{1.0, 0}, 1.0 + 0.9 * frame}}},
    {"music that has not started yet holds the show at its start",
     {{frame, MusicReading{0, 0.08}, 0},
      {frame, MusicReading{0.02, 0.08}, 0},
      {frame, MusicReading{0.1, 0.08}, frame + 0.1 * (0.02 - frame)}}},
    {"music standing still for longer than it may is left and the wall clock runs on",
     {{0.5, MusicReading{10.0, 0}, 10.0},
      {1.5, MusicReading{10.0, 0}, 10.0},
      {0.5, MusicReading{10.0, 0}, 10.0},
      {0.1, MusicReading{10.0, 0}, 10.1},
      {0.1, MusicReading{10.0, 0}, 10.2}}},
    {"music that moves again after a rest is followed again",
     {{0.5, MusicReading{10.0, 0}, 10.0}, {2.5, MusicReading{10.0, 0}, 12.5}, {frame, MusicReading{20.0, 0}, 20.0}}},
    {"music that has ended leaves the clock to the wall clock",
     {{frame, MusicReading{172.9, 0}, 172.9}, {0.1, {}, 173.0}}},
};

TEST(ShowClock, FollowsTheMusicAsHeard) {
    for (const ClockCase& c : clock_cases) {
        ShowClock clock;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            EXPECT_NEAR(clock.advance(step.wall, step.music), step.expected, 1e-9) << c.name << ", frame " << i;
        }
    }
}

// A stream whose reported position moves in the mixer's steps, jitters and stalls: the clock never runs backwards,
// and once the music runs freely again it is back within a frame of what is heard.
TEST(ShowClock, NeverRunsBackwardsAndSettlesOnTheMusic) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);
    constexpr double mixer_step = 0.023;  // seconds of sound the mixer mixes at a time
    ShowClock clock;
    double music = 0, last = 0;
    for (int i = 0; i < 6000; ++i) {
        const double step  = frame + jitter(random);
        const bool stalled = i % 600 < 30;  // half a second of silence every 10 s, which leaves the music later
        if (!stalled) {
            music += step;
        }
        const double reported = std::floor(music / mixer_step) * mixer_step;
        const double time     = clock.advance(step, MusicReading{reported + 0.05, 0.05});
        ASSERT_GE(time, last) << "frame " << i;
        last = time;
        if (i % 600 == 300) {
            EXPECT_NEAR(time, music - mixer_step / 2, frame) << "frame " << i;
        }
    }
}

}  // namespace
