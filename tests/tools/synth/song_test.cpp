#include <gtest/gtest.h>

#include <cmath>

#include "synth/song.h"

namespace synth {
namespace {

Score parse_or_fail(const std::string& text) {
    const ParsedScore parsed = parse_score(text);
    EXPECT_EQ(parsed.error, "");
    return parsed.score;
}

const std::string sine_instrument = "instrument tone\n  wave1 sine\n  attack 0.001\n  release 0.01\nend\n";

struct Expected {
    NoteEvent::Kind kind;
    std::int64_t frame;
    float note;  // ons only
};

TEST(Sequence, LaysRowsOnTheSectionsGridAndCyclesPatternsWithRests) {
    // One second a bar from 1 s: a row is 1/16 s. Bars: p, rest, p.
    const Score score         = parse_or_fail(sine_instrument +
                                              "pattern p\n  C4 . . . - . . . E4 . . . . . . .\nend\n"
                                                      "section s from 1 to 4 bars 3\n  tone p rest\nend\n");
    const Sequence sequence   = sequence_score(score);
    const Expected expected[] = {
        {NoteEvent::Kind::on, 44100, 60},  {NoteEvent::Kind::off, 55125, 0},  {NoteEvent::Kind::on, 66150, 64},
        {NoteEvent::Kind::on, 132300, 60}, {NoteEvent::Kind::off, 143325, 0}, {NoteEvent::Kind::on, 154350, 64},
        {NoteEvent::Kind::off, 176400, 0},  // the section's end closes the last note
    };
    ASSERT_EQ(sequence.events.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const NoteEvent& event = sequence.events[i];
        EXPECT_EQ(event.kind, expected[i].kind) << i;
        EXPECT_EQ(event.frame, expected[i].frame) << i;
        if (event.kind == NoteEvent::Kind::on) {
            EXPECT_EQ(event.start.note, expected[i].note) << i;
        }
    }
    // Each off belongs to the note before it.
    EXPECT_EQ(sequence.events[1].id, sequence.events[0].id);
    EXPECT_EQ(sequence.events[6].id, sequence.events[5].id);
    EXPECT_NE(sequence.events[2].id, sequence.events[0].id);
}

TEST(Sequence, RowsOfAnUnevenGridRoundToTheNearestFrame) {
    // 1.906 s a bar from 68.5 s, as in the second groove: row 5 lies at 69.095625 s.
    const Score score       = parse_or_fail(sine_instrument +
                                            "pattern p\n  . . . . . C4 . . . . . . . . . .\nend\n"
                                                  "section s from 68.5 to 70.406 bars 1\n  tone p\nend\n");
    const Sequence sequence = sequence_score(score);
    ASSERT_FALSE(sequence.events.empty());
    EXPECT_EQ(sequence.events[0].frame, std::llround(69.095625 * 44100));
}

TEST(Sequence, HitsStartAtTheirOwnTimeAndAnEndingNoteGoesBeforeANewOne) {
    const Score score       = parse_or_fail(sine_instrument + "hit 0.5 tone G4 0.25\nhit 0.25 tone B3+D4 0.25\n");
    const Sequence sequence = sequence_score(score);
    ASSERT_EQ(sequence.events.size(), 5u);
    // B3 and D4 at 0.25 s share one id and have different noise seeds.
    EXPECT_EQ(sequence.events[0].frame, 11025);
    EXPECT_EQ(sequence.events[1].frame, 11025);
    EXPECT_EQ(sequence.events[0].id, sequence.events[1].id);
    EXPECT_NE(sequence.events[0].start.seed, sequence.events[1].start.seed);
    // At 0.5 s the chord's end comes before G4's start.
    EXPECT_EQ(sequence.events[2].frame, 22050);
    EXPECT_EQ(sequence.events[2].kind, NoteEvent::Kind::off);
    EXPECT_EQ(sequence.events[3].frame, 22050);
    EXPECT_EQ(sequence.events[3].kind, NoteEvent::Kind::on);
    EXPECT_EQ(sequence.events[4].frame, 33075);
}

TEST(Render, AHitSoundsFromItsExactFrame) {
    // 22050 is not a multiple of the renderer's block, so the block must be split at the event.
    Score score = parse_or_fail("song\n  length 1\nend\n" + std::string("instrument tone\n  wave1 pulse\nend\n") +
                                "hit 0.5 tone A4 0.1\n");
    Stereo audio;
    ASSERT_EQ(render_song(score, audio), "");
    ASSERT_EQ(audio.frames(), 44100u);
    std::size_t first = 0;
    while (first < audio.frames() && audio.left[first] == 0.0f) {
        ++first;
    }
    // The pulse starts at the middle of its edge (zero), so the first non-zero sample is the next one.
    EXPECT_EQ(first, 22051u);
}

TEST(Render, TheSameScoreRendersTheSameSamples) {
    const std::string text =
        "song\n  length 1.5\n  seed 9\nend\n"
        "instrument hiss\n  wave1 noise\n  decay 0.1\n  sustain 0\n  reverb 0.5\n  delay 0.4\nend\n"
        "pattern p\n  C8 . C8 . C8 . C8 . C8 . C8 . C8 . C8 .\nend\n"
        "section s from 0 to 1 bars 1\n  hiss p\nend\n";
    Stereo first, second;
    ASSERT_EQ(render_song(parse_or_fail(text), first), "");
    ASSERT_EQ(render_song(parse_or_fail(text), second), "");
    EXPECT_EQ(first.left, second.left);
    EXPECT_EQ(first.right, second.right);

    // Another seed gives other noise.
    Stereo reseeded;
    std::string other = text;
    other.replace(other.find("seed 9"), 6, "seed 8");
    ASSERT_EQ(render_song(parse_or_fail(other), reseeded), "");
    EXPECT_NE(first.left, reseeded.left);
}

TEST(Render, ALevelRampMovesTheChannelAcrossItsSection) {
    const Score score = parse_or_fail("song\n  length 2\nend\n" + sine_instrument +
                                      "pattern p\n  A4 . . . . . . . . . . . . . . .\nend\n"
                                      "section s from 0 to 2 bars 1\n  tone p\n  level tone -20 0\nend\n");
    Stereo audio;
    ASSERT_EQ(render_song(score, audio), "");
    const auto peak_near = [&](double seconds) {
        float peak = 0;
        for (std::size_t i = 0; i < 441; ++i) {  // ten periods of A4
            peak = std::max(peak, std::fabs(audio.left[static_cast<std::size_t>(seconds * 44100) + i]));
        }
        return peak;
    };
    // -19 dB at 0.1 s, -1 dB at 1.9 s: 18 dB apart.
    EXPECT_NEAR(20 * std::log10(peak_near(1.9) / peak_near(0.1)), 18.0, 0.3);
}

TEST(Render, ReportsAFullVoicePoolInsteadOfStealing) {
    // Every new chord releases the one before, but released voices still sound for a while.
    std::string text = "song\n  length 1\nend\ninstrument pad\n  wave1 saw\n  release 2\nend\n";
    for (int i = 0; i < 25; ++i) {
        text += "hit " + std::to_string(0.01 * i) + " pad C4+E4+G4+B4 0.5\n";
    }
    Stereo audio;
    EXPECT_EQ(render_song(parse_or_fail(text), audio), "all 96 voices are busy at 0.240000 s");
}

}  // namespace
}  // namespace synth
