/*
 * Checks timed_sprite_frame, which turns a SpriteTiming and a show time into whether the sprite is
 * drawn, its alpha and its truncated position. The expected figures are worked out for four of the
 * show's cues, for overlapping ramps and for ramps of no length. As the ZeroDurations cases show,
 * a timing's twelve numbers are the start, the glide-in and fade-in lengths, out_start, the
 * glide-out and fade-out lengths, then the start, hold and end points.
 */
#include "sprites/timed_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>

namespace {

// The arguments of four of the show's cues.
constexpr SpriteTiming small_picture{21.0f, 0.5f, 0.5f, 22.0f, 0.5f, 0.5f, 500, 900, 520, 905, 540, 910};
// out_start 62.5 comes before the 5 s glide-in ends at 63, so both glides overlap; at 62.5 x =
// 1960 - 0.9 x 1160 = 916.
constexpr SpriteTiming figure{58.0f, 5.0f, 1.0f, 62.5f, 3.0f, 3.0f, 1960, 700, 800, 700, 2960, 400};
// A 210 s glide-in from y 1800 toward -2900 that is still under way when the fade-out starts at
// 110.
constexpr SpriteTiming background{25.75f, 210.0f, 3.0f, 110.0f, 10.0f, 2.0f, 960, 1800, 960, -2900, 960, -2300};
// Start, hold and end are one point, so only the alpha changes.
constexpr SpriteTiming closing{143.0f, 2.0f, 2.0f, 163.0f, 1.0f, 2.0f, 960, 540, 960, 540, 960, 540};

struct FrameCase {
    const char* what;
    SpriteTiming timing;
    float show_time;
    SpriteFrame expected;
};

std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
    return out << c.what << " at " << std::setprecision(9) << c.show_time;
}

class TimedSpriteFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(TimedSpriteFrameTest, MatchesTheShowsFigures) {
    const FrameCase& c      = GetParam();
    const SpriteFrame frame = timed_sprite_frame(c.timing, c.show_time);
    // drawn is asserted first because alpha and position mean nothing for an undrawn frame; alpha
    // goes through int so both sides compare and print as numbers.
    ASSERT_EQ(frame.drawn, c.expected.drawn);
    if (c.expected.drawn) {
        EXPECT_EQ(static_cast<int>(frame.alpha), static_cast<int>(c.expected.alpha));
        EXPECT_EQ(frame.x, c.expected.x);
        EXPECT_EQ(frame.y, c.expected.y);
    }
}

// Only its drawn flag is ever compared.
constexpr SpriteFrame not_drawn{false, 0, 0, 0};

// The window runs from the start to out_start plus the fade-out, 22 + 0.5 for the small picture,
// and is closed at both ends: drawn at 21.0 and 22.5, not one float outside either.
INSTANTIATE_TEST_SUITE_P(
    ShowCues, TimedSpriteFrameTest,
    testing::Values(
        FrameCase{"small picture before its window", small_picture, std::nextafter(21.0f, 0.0f), not_drawn},
        FrameCase{"small picture opening, invisible at its start point", small_picture, 21.0f, {true, 0, 500, 900}},
        // k = 0.2: x = trunc(500 - 0.2 x -20) = 504, y = trunc(900 - 0.2 x -5) = 901
        FrameCase{"small picture gliding in", small_picture, 21.1f, {true, 51, 504, 901}},
        // 127.5 truncates to 127; y = 902.5 truncates to 902
        FrameCase{"small picture half faded in", small_picture, 21.25f, {true, 127, 510, 902}},
        FrameCase{"small picture at the end of its fade-in", small_picture, 21.5f, {true, 255, 520, 905}},
        FrameCase{"small picture holding", small_picture, 21.75f, {true, 255, 520, 905}},
        FrameCase{"small picture at out_start", small_picture, 22.0f, {true, 255, 520, 905}},
        FrameCase{"small picture half faded out", small_picture, 22.25f, {true, 127, 530, 907}},
        FrameCase{"small picture on its last drawn instant", small_picture, 22.5f, {true, 0, 540, 910}},
        FrameCase{"small picture after its window", small_picture, std::nextafter(22.5f, 100.0f), not_drawn},
        FrameCase{"figure still gliding in at out_start", figure, 62.5f, {true, 255, 916, 700}},
        // The glide-in has just reached (800, 700) and 0.5 s of glide-out is added: 255 - 42.5 = 212.5
        FrameCase{"figure with both glides", figure, 63.0f, {true, 212, 1160, 650}},
        FrameCase{"figure gone off the right edge", figure, 65.5f, {true, 0, 2960, 400}},
        // 1800 - (84.25 / 210) x 4700 = -85.595...: truncation toward zero gives -85, not -86
        FrameCase{"background at out_start", background, 110.0f, {true, 255, 960, -85}},
        // -107 from the glide-in, pushed back down by 0.1 x 600 = 60
        FrameCase{"background when its guard ends", background, 111.0f, {true, 127, 960, -47}},
        FrameCase{"background in the typical frame", background, 30.0f, {true, 255, 960, 1704}},
        FrameCase{"closing picture opening", closing, 143.0f, {true, 0, 960, 540}},
        FrameCase{"closing picture fully in", closing, 145.0f, {true, 255, 960, 540}},
        FrameCase{"closing picture holding", closing, 163.0f, {true, 255, 960, 540}},
        FrameCase{"closing picture on its last instant", closing, 165.0f, {true, 0, 960, 540}}));

// The last case shows that the window ends with the fade-out, at 11 + 1 = 12, although the
// glide-out would run on to 15.
INSTANTIATE_TEST_SUITE_P(Overlaps, TimedSpriteFrameTest,
                         testing::Values(
                             // The fade-out starts before the fade-in has ended: the fade-out's figure wins. At 10.5
                             // the fade-in alone would give 127, the fade-out gives 255 - 0.25 x 255 = 191.25.
                             FrameCase{"fade-out over an unfinished fade-in",
                                       {10.0f, 0.1f, 1.0f, 10.25f, 0.1f, 1.0f, 0, 0, 0, 0, 0, 0},
                                       10.5f,
                                       {true, 191, 0, 0}},
                             // move_out (0.25) shorter than fade_out (1): back on the hold point while still fading
                             FrameCase{"after a short glide-out",
                                       {10.0f, 0.5f, 0.5f, 11.0f, 0.25f, 1.0f, 0, 0, 100, 200, 300, 400},
                                       11.5f,
                                       {true, 127, 100, 200}},
                             // move_out (4) longer than fade_out (1): gone half-way, at 100 + 0.25 x 200 = 150
                             FrameCase{"at the end of a fade shorter than its glide",
                                       {10.0f, 0.5f, 0.5f, 11.0f, 4.0f, 1.0f, 0, 0, 100, 200, 300, 400},
                                       12.0f,
                                       {true, 0, 150, 250}}));

// A ramp or glide of no length is already complete when it starts.
INSTANTIATE_TEST_SUITE_P(
    ZeroDurations, TimedSpriteFrameTest,
    testing::Values(
        FrameCase{
            "no fade-in", {5.0f, 1.0f, 0.0f, 7.0f, 1.0f, 1.0f, 0, 0, 100, 200, 300, 400}, 5.0f, {true, 255, 0, 0}},
        FrameCase{
            "no glide-in", {5.0f, 0.0f, 1.0f, 7.0f, 1.0f, 1.0f, 0, 0, 100, 200, 300, 400}, 5.0f, {true, 0, 100, 200}},
        FrameCase{
            "no fade-out", {5.0f, 1.0f, 1.0f, 7.0f, 1.0f, 0.0f, 0, 0, 100, 200, 300, 400}, 7.0f, {true, 0, 100, 200}},
        FrameCase{"no fade-out, just after",
                  {5.0f, 1.0f, 1.0f, 7.0f, 1.0f, 0.0f, 0, 0, 100, 200, 300, 400},
                  std::nextafter(7.0f, 8.0f),
                  not_drawn},
        FrameCase{"no glide-out",
                  {5.0f, 1.0f, 1.0f, 7.0f, 0.0f, 1.0f, 0, 0, 100, 200, 300, 400},
                  7.0f,
                  {true, 255, 300, 400}},
        FrameCase{"nothing but an instant",
                  {5.0f, 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0, 0, 100, 200, 300, 400},
                  5.0f,
                  {true, 0, 300, 400}}));

}  // namespace
