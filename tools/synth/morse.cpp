#include "morse.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "dsp.h"

namespace synth {

namespace {

struct Code {
    char letter;
    const char* marks;
};

constexpr Code codes[] = {
    {'A', ".-"},    {'B', "-..."},  {'C', "-.-."},   {'D', "-.."},    {'E', "."},      {'F', "..-."},  {'G', "--."},
    {'H', "...."},  {'I', ".."},    {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},   {'M', "--"},    {'N', "-."},
    {'O', "---"},   {'P', ".--."},  {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},    {'T', "-"},     {'U', "..-"},
    {'V', "...-"},  {'W', ".--"},   {'X', "-..-"},   {'Y', "-.--"},   {'Z', "--.."},   {'0', "-----"}, {'1', ".----"},
    {'2', "..---"}, {'3', "...--"}, {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."}, {'8', "---.."},
    {'9', "----."}, {'/', "-..-."}, {'?', "..--.."}, {'.', ".-.-.-"}, {',', "--..--"}, {'=', "-...-"},
};

// Element lengths in dots.
constexpr int dash_units   = 3;
constexpr int letter_units = 3;  // gap between letters
constexpr int word_units   = 7;  // gap between words

constexpr double hiss_low_hz    = 300;  // the hiss is band-limited like a receiver's audio
constexpr double hiss_high_hz   = 2500;
constexpr double hiss_fade_s    = 0.01;  // hiss fades in and out at the file's ends
constexpr double search_low_hz  = 300;   // where the decoder looks for the tone
constexpr double search_high_hz = 1500;
constexpr double search_step_hz = 5;
constexpr double level_window_s = 0.008;  // averaging window of the tone follower
constexpr double level_step_s   = 0.001;  // the follower's resolution
constexpr double glitch_s       = 0.012;  // shorter runs are noise
constexpr double min_contrast   = 20;     // key-down this many times louder than key-up; plain hiss
                                          // swings by about 8 between its quiet and loud moments

// Energy of one frequency over the whole signal (Goertzel).
double tone_energy(const std::vector<float>& samples, int rate, double hz) {
    const double coefficient = 2.0 * std::cos(2.0 * pi * hz / rate);
    double s1 = 0, s2 = 0;
    for (float x : samples) {
        const double s0 = x + coefficient * s1 - s2;
        s2              = s1;
        s1              = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// Level of the tone every `level_step_s`: the signal mixed down by the tone and averaged.
std::vector<double> tone_levels(const std::vector<float>& samples, int rate, double hz) {
    const auto window = static_cast<std::size_t>(level_window_s * rate);
    const auto step   = static_cast<std::size_t>(level_step_s * rate);
    std::vector<double> in_phase(samples.size() + 1, 0.0), quadrature(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double angle = 2.0 * pi * hz * static_cast<double>(i) / rate;
        in_phase[i + 1]    = in_phase[i] + samples[i] * std::cos(angle);
        quadrature[i + 1]  = quadrature[i] + samples[i] * std::sin(angle);
    }
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= samples.size(); at += step) {
        const double i = in_phase[at + window] - in_phase[at];
        const double q = quadrature[at + window] - quadrature[at];
        levels.push_back(std::hypot(i, q));
    }
    return levels;
}

struct Run {
    bool on;
    double seconds;
};

// Turns key-down/key-up runs into letters, with the dot length taken from the shortest elements.
std::string read_runs(const std::vector<Run>& runs, double& unit) {
    double shortest = 1e9;
    for (const Run& run : runs) {
        if (run.on) {
            shortest = std::min(shortest, run.seconds);
        }
    }
    std::vector<double> dots;
    for (const Run& run : runs) {
        if (run.on && run.seconds < 1.5 * shortest) {
            dots.push_back(run.seconds);
        }
    }
    std::sort(dots.begin(), dots.end());
    unit = dots[dots.size() / 2];

    std::string text, marks;
    const auto end_letter = [&]() {
        if (marks.empty()) {
            return;
        }
        char letter = '*';
        for (const Code& code : codes) {
            if (marks == code.marks) {
                letter = code.letter;
            }
        }
        text += letter;
        marks.clear();
    };
    for (const Run& run : runs) {
        const double units = run.seconds / unit;
        if (run.on) {
            marks += units < 2.0 ? '.' : '-';
        } else if (units >= 2.0) {
            end_letter();
            if (units >= 5.0) {
                text += ' ';
            }
        }
    }
    end_letter();
    return text;
}

}  // namespace

std::string morse_code(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Code& code : codes) {
        if (code.letter == upper) {
            return code.marks;
        }
    }
    return {};
}

std::vector<KeySpan> key_spans(const std::string& text, const KeySettings& settings) {
    const double unit = 1.2 / settings.wpm;
    std::vector<KeySpan> spans;
    double at      = settings.lead_in_s;
    bool word_next = false;
    for (char letter : text) {
        const std::string marks = morse_code(letter);
        if (marks.empty()) {
            word_next = !spans.empty();
            continue;
        }
        if (!spans.empty()) {
            at = spans.back().off + unit * (word_next ? word_units : letter_units);
        }
        word_next = false;
        for (char mark : marks) {
            const double length = unit * (mark == '-' ? dash_units : 1);
            spans.push_back({at, at + length});
            at += length + unit;
        }
    }
    return spans;
}

std::vector<float> render_morse(const std::string& text, const KeySettings& settings) {
    const std::vector<KeySpan> spans = key_spans(text, settings);
    if (spans.empty()) {
        return {};
    }
    const auto frames = static_cast<std::size_t>(std::llround((spans.back().off + settings.tail_s) * sample_rate));
    std::vector<float> out(frames, 0.0f);

    // Hiss first, scaled to its RMS.
    Noise noise;
    noise.seed(settings.seed);
    Svf low_cut, high_cut;
    low_cut.set(static_cast<float>(hiss_low_hz), 0);
    high_cut.set(static_cast<float>(hiss_high_hz), 0);
    double sum_squares = 0;
    for (float& sample : out) {
        sample = high_cut.process(low_cut.process(noise.next(), FilterMode::highpass), FilterMode::lowpass);
        sum_squares += static_cast<double>(sample) * sample;
    }
    const double hiss_gain = settings.hiss_level / std::sqrt(sum_squares / static_cast<double>(frames));
    const double fade      = hiss_fade_s * sample_rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const double edge = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
        out[i]            = static_cast<float>(out[i] * hiss_gain * edge);
    }

    // Each element rises and falls along a raised cosine centred on its nominal edges: no clicks, and
    // the element keeps its length at half height.
    for (const KeySpan& span : spans) {
        const double rise_start = span.on - settings.edge_s / 2, fall_end = span.off + settings.edge_s / 2;
        const auto first = static_cast<std::size_t>(std::max(0.0, std::floor(rise_start * sample_rate)));
        const auto last  = std::min(frames, static_cast<std::size_t>(std::ceil(fall_end * sample_rate)));
        for (std::size_t i = first; i < last; ++i) {
            const double t        = static_cast<double>(i) / sample_rate;
            const double into     = std::min(t - rise_start, fall_end - t) / settings.edge_s;
            const double envelope = into >= 1 ? 1.0 : into <= 0 ? 0.0 : 0.5 - 0.5 * std::cos(pi * into);
            out[i] += static_cast<float>(settings.tone_level * envelope * std::sin(2.0 * pi * settings.tone_hz * t));
        }
    }
    return out;
}

MorseReading decode_morse(const std::vector<float>& samples, int rate) {
    MorseReading reading;
    if (rate <= 0 || samples.size() < static_cast<std::size_t>(rate / 10)) {
        return reading;
    }
    double best = -1;
    for (double hz = search_low_hz; hz <= search_high_hz; hz += search_step_hz) {
        const double energy = tone_energy(samples, rate, hz);
        if (energy > best) {
            best            = energy;
            reading.tone_hz = hz;
        }
    }
    const std::vector<double> levels = tone_levels(samples, rate, reading.tone_hz);
    std::vector<double> sorted       = levels;
    std::sort(sorted.begin(), sorted.end());
    const double quiet = sorted[sorted.size() / 20], loud = sorted[sorted.size() * 19 / 20];
    if (loud < min_contrast * quiet || loud <= 0) {
        return reading;
    }
    // Half height: the averaging window and the keying edges both spread an element symmetrically
    // about its half-height points, so runs measured there keep their keyed lengths.
    const double threshold = loud / 2;

    std::vector<Run> runs;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const bool on = levels[i] > threshold;
        if (on && reading.first_on < 0) {
            // Level i averages the window that starts at step i; it crosses half height at the window's middle.
            reading.first_on = static_cast<double>(i) * level_step_s + level_window_s / 2;
        }
        if (runs.empty() || runs.back().on != on) {
            runs.push_back({on, 0});
        }
        runs.back().seconds += level_step_s;
    }
    // Noise spikes and dropouts fold into their neighbours.
    std::vector<Run> clean;
    for (const Run& run : runs) {
        if (!clean.empty() && (run.seconds < glitch_s || clean.back().on == run.on)) {
            clean.back().seconds += run.seconds;
        } else {
            clean.push_back(run);
        }
    }
    if (!clean.empty() && !clean.front().on) {
        clean.erase(clean.begin());
    }
    if (clean.empty()) {
        return reading;
    }
    reading.text = read_runs(clean, reading.unit_s);
    while (!reading.text.empty() && reading.text.back() == ' ') {
        reading.text.pop_back();
    }
    return reading;
}

}  // namespace synth
