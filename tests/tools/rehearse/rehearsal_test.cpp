// The rehearsal player's rules: the show's state at any moment, and how the playhead plays, seeks, steps, pauses,
// stops and loops.

#include "rehearsal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effects/spin_angle.h"
#include "show/steady_run.h"

namespace {

constexpr SoundLengths show_sounds{173.0, 10.16};  // seconds: the music and the radio call as built
// At 60 frames per second this is 1/60 s, the grid that frame stepping snaps to.
constexpr double one_frame = 1.0 / steady_fps;

// ---- The state at a time ----

struct StateCase {
    double seconds;
    int angle_drawn;  // the spin angle the bars and the dial read in that frame
    bool cq_played;
    std::optional<double> cq_offset;  // seconds into the radio call
    std::optional<double> music_at;   // seconds into the music
};

// Names a failing case by its time only, so a failure in gtest's output reads as, for example,
// "145.5 s".
void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.seconds << " s";
}

class StateAtTime : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateAtTime, IsWhatTheLiveShowHoldsThen) {
    const StateCase& c    = GetParam();
    const SeekState state = seek_state(c.seconds, show_sounds);
    // Frame n = round(seconds x 60) of a steady run draws with angle (n + 1) mod 360, after its own step.
    EXPECT_EQ(step_spin_angle(state.show.spin_angle), c.angle_drawn);
    EXPECT_EQ(state.show.cq_played, c.cq_played);
    // Asserting presence first stops the test before an empty optional is dereferenced.
    ASSERT_EQ(state.cq_offset.has_value(), c.cq_offset.has_value());
    if (c.cq_offset) {
        // The call offset is compared with a tolerance. The music position is compared exactly,
        // because in every case it equals the time sought.
        EXPECT_NEAR(*state.cq_offset, *c.cq_offset, 1e-5);
    }
    ASSERT_EQ(state.music_at.has_value(), c.music_at.has_value());
    if (c.music_at) {
        EXPECT_DOUBLE_EQ(*state.music_at, *c.music_at);
    }
}

// Each drawn angle is (round(t × 60) + 1) mod 360. At 22.5 s that is frame 1350, and 1351 − 3 ×
// 360 = 271. At 143 s it is frame 8580, and 8581 − 23 × 360 = 301. At 145.5 s the call is 145.5 −
// 143 = 2.5 s in. At 153.5 s the time is past 153.16, so there is no offset.
INSTANTIATE_TEST_SUITE_P(
    Times, StateAtTime,
    ::testing::Values(StateCase{0.0, 1, false, std::nullopt, 0.0},
                      StateCase{5.99, 0, false, std::nullopt, 5.99},        // frame 359: the angle wraps to 0
                      StateCase{22.5, 271, false, std::nullopt, 22.5},      // frame 1350
                      StateCase{142.99, 300, false, std::nullopt, 142.99},  // the call has not started yet
                      StateCase{143.0, 301, true, 0.0, 143.0},              // the frame that starts the call
                      StateCase{145.5, 91, true, 2.5, 145.5},               // inside the call
                      StateCase{152.5, 151, true, 9.5, 152.5},              // past its window, still sounding
                      StateCase{153.5, 211, true, std::nullopt, 153.5},     // the call is over
                      StateCase{172.0, 241, true, std::nullopt, 172.0}));

// The music's length is an exclusive end: 169.9 s still has music, and exactly 170.0 s does not.
TEST(StateAtTime, HasNoMusicPastTheMusicsEnd) {
    const SoundLengths short_music{170.0, 10.16};
    EXPECT_TRUE(seek_state(169.9, short_music).music_at.has_value());
    EXPECT_FALSE(seek_state(170.0, short_music).music_at.has_value());
    EXPECT_FALSE(seek_state(171.0, short_music).music_at.has_value());
}

// ---- Playing, stopping and looping ----

TEST(Playhead, PlaysOnInRealTimeAndNotAtAllWhilePaused) {
    // Going by the cases in this file, start_playhead takes from, to, loop on and paused. A paused
    // head does not advance however large the step is.
    Playhead head = start_playhead(10, 172, false, false);
    EXPECT_EQ(advance(head, 0.5), Move::none);
    EXPECT_DOUBLE_EQ(head.time, 10.5);
    head.paused = true;
    EXPECT_EQ(advance(head, 3.0), Move::none);
    EXPECT_DOUBLE_EQ(head.time, 10.5);
}

// Reaching `to` clamps the time to it, pauses the head and reports stopped once. Later advances
// report none and leave the time unchanged.
TEST(Playhead, StopsAtToAndPausesThere) {
    Playhead head = start_playhead(10, 20, false, false);
    head.time     = 19.9;
    EXPECT_EQ(advance(head, 0.5), Move::stopped);
    EXPECT_DOUBLE_EQ(head.time, 20.0);
    EXPECT_TRUE(head.paused);
    EXPECT_EQ(advance(head, 1.0), Move::none);
    EXPECT_DOUBLE_EQ(head.time, 20.0);
}

// Once the head is sought past `to`, it no longer stops there. It plays on until the show's end at
// 172 s, where it clamps and pauses.
TEST(Playhead, PlaysPastToOnceSeekedPastItAndStopsAtTheShowsEnd) {
    Playhead head = start_playhead(10, 20, false, false);
    seek(head, 25);
    EXPECT_EQ(advance(head, 1.0), Move::none);
    EXPECT_DOUBLE_EQ(head.time, 26.0);
    seek(head, 171.9);
    EXPECT_EQ(advance(head, 0.5), Move::stopped);
    EXPECT_DOUBLE_EQ(head.time, 172.0);
    EXPECT_TRUE(head.paused);
}

// Resuming from the stop point seeks back to `from` (10 s) and unpauses, reporting seeked rather
// than none.
TEST(Playhead, ResumingWhereItStoppedStartsAgainFromTheStart) {
    Playhead head = start_playhead(10, 20, false, false);
    head.time     = 19.9;
    advance(head, 0.5);
    EXPECT_EQ(toggle_pause(head), Move::seeked);
    EXPECT_DOUBLE_EQ(head.time, 10.0);
    EXPECT_FALSE(head.paused);
}

// Away from the stop point, toggling only flips paused, and the time stays at 15.
TEST(Playhead, PausesAndResumesWhereItIsAnywhereElse) {
    Playhead head = start_playhead(10, 20, false, false);
    head.time     = 15;
    EXPECT_EQ(toggle_pause(head), Move::none);
    EXPECT_TRUE(head.paused);
    EXPECT_EQ(toggle_pause(head), Move::none);
    EXPECT_FALSE(head.paused);
    EXPECT_DOUBLE_EQ(head.time, 15.0);
}

// The loop's end is inclusive: landing exactly on 118 still plays. The next step past it lands
// exactly on 110.0, dropping the 0.01 s overshoot.
TEST(Playhead, LoopsBackToTheLoopsStartOncePastItsEnd) {
    Playhead head = start_playhead(110, 118, true, false);
    head.time     = 117.99;
    EXPECT_EQ(advance(head, 0.01), Move::none);  // the loop's last instant is still played
    EXPECT_DOUBLE_EQ(head.time, 118.0);
    EXPECT_EQ(advance(head, 0.01), Move::seeked);
    EXPECT_DOUBLE_EQ(head.time, 110.0);
    EXPECT_FALSE(head.paused);
}

// A looping head sought beyond the loop's end wraps on its very next advance, however far past the
// end it is.
TEST(Playhead, ALoopingPlayheadSeekedPastTheLoopWrapsToItsStart) {
    Playhead head = start_playhead(110, 118, true, false);
    seek(head, 130);
    EXPECT_EQ(advance(head, one_frame), Move::seeked);
    EXPECT_DOUBLE_EQ(head.time, 110.0);
}

// With the loop switched off, the same end point acts as `to`: the head clamps at 118 and stops.
TEST(Playhead, WithLoopingSwitchedOffStopsAtTo) {
    Playhead head = start_playhead(110, 118, true, false);
    head.loop.on  = false;
    head.time     = 117.99;
    EXPECT_EQ(advance(head, 0.1), Move::stopped);
    EXPECT_DOUBLE_EQ(head.time, 118.0);
}

// ---- Seeking and stepping ----

struct SeekCase {
    double to;
    double lands;
};

// Seeks are clamped to the show, from 0 to 172 s. Even a clamped seek reports seeked.
TEST(Seek, KeepsInsideTheShow) {
    const SeekCase cases[] = {{-3.0, 0.0}, {0.0, 0.0}, {50.25, 50.25}, {172.0, 172.0}, {180.0, 172.0}};
    for (const SeekCase& c : cases) {
        Playhead head = start_playhead(10, 172, false, false);
        EXPECT_EQ(seek(head, c.to), Move::seeked);
        EXPECT_DOUBLE_EQ(head.time, c.lands) << "seek to " << c.to;
    }
}

struct StepCase {
    double from;
    int frames;
    double lands;
};

// The step starts from the nearest frame. 24.0 s is frame 1440, and so is 24.0 s plus 0.3 of a
// frame, so +1 lands on 1441/60. Steps clamp at 0 and 172 s yet still report seeked.
TEST(StepFrames, MovesAPausedPlayheadFromTheNearestFrame) {
    const StepCase cases[] = {
        {24.0, 1, 1441 * one_frame},
        {24.0, -1, 1439 * one_frame},
        {24.0 + 0.3 * one_frame, 1, 1441 * one_frame},  // off the frame grid: from the nearest frame
        {0.0, -1, 0.0},
        {172.0, 1, 172.0},
    };
    for (const StepCase& c : cases) {
        Playhead head = start_playhead(c.from, 172, false, true);
        head.time     = c.from;
        EXPECT_EQ(step_frames(head, c.frames), Move::seeked);
        EXPECT_NEAR(head.time, c.lands, 1e-12) << c.from << " by " << c.frames;
    }
}

// Stepping needs a paused head. A playing head is left where it is, and the step reports none.
TEST(StepFrames, LeavesAPlayingPlayheadAlone) {
    Playhead head = start_playhead(24, 172, false, false);
    EXPECT_EQ(step_frames(head, 1), Move::none);
    EXPECT_DOUBLE_EQ(head.time, 24.0);
}

// ---- The loop's marks ----

struct MarkCase {
    const char* what;
    bool start_mark;  // `[` when true, `]` when false
    double at;
    bool changed;
    double loop_from, loop_to;
};

// Each case starts from the loop 110 to 118, switched on. A start at 120, past the end, moves the
// end to 172. An end at 105, before the start, moves the start to 0. A mark that would leave less
// than a frame of loop is refused and changes nothing: 172 − 171.995 = 0.005 s is under 1/60 s.
// The loop stays on whatever the outcome.
TEST(LoopMarks, SetOneEndAndKeepTheLoopTheRightWayRound) {
    const MarkCase cases[] = {
        {"start inside", true, 112, true, 112, 118},
        {"start past the end: the end goes to the show's end", true, 120, true, 120, 172},
        {"end inside", false, 115, true, 110, 115},
        {"end before the start: the start goes to 0", false, 105, true, 0, 105},
        {"end at 0 would leave no loop", false, 0, false, 110, 118},
        {"start at the show's end would leave no loop", true, 172, false, 110, 118},
        {"start less than a frame before the show's end", true, 171.995, false, 110, 118},
    };
    for (const MarkCase& c : cases) {
        Playhead head = start_playhead(110, 118, true, true);
        head.time     = c.at;
        EXPECT_EQ(c.start_mark ? set_loop_start(head) : set_loop_end(head), c.changed) << c.what;
        EXPECT_DOUBLE_EQ(head.loop.from, c.loop_from) << c.what;
        EXPECT_DOUBLE_EQ(head.loop.to, c.loop_to) << c.what;
        EXPECT_TRUE(head.loop.on) << c.what;
    }
}

// ---- Following the music ----

TEST(MusicFollower, WaitsForTheMusicToMoveAfterItWasPlaced) {
    // After place, position gives nothing while the reported music time still equals the placed
    // time. The first report that differs is returned as it stands.
    MusicFollower follower;
    follower.place(110.0);
    EXPECT_FALSE(follower.position(110.0, 1.00).has_value());
    EXPECT_FALSE(follower.position(110.0, 1.05).has_value());
    const auto first = follower.position(110.0232, 1.06);
    ASSERT_TRUE(first.has_value());
    EXPECT_DOUBLE_EQ(*first, 110.0232);
}

// Between reports, the position counts on by the time elapsed: 110.0232 reported at 2.0 becomes
// 110.0332 at 2.01. A fresh report replaces the estimate. If reports stall, counting on stops at
// longest_music_step past the last report.
TEST(MusicFollower, CountsOnBetweenReportedStepsButNotPastAStall) {
    MusicFollower follower;
    follower.place(110.0);
    follower.position(110.0232, 2.0);
    EXPECT_NEAR(*follower.position(110.0232, 2.01), 110.0332, 1e-9);
    EXPECT_NEAR(*follower.position(110.0464, 2.02), 110.0464, 1e-9);  // a new step is taken as it is reported
    EXPECT_NEAR(*follower.position(110.0464, 5.0), 110.0464 + longest_music_step, 1e-9);
}

// Placing again brings back the wait, so an old report cannot move the position after a seek.
TEST(MusicFollower, WaitsAgainWhenPlacedAgain) {
    MusicFollower follower;
    follower.place(110.0);
    follower.position(110.0232, 2.0);
    follower.place(50.0);
    EXPECT_FALSE(follower.position(50.0, 2.1).has_value());
}

}  // namespace
