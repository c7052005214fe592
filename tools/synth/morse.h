#pragma once

// The radio call: Morse keying of a text as a shaped sine tone over band-limited hiss, and a small
// decoder that reads such a recording back into letters.

#include <string>
#include <vector>

namespace synth {

// Dots and dashes of one character ("-.-." for C); empty for a character Morse has no code for.
std::string morse_code(char letter);

struct KeySettings {
    double wpm        = 20;  // words per minute, by the word PARIS: one dot lasts 1.2 / wpm s
    double tone_hz    = 700;
    double edge_s     = 0.005;  // raised-cosine rise and fall of every element
    double lead_in_s  = 0.02;   // silence of the key before the first element
    double tail_s     = 0.6;    // after the last element
    double tone_level = 0.5;    // peak amplitude of the tone
    double hiss_level = 0.02;   // RMS of the radio hiss
    unsigned seed     = 7;      // hiss noise seed
};

// Key-down spans in seconds from the file start, in order.
struct KeySpan {
    double on = 0, off = 0;
};
std::vector<KeySpan> key_spans(const std::string& text, const KeySettings& settings);

// The keyed tone over hiss, at the synthesizer's rate; empty when the text holds no keyable letter.
std::vector<float> render_morse(const std::string& text, const KeySettings& settings);

struct MorseReading {
    std::string text;      // letters, words split by one space; '*' for a pattern with no letter
    double unit_s   = 0;   // measured dot length
    double tone_hz  = 0;   // the tone found
    double first_on = -1;  // start of the first element, s
};

// Finds the strongest tone between 300 and 1500 Hz, follows its level, and reads the keying.
MorseReading decode_morse(const std::vector<float>& samples, int rate);

}  // namespace synth
