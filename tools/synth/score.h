#pragma once

// The song as the score file writes it: instruments, patterns of rows, sections that lay patterns
// over a stretch of time (the order list), and single hits at absolute times.
//
// Score format, one statement a line; a word starting with '#' starts a comment:
//
//   song                          settings of the whole song, up to "end":
//     length SECONDS  seed N  loudness LUFS  ceiling DBFS  fade FROM TO
//     delay SECONDS FEEDBACK  reverb SIZE DAMPING
//   instrument NAME               a patch, up to "end": one "key value..." line per setting
//   pattern NAME                  rows up to "end", sixteen to a bar; a pattern is whole bars
//   section NAME from S to S bars N
//     INSTRUMENT PATTERN...       the patterns that channel plays, repeated to fill the bars;
//                                 "rest" is an empty bar
//     | PATTERN...                continues the patterns of the channel above
//     level INSTRUMENT DB [DB]    channel level over the section, ramped from the first to the second
//     sweep INSTRUMENT OCT [OCT]  channel filter offset in octaves, ramped likewise
//   end
//   hit SECONDS INSTRUMENT NOTES HOLD   one note at an absolute time, held HOLD seconds
//
// Row cells: "." nothing new, "-" the note ends, or notes: a name such as C4, F#2 or Bb3, several
// joined by "+" for a chord, "/047" for an arpeggio of semitone steps (0-9, a=10, b=11, c=12), and
// ":NN" for a velocity in percent.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "patch.h"

namespace synth {

constexpr int rows_per_bar = 16;
constexpr int max_chord    = 4;

struct Cell {
    enum class Kind { empty, off, notes };
    Kind kind                          = Kind::empty;
    std::array<float, max_chord> notes = {};
    int count                          = 0;
    std::array<int, 4> arp             = {};
    int arp_steps                      = 1;
    float velocity                     = 1;
};

struct Pattern {
    std::string name;
    std::vector<Cell> rows;
};

struct Ramp {
    int instrument = 0;
    float from = 0, to = 0;
};

struct Track {
    int instrument = 0;
    std::vector<int> patterns;  // indices into Score::patterns, -1 for a rest bar
};

struct Section {
    std::string name;
    double from = 0, to = 0;  // seconds
    int bars = 1;
    std::vector<Track> tracks;
    std::vector<Ramp> levels;  // dB
    std::vector<Ramp> sweeps;  // octaves
};

struct Hit {
    double time    = 0;  // seconds
    int instrument = 0;
    Cell cell;
    double hold = 0.2;  // seconds
};

struct SongSettings {
    double length        = 60;   // seconds rendered
    std::uint32_t seed   = 1;    // noise seed
    double loudness      = -14;  // integrated loudness target, LUFS
    double ceiling       = -2;   // sample peak limit, dBFS
    double fade_from     = -1;   // master fade-out, seconds; none when negative
    double fade_to       = -1;
    double delay_seconds = 0.3;  // echo time
    float delay_feedback = 0.3f;
    float reverb_size    = 0.8f;  // comb feedback, 0 to 1
    float reverb_damping = 0.3f;  // 0 to 1
};

struct Score {
    SongSettings song;
    std::vector<Patch> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
    std::vector<Hit> hits;
};

// Reads a score; on failure `error` says which line and what is wrong.
struct ParsedScore {
    Score score;
    std::string error;
};
ParsedScore parse_score(const std::string& text);

// Note number of a name such as "A4" (69), "C#3" or "Bb2"; nothing when it is not a note name.
std::optional<float> parse_note_name(const std::string& name);

// Parses one row cell ("." "-" "C4" "B2+D3+F#3/037:80").
std::optional<Cell> parse_cell(const std::string& token);

}  // namespace synth
