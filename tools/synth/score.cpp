/*
 * Turns score text into a Score, one line at a time. split_words drops comments and blank lines,
 * and Reader sends each statement's first word to a block reader that consumes lines up to its
 * "end". Every reader reports through fail, which keeps only the first error with its line number.
 * Once an error is set, the statement and block loops stop, and read returns an empty Score with
 * that error. Names are looked up among what has been read so far, so an instrument or pattern
 * must come before any section or hit that uses it.
 */
#include "score.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace synth {

namespace {

// Pairs a score keyword with a pointer to the Patch float it sets, so read_instrument can assign
// any of them through one loop with patch.*field.
struct FloatSetting {
    const char* key;
    float Patch::*field;
};

// The patch settings a score may set, by the names it uses for them.
constexpr FloatSetting float_settings[] = {
    {"osc2_semis", &Patch::osc2_semis},
    {"osc2_cents", &Patch::osc2_cents},
    {"osc2_level", &Patch::osc2_level},
    {"noise", &Patch::noise_level},
    {"width", &Patch::width},
    {"pwm_depth", &Patch::pwm_depth},
    {"pwm_rate", &Patch::pwm_rate},
    {"pitch_semis", &Patch::pitch_semis},
    {"pitch_time", &Patch::pitch_time},
    {"vibrato", &Patch::vibrato},
    {"vibrato_rate", &Patch::vibrato_rate},
    {"vibrato_wait", &Patch::vibrato_wait},
    {"arp_rate", &Patch::arp_rate},
    {"attack", &Patch::attack},
    {"decay", &Patch::decay},
    {"sustain", &Patch::sustain},
    {"release", &Patch::release},
    {"cutoff", &Patch::cutoff},
    {"resonance", &Patch::resonance},
    {"env_octaves", &Patch::env_octaves},
    {"filter_decay", &Patch::filter_decay},
    {"key_track", &Patch::key_track},
    {"level", &Patch::level_db},
    {"pan", &Patch::pan},
    {"delay", &Patch::delay},
    {"reverb", &Patch::reverb},
};

// Matches the wave name exactly, case included; any other name gives nothing, which
// read_instrument reports as an unknown wave.
std::optional<Wave> parse_wave(const std::string& name) {
    if (name == "none")
        return Wave::none;
    if (name == "pulse")
        return Wave::pulse;
    if (name == "saw")
        return Wave::saw;
    if (name == "triangle")
        return Wave::triangle;
    if (name == "sine")
        return Wave::sine;
    if (name == "noise")
        return Wave::noise;
    return std::nullopt;
}

// Same rules as parse_wave, for the filter modes a patch may choose.
std::optional<FilterMode> parse_filter(const std::string& name) {
    if (name == "none")
        return FilterMode::none;
    if (name == "lowpass")
        return FilterMode::lowpass;
    if (name == "bandpass")
        return FilterMode::bandpass;
    if (name == "highpass")
        return FilterMode::highpass;
    return std::nullopt;
}

std::optional<double> parse_number(const std::string& text) {
    // strtod reads an empty text as 0 with end already at the terminator, so without this check an
    // empty text would pass as the number 0.
    if (text.empty()) {
        return std::nullopt;
    }
    char* end          = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Refuses trailing characters ("12x") and values strtod reads as infinity or NaN; callers
    // check the allowed range themselves.
    if (*end != '\0' || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A comment starts with a word that starts with '#'; inside a note name '#' is a sharp.
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    // Stream extraction never yields an empty word, so word[0] exists. A word such as "#note" ends
    // the line, while "C#4" is kept whole.
    while (in >> word && word[0] != '#') {
        words.push_back(word);
    }
    return words;
}

// Reads the statements of a score, one line at a time, and remembers the first error.
class Reader {
public:
    explicit Reader(const std::string& text) : in_(text) {}

    ParsedScore read() {
        std::vector<std::string> words;
        // Stops at the first error as well as at the end of the text, so nothing after a bad line
        // is read.
        while (error_.empty() && next_line(words)) {
            const std::string& head = words[0];
            // The word counts are part of each match, so "song x" or a bare "pattern" falls
            // through to the unknown-statement error.
            if (head == "song" && words.size() == 1) {
                read_song();
            } else if (head == "instrument" && words.size() == 2) {
                read_instrument(words[1]);
            } else if (head == "pattern" && words.size() == 2) {
                read_pattern(words[1]);
            } else if (head == "section") {
                read_section(words);
            } else if (head == "hit") {
                read_hit(words);
            } else {
                fail("unknown statement \"" + head + "\"");
            }
        }
        // An error already recorded takes precedence over this check.
        if (error_.empty() && score_.sections.empty() && score_.hits.empty()) {
            error_ = "score has no sections and no hits";
        }
        // On failure the partly built score is dropped, so a caller gets either a complete score
        // or an error.
        return {error_.empty() ? score_ : Score{}, error_};
    }

private:
    bool next_line(std::vector<std::string>& words) {
        std::string line;
        while (std::getline(in_, line)) {
            // Every line read is counted, blank and comment lines included, so errors cite the
            // line as it stands in the text.
            ++line_number_;
            words = split_words(line);
            if (!words.empty()) {
                return true;
            }
        }
        return false;
    }

    void fail(const std::string& message) {
        // Only the first message is kept, and later failures are ignored. The line cited is the
        // one read last, so checks made after a block ends cite its "end" line.
        if (error_.empty()) {
            error_ = "score line " + std::to_string(line_number_) + ": " + message;
        }
    }

    // Lines of a block up to its "end"; false at the end of the text or on an error.
    bool block_line(std::vector<std::string>& words, const std::string& block) {
        // Running out of text inside a block is itself an error.
        if (!next_line(words)) {
            fail(block + " has no \"end\"");
            return false;
        }
        // Only a line that is exactly "end" closes the block; "end now" goes back to the caller as
        // a setting and fails there.
        return error_.empty() && !(words.size() == 1 && words[0] == "end");
    }

    double number(const std::string& text) {
        const auto value = parse_number(text);
        if (!value) {
            fail("\"" + text + "\" is not a number");
            // Returns 0 so the caller can finish its statement; the recorded error stops reading
            // right after.
            return 0;
        }
        return *value;
    }

    int instrument_index(const std::string& name) {
        // Searches the instruments read so far, and with duplicate names the first one wins. The
        // index found is the channel number the song player uses.
        for (std::size_t i = 0; i < score_.instruments.size(); ++i) {
            if (score_.instruments[i].name == name) {
                return static_cast<int>(i);
            }
        }
        fail("no instrument named \"" + name + "\"");
        // Returning 0 keeps the index in range even on failure.
        return 0;
    }

    int pattern_index(const std::string& name) {
        // "rest" always means an empty bar, so a pattern named rest can never be played.
        if (name == "rest") {
            return -1;
        }
        for (std::size_t i = 0; i < score_.patterns.size(); ++i) {
            if (score_.patterns[i].name == name) {
                return static_cast<int>(i);
            }
        }
        fail("no pattern named \"" + name + "\"");
        return -1;
    }

    void read_song() {
        SongSettings& s = score_.song;
        std::vector<std::string> w;
        // Settings may come in any order and may repeat, with the last value winning. The ranges
        // are checked once the block ends, so unset values are checked at their defaults.
        while (block_line(w, "song")) {
            const std::size_t n = w.size();
            if (w[0] == "length" && n == 2) {
                s.length = number(w[1]);
            } else if (w[0] == "seed" && n == 2) {
                s.seed = static_cast<std::uint32_t>(number(w[1]));
            } else if (w[0] == "loudness" && n == 2) {
                s.loudness = number(w[1]);
            } else if (w[0] == "ceiling" && n == 2) {
                s.ceiling = number(w[1]);
            } else if (w[0] == "fade" && n == 3) {
                s.fade_from = number(w[1]);
                s.fade_to   = number(w[2]);
            } else if (w[0] == "delay" && n == 3) {
                s.delay_seconds  = number(w[1]);
                s.delay_feedback = static_cast<float>(number(w[2]));
            } else if (w[0] == "reverb" && n == 3) {
                s.reverb_size    = static_cast<float>(number(w[1]));
                s.reverb_damping = static_cast<float>(number(w[2]));
            } else {
                fail("unknown song setting \"" + w[0] + "\" or wrong number of values");
            }
        }
        // Length must lie in (0, 600] seconds; zero or a negative length fails.
        if (s.length <= 0 || s.length > 600) {
            fail("song length must be between 0 and 600 seconds");
        }
        // Delay time must lie in (0, 2] s and feedback in [0, 1).
        if (s.delay_seconds <= 0 || s.delay_seconds > 2 || s.delay_feedback < 0 || s.delay_feedback >= 1) {
            fail("delay needs a time of up to 2 s and a feedback below 1");
        }
        // Reverb size must lie in [0, 1) and damping in [0, 1].
        if (s.reverb_size < 0 || s.reverb_size >= 1 || s.reverb_damping < 0 || s.reverb_damping > 1) {
            fail("reverb needs a size below 1 and a damping from 0 to 1");
        }
    }

    void read_instrument(const std::string& name) {
        // read_section reads any line starting with "level" or "sweep" as a ramp, so a channel
        // line could never name an instrument called that.
        if (name == "level" || name == "sweep") {
            fail("\"" + name + "\" cannot name an instrument");
        }
        Patch patch;
        patch.name = name;
        std::vector<std::string> w;
        while (block_line(w, "instrument " + name)) {
            if ((w[0] == "wave1" || w[0] == "wave2") && w.size() == 2) {
                const auto wave = parse_wave(w[1]);
                if (!wave) {
                    fail("unknown wave \"" + w[1] + "\"");
                } else {
                    (w[0] == "wave1" ? patch.wave1 : patch.wave2) = *wave;
                }
            } else if (w[0] == "filter" && w.size() == 2) {
                const auto mode = parse_filter(w[1]);
                if (!mode) {
                    fail("unknown filter \"" + w[1] + "\"");
                } else {
                    patch.filter = *mode;
                }
            } else if (w[0] == "formant" && w.size() == 4) {
                // Giving formant frequencies switches the formants on; the three values are not
                // range-checked.
                patch.formant = true;
                for (int i = 0; i < 3; ++i) {
                    patch.formant_hz[i] = static_cast<float>(number(w[static_cast<std::size_t>(i) + 1]));
                }
            } else {
                bool known = false;
                // Every entry is compared, and since the keys are distinct at most one matches. A
                // known key with the wrong number of values is reported as unknown.
                for (const FloatSetting& setting : float_settings) {
                    if (w[0] == setting.key && w.size() == 2) {
                        patch.*setting.field = static_cast<float>(number(w[1]));
                        known                = true;
                    }
                }
                if (!known) {
                    fail("unknown setting \"" + w[0] + "\" or wrong number of values");
                }
            }
        }
        // Attack may be 0 for an instant rise, but decay, release and the two time constants must
        // be above 0.
        if (patch.attack < 0 || patch.decay <= 0 || patch.release <= 0 || patch.pitch_time <= 0 ||
            patch.filter_decay <= 0) {
            fail("instrument " + name + ": times must be above 0 (attack may be 0)");
        }
        // The patch is pushed even after a failure; the error makes read discard the whole score.
        score_.instruments.push_back(patch);
    }

    void read_pattern(const std::string& name) {
        Pattern pattern;
        pattern.name = name;
        std::vector<std::string> w;
        while (block_line(w, "pattern " + name)) {
            // Cells from every line are appended in order, so a pattern may spread its rows over
            // as many lines as it likes.
            for (const std::string& token : w) {
                const auto cell = parse_cell(token);
                if (!cell) {
                    fail("pattern " + name + ": bad cell \"" + token + "\"");
                    // Returns without storing the pattern; the recorded error ends reading anyway.
                    return;
                }
                pattern.rows.push_back(*cell);
            }
        }
        // The row count must be a positive multiple of rows_per_bar: 32 rows pass, while 24 rows
        // or none fail.
        if (pattern.rows.empty() || pattern.rows.size() % rows_per_bar != 0) {
            fail("pattern " + name + " must hold whole bars of 16 rows");
        }
        score_.patterns.push_back(pattern);
    }

    void read_ramp(const std::vector<std::string>& w, std::vector<Ramp>& ramps) {
        if (w.size() != 3 && w.size() != 4) {
            fail(w[0] + " takes an instrument and one or two values");
            return;
        }
        Ramp ramp;
        ramp.instrument = instrument_index(w[1]);
        ramp.from       = static_cast<float>(number(w[2]));
        // With one value the ramp is flat, so "level bass -6" holds -6 dB over the whole section.
        ramp.to         = w.size() == 4 ? static_cast<float>(number(w[3])) : ramp.from;
        ramps.push_back(ramp);
    }

    void read_section(const std::vector<std::string>& words) {
        // The header must be exactly eight words, as in "section intro from 0 to 8 bars 4".
        if (words.size() != 8 || words[2] != "from" || words[4] != "to" || words[6] != "bars") {
            fail("section takes: section NAME from SECONDS to SECONDS bars N");
            return;
        }
        Section section;
        section.name = words[1];
        section.from = number(words[3]);
        section.to   = number(words[5]);
        // A fractional bar count is truncated toward zero, so "bars 2.5" gives 2 and "bars 0.5"
        // gives 0, which fails below.
        section.bars = static_cast<int>(number(words[7]));
        if (section.to <= section.from || section.bars < 1) {
            fail("section " + section.name + " needs an end after its start and at least one bar");
        }
        std::vector<std::string> w;
        while (block_line(w, "section " + section.name)) {
            // level and sweep are matched before instrument names, which is why read_instrument
            // refuses those two names.
            if (w[0] == "level") {
                read_ramp(w, section.levels);
            } else if (w[0] == "sweep") {
                read_ramp(w, section.sweeps);
            } else if (w[0] == "|") {
                // continue moves on, but the recorded error ends the block at the next block_line
                // call.
                if (section.tracks.empty() || w.size() == 1) {
                    fail("\"|\" continues a channel's patterns, but there is no channel above or no pattern");
                    continue;
                }
                for (std::size_t i = 1; i < w.size(); ++i) {
                    // Appends to the last channel's list, so a long order list can be split over
                    // several lines.
                    section.tracks.back().patterns.push_back(pattern_index(w[i]));
                }
            } else {
                Track track;
                // Every other line starts a new channel, and two lines may name the same
                // instrument.
                track.instrument = instrument_index(w[0]);
                for (std::size_t i = 1; i < w.size(); ++i) {
                    track.patterns.push_back(pattern_index(w[i]));
                }
                if (track.patterns.empty()) {
                    fail("channel " + w[0] + " plays no patterns");
                }
                section.tracks.push_back(track);
            }
        }
        score_.sections.push_back(section);
    }

    void read_hit(const std::vector<std::string>& w) {
        if (w.size() != 5) {
            fail("hit takes: hit SECONDS INSTRUMENT NOTES HOLD");
            return;
        }
        Hit hit;
        hit.time        = number(w[1]);
        hit.instrument  = instrument_index(w[2]);
        const auto cell = parse_cell(w[3]);
        // Only a notes cell can be a hit; "." and "-" are refused.
        if (!cell || cell->kind != Cell::Kind::notes) {
            fail("hit needs notes, not \"" + w[3] + "\"");
            return;
        }
        hit.cell = *cell;
        hit.hold = number(w[4]);
        if (hit.time < 0 || hit.hold <= 0) {
            fail("hit needs a time of 0 or more and a hold above 0");
        }
        score_.hits.push_back(hit);
    }

    std::istringstream in_;
    int line_number_ = 0;
    std::string error_;
    Score score_;
};

// Maps an arpeggio step character to semitones: digits give 0 to 9 and lower-case a, b, c give 10
// to 12. Any other character, upper case included, gives -1.
int arp_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'c')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

ParsedScore parse_score(const std::string& text) {
    return Reader(text).read();
}

std::optional<float> parse_note_name(const std::string& name) {
    // Indexed by the letter minus 'A'; each value is that note's semitone above C within its
    // octave.
    static constexpr int letter_steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // The shortest name is a letter and an octave digit, as in "C4". The letter must be upper
    // case, since a lower-case "b" is the flat sign.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int semitone   = letter_steps[name[0] - 'A'];
    std::size_t at = 1;
    // An accidental may cross an octave line: "Cb4" gives 59, the same as B3, and "B#3" gives 60,
    // the same as C4.
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one octave digit from 0 to 8 must end the name. The size is checked first, so "C#"
    // is refused before name[2] is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        return std::nullopt;
    }
    const int octave = name[at] - '0';
    // A4 gives 12 * (4 + 1) + 9 = 69 and C4 gives 60; results run from 11 (Cb0) to 120 (B#8).
    return static_cast<float>(12 * (octave + 1) + semitone);
}

std::optional<Cell> parse_cell(const std::string& token) {
    Cell cell;
    // A "." cell keeps the defaults: empty kind, one arpeggio step of 0 and full velocity.
    if (token == ".") {
        return cell;
    }
    if (token == "-") {
        cell.kind = Cell::Kind::off;
        return cell;
    }
    cell.kind        = Cell::Kind::notes;
    std::string body = token;

    // Suffixes are stripped from the back in a fixed order, velocity first and arpeggio second, so
    // ":" must come last: "C4/047:80" parses, but "C4:80/047" does not.
    const std::size_t colon = body.find(':');
    if (colon != std::string::npos) {
        const auto percent = parse_number(body.substr(colon + 1));
        // Velocity is a percent in (0, 100], stored as a fraction, so ":80" gives 0.8.
        if (!percent || *percent <= 0 || *percent > 100) {
            return std::nullopt;
        }
        cell.velocity = static_cast<float>(*percent / 100.0);
        body          = body.substr(0, colon);
    }
    const std::size_t slash = body.find('/');
    if (slash != std::string::npos) {
        const std::string steps = body.substr(slash + 1);
        // There may be at most as many steps as Cell::arp holds, which is four, one character per
        // step.
        if (steps.empty() || steps.size() > cell.arp.size()) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            cell.arp[i] = arp_digit(steps[i]);
            if (cell.arp[i] < 0) {
                return std::nullopt;
            }
        }
        cell.arp_steps = static_cast<int>(steps.size());
        body           = body.substr(0, slash);
    }
    // Splits the rest of the body on "+". When no "+" is left, plus - start wraps around and
    // substr takes the remainder. An empty piece, as in "C4++E4", is not a note name and fails.
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = body.find('+', start);
        const auto note        = parse_note_name(body.substr(start, plus - start));
        // The count is checked before the write, so a fifth chord note fails instead of writing
        // past notes.
        if (!note || cell.count == max_chord) {
            return std::nullopt;
        }
        cell.notes[static_cast<std::size_t>(cell.count++)] = *note;
        if (plus == std::string::npos) {
            break;
        }
        start = plus + 1;
    }
    // For "B2+D3+F#3/037:80" this gives velocity 0.8, arp {0, 3, 7} with 3 steps, and notes 47, 50
    // and 54.
    return cell;
}

}  // namespace synth
