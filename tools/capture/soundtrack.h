#pragma once

#include <SFML/Config.hpp>
#include <cstdint>
#include <string>
#include <vector>

// Interleaved 16-bit sound as a file holds it.
struct Pcm {
    unsigned rate     = 0;  // samples per second per channel
    unsigned channels = 0;
    std::vector<std::int16_t> samples;

    long long frames() const { return channels ? static_cast<long long>(samples.size()) / channels : 0; }
};

// Reads a whole sound file (WAV, OGG, FLAC) with SFML; false when it cannot be read.
bool read_pcm(const std::string& path, Pcm& pcm);

// The sound of a capture, in stereo at the music's rate: the music from show time 0 and the radio call
// from `cq_start_seconds` (negative: it never started), summed and limited to 16 bits, for the span of
// `frame_count` sample frames that begins `first_frame` frames after the music's start.
Pcm mix_soundtrack(const Pcm& music, const Pcm& cq, double cq_start_seconds, long long first_frame,
                   long long frame_count);

// Readies a capture's sound for the AAC encoder, whose decoded output overshoots its input by up to about a
// decibel, and by more where the sound starts on a step from silence. The peaks are held under
// `encoder_ceiling_db` by the synthesizer's look-ahead limiter, which leaves the loudness all but unchanged,
// and a sound that starts inside the show fades in over its first `encoder_fade_in_s`, so the capture does
// not open on a click.
constexpr double encoder_ceiling_db = -3.0;  // dBFS sample peak
constexpr double encoder_fade_in_s  = 0.02;  // s
void ready_for_encoder(Pcm& pcm, bool starts_inside_show);
