/*
 * Checks the score text parser at three levels: note names become note numbers, single pattern
 * cells become a Cell, and whole texts become a Score of song settings, instruments, patterns,
 * sections and hits. A note name or cell parse returns an optional, empty when the text is
 * rejected. A score parse returns a ParsedScore whose error string is empty on success. The
 * failure tests compare exact messages, including the 1-based score line each one names.
 */
#include <gtest/gtest.h>

#include "synth/score.h"

namespace synth {
namespace {

// Numbers follow the MIDI scale with A4 at 69 and C0 at 12, so each octave adds 12; a sharp or
// flat moves by one and may cross the octave line, as Cb4 gives 59, the same as B3.
TEST(NoteName, GivesTheNoteNumber) {
    struct Case {
        const char* name;
        float note;
    };
    const Case cases[] = {
        {"A4", 69},  {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"Cb4", 59},
        {"B#3", 60}, {"C0", 12}, {"G8", 115}, {"F#1", 30}, {"E5", 76},
    };
    for (const Case& c : cases) {
        const auto note = parse_note_name(c.name);
        ASSERT_TRUE(note.has_value()) << c.name;
        EXPECT_EQ(*note, c.note) << c.name;
    }
}

TEST(NoteName, RejectsWhatIsNoNote) {
    // Letters must be upper case A to G, an octave digit must follow any accidental, only one
    // accidental is taken, and C9 fails although G8 (115) passes.
    for (const char* name : {"", "A", "H4", "a4", "C9", "C#", "C##4", "C4x", "4C", "Cb"}) {
        EXPECT_FALSE(parse_note_name(name).has_value()) << name;
    }
}

TEST(Cell, ReadsEmptyOffNotesChordsArpeggiosAndVelocity) {
    const auto empty = parse_cell(".");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->kind, Cell::Kind::empty);

    const auto off = parse_cell("-");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->kind, Cell::Kind::off);

    // Notes join with +, the arpeggio follows / with one character a step, where a reads as 10,
    // and the velocity follows : as a percentage, so 80 becomes 0.8; B2, D3 and F#3 give 47, 50
    // and 54.
    const auto chord = parse_cell("B2+D3+F#3/03a:80");
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->kind, Cell::Kind::notes);
    ASSERT_EQ(chord->count, 3);
    EXPECT_EQ(chord->notes[0], 47);
    EXPECT_EQ(chord->notes[1], 50);
    EXPECT_EQ(chord->notes[2], 54);
    ASSERT_EQ(chord->arp_steps, 3);
    EXPECT_EQ(chord->arp[0], 0);
    EXPECT_EQ(chord->arp[1], 3);
    EXPECT_EQ(chord->arp[2], 10);
    EXPECT_FLOAT_EQ(chord->velocity, 0.8f);

    // A bare note still counts as one arpeggio step and plays at full velocity.
    const auto single = parse_cell("C4");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->count, 1);
    EXPECT_EQ(single->arp_steps, 1);
    EXPECT_FLOAT_EQ(single->velocity, 1.0f);
}

TEST(Cell, RejectsMalformedCells) {
    // Velocities of 0 and 101 are refused, five arpeggio steps or five chord notes are too many,
    // and a + or / with nothing after it is refused.
    for (const char* token :
         {"..", "C4+", "+C4", "C4/", "C4/0x", "C4/01234", "C4:0", "C4:101", "C4:", "C4+D4+E4+F4+G4", "x"}) {
        EXPECT_FALSE(parse_cell(token).has_value()) << token;
    }
}

// The sixteen cells of pattern a make one bar, matching the section's bars 1; the hit line gives a
// time in seconds, an instrument, a cell and a hold in seconds.
const char* const small_score = R"(# a tiny song
song
  length 4
  seed 5
end
instrument lead
  wave1 saw
  filter lowpass
  cutoff 900
  level -6
end
pattern a
  C4 . . . D4 . . . - . . . E4 . . .
end
section one from 0 to 2 bars 1
  lead a
  level lead -6 0
  sweep lead -1
end
hit 3.25 lead G4+B4 0.5
)";

TEST(Score, ReadsEveryKindOfStatement) {
    const ParsedScore parsed = parse_score(small_score);
    ASSERT_EQ(parsed.error, "");
    const Score& score = parsed.score;
    EXPECT_EQ(score.song.length, 4);
    EXPECT_EQ(score.song.seed, 5u);
    ASSERT_EQ(score.instruments.size(), 1u);
    EXPECT_EQ(score.instruments[0].wave1, Wave::saw);
    EXPECT_EQ(score.instruments[0].filter, FilterMode::lowpass);
    EXPECT_EQ(score.instruments[0].cutoff, 900);
    EXPECT_EQ(score.instruments[0].level_db, -6);
    ASSERT_EQ(score.patterns.size(), 1u);
    // Sixteen rows make one bar, the unit the parser demands whole multiples of.
    EXPECT_EQ(score.patterns[0].rows.size(), 16u);
    ASSERT_EQ(score.sections.size(), 1u);
    const Section& section = score.sections[0];
    EXPECT_EQ(section.bars, 1);
    ASSERT_EQ(section.tracks.size(), 1u);
    // Tracks refer to patterns by their index in score.patterns, so pattern a is 0.
    EXPECT_EQ(section.tracks[0].patterns, std::vector<int>{0});
    ASSERT_EQ(section.levels.size(), 1u);
    EXPECT_EQ(section.levels[0].from, -6);
    EXPECT_EQ(section.levels[0].to, 0);
    ASSERT_EQ(section.sweeps.size(), 1u);
    EXPECT_EQ(section.sweeps[0].to, -1);  // one value: a constant
    ASSERT_EQ(score.hits.size(), 1u);
    EXPECT_EQ(score.hits[0].time, 3.25);
    EXPECT_EQ(score.hits[0].cell.count, 2);
    EXPECT_EQ(score.hits[0].hold, 0.5);
}

// A rest becomes -1 in a track's pattern list, and a line starting with | appends to the channel
// on the line above, so "a p rest" then "| p p" gives 0, -1, 0, 0 for the section's four bars.
TEST(Score, ContinuationLinesExtendTheChannelAbove) {
    const std::string text =
        "instrument a\nend\n"
        "pattern p\n . . . . . . . . . . . . . . . .\nend\n"
        "section s from 0 to 8 bars 4\n  a p rest\n  | p p\nend\n";
    const ParsedScore continued = parse_score(text);
    ASSERT_EQ(continued.error, "");
    EXPECT_EQ(continued.score.sections[0].tracks[0].patterns, (std::vector<int>{0, -1, 0, 0}));
}

TEST(Score, NamesTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Checks on a whole block, such as song length, decay or whole bars, report the line of its
    // closing end; statement checks report their own line; a block without end reports its opening
    // line; the last case, about the score as a whole, names no line.
    const Case cases[] = {
        {"tempo 120\n", "score line 1: unknown statement \"tempo\""},
        {"song\n  length 0\nend\n", "score line 3: song length must be between 0 and 600 seconds"},
        {"song\n  length abc\nend\n", "score line 2: \"abc\" is not a number"},
        {"instrument a\n  wave1 square\nend\n", "score line 2: unknown wave \"square\""},
        {"instrument a\n  decay 0\nend\n", "score line 3: instrument a: times must be above 0 (attack may be 0)"},
        {"instrument a\n  wobble 3\nend\n", "score line 2: unknown setting \"wobble\" or wrong number of values"},
        {"instrument a\n", "score line 1: instrument a has no \"end\""},
        {"instrument level\nend\n", "score line 1: \"level\" cannot name an instrument"},
        {"pattern p\n  C4 . .\nend\n", "score line 3: pattern p must hold whole bars of 16 rows"},
        {"pattern p\n  C4 H4\nend\n", "score line 2: pattern p: bad cell \"H4\""},
        {"section s from 0 to 2 bars 1\n  lead p\nend\n", "score line 2: no instrument named \"lead\""},
        {"instrument a\nend\nsection s from 0 to 2 bars 1\n  a q\nend\n", "score line 4: no pattern named \"q\""},
        {"section s from 2 to 1 bars 1\nend\n",
         "score line 1: section s needs an end after its start and at least one bar"},
        {"section s at 2\n", "score line 1: section takes: section NAME from SECONDS to SECONDS bars N"},
        {"instrument a\nend\nsection s from 0 to 1 bars 1\n  | rest\nend\n",
         "score line 4: \"|\" continues a channel's patterns, but there is no channel above or no pattern"},
        {"instrument a\nend\nhit 1.0 a - 0.2\n", "score line 3: hit needs notes, not \"-\""},
        {"instrument a\nend\nhit -1 a C4 0.2\n", "score line 3: hit needs a time of 0 or more and a hold above 0"},
        {"instrument a\nend\n", "score has no sections and no hits"},
    };
    // Each error is compared as the whole string, so any change of wording breaks these cases.
    for (const Case& c : cases) {
        EXPECT_EQ(parse_score(c.text).error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace synth
