// What the overlay lists as drawing at a time, against the show's running order: every block, the sprites'
// phases, the scene numbers and the edges of the windows.

#include "cue_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "text/show_script.h"

namespace {

// The line of `table` whose window opens at `from` seconds, under `letter` as the overlay lists it; its words are the
// show's own.
template <typename Cues>
std::string line_opening_at(const char* letter, const Cues& table, double from) {
    for (const TextCue& cue : table) {
        if (cue.window.from == from) {
            return letter + std::string(cue.text);
        }
    }
    return "(no line of the script opens at " + std::to_string(from) + " s)";
}

std::string words(double from) {
    return line_opening_at("F: ", title_and_beat_cues, from);
}

std::string credit(double from) {
    return line_opening_at("G: ", end_credit_cues, from);
}

struct CueCase {
    float show_time;
    std::vector<std::string> cues;
};

void PrintTo(const CueCase& c, std::ostream* out) {
    *out << c.show_time << " s";
}

class CuesAtTime : public ::testing::TestWithParam<CueCase> {};

TEST_P(CuesAtTime, AreWhatDrawsThenInDrawingOrder) {
    EXPECT_EQ(cues_drawing_at(GetParam().show_time), GetParam().cues);
}

const float float_below_9_4 = 9.4f;  // the float nearest 9.4 lies below it
const float float_above_9_4 = std::nextafter(float_below_9_4, 10.0f);

INSTANTIATE_TEST_SUITE_P(
    RunningOrder, CuesAtTime,
    ::testing::Values(
        CueCase{0.5f, {}}, CueCase{1.41f, {words(1.4)}},
        // Both ends of a window count: the first title line ends as the second and the first dial begin.
        CueCase{4.0f, {"E: dial, 1 copy", words(2.07), words(4.0)}}, CueCase{float_below_9_4, {"E: dial, 6 copies"}},
        CueCase{float_above_9_4, {"D: cross bars", words(9.4)}},
        CueCase{29.2f,
                {"A: sprite_background1 (hold)", "A: sprite_qbx_3 (fade-in)", "B: scene 2 glenz", "D: sweep bars"}},
        CueCase{29.5f, {"A: sprite_background1 (hold)", "A: sprite_qbx_3 (hold)", "B: scene 2 glenz", "D: sweep bars"}},
        CueCase{30.0f,
                {"A: sprite_background1 (hold)", "A: sprite_qbx_3 (fade-out)", "B: scene 2 glenz", "D: sweep bars"}},
        CueCase{62.5f,
                {"A: sprite_background1 (hold)", "A: sprite_karate_01 (hold)", "A: sprite_karate_02 (hold)",
                 "A: sprite_karate_03 (hold)", "A: sprite_karate_04 (hold)", "A: sprite_gizmo (fade-out)"}},
        CueCase{75.0f, {"A: sprite_background1 (hold)", "B: scene 6 multi", "B: scene 7 multi"}},
        // The background's guard cuts it off at 111 s, a second into its fade-out.
        CueCase{111.5f, {"A: sprite_dance_tree (hold)", "B: scene 10 dancing_tree"}}, CueCase{135.2f, {}},
        CueCase{143.2f, {"A: sprite_morse_code (fade-in)", "B: scene 11 end_object3", credit(143)}},
        CueCase{165.0f, {"A: sprite_morse_code (fade-out)", credit(149.5), credit(165)}}, CueCase{171.0f, {}}));

}  // namespace
