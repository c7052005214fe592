#pragma once

// The sequencer: turns a score into timed note events, then plays them through a fixed pool of voices
// and the send effects into a stereo buffer.

#include <cstdint>
#include <string>
#include <vector>

#include "score.h"
#include "voice.h"

namespace synth {

struct Stereo {
    std::vector<float> left, right;
    std::size_t frames() const { return left.size(); }
};

struct NoteEvent {
    enum class Kind { off, on };  // at the same frame, offs come first
    std::int64_t frame = 0;
    Kind kind          = Kind::on;
    int channel        = 0;  // the instrument's index
    int id             = 0;  // pairs an off with its on
    NoteStart start{};       // for an on: one note of the cell
};

// A channel's level or filter ramp over one section, in frames.
struct ChannelRamp {
    int channel       = 0;
    bool sweep        = false;  // filter offset in octaves, otherwise level in dB
    std::int64_t from = 0, to = 0;
    float start_value = 0, end_value = 0;
};

struct Sequence {
    std::vector<NoteEvent> events;  // in play order
    std::vector<ChannelRamp> ramps;
};

inline std::int64_t seconds_to_frame(double seconds) {
    return std::llround(seconds * sample_rate);
}

// Lays out every section and hit of the score as note events, sorted by frame.
Sequence sequence_score(const Score& score);

constexpr int voice_pool_size = 96;

// Renders the whole song, dry and effects, before any mastering. Returns an error text when the song
// needs more voices than the pool holds (the renderer never steals a sounding voice: that would click).
std::string render_song(const Score& score, Stereo& out);

}  // namespace synth
