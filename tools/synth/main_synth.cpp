// ignite-synth: renders the show's music from its score, and the radio call from its key sheet.
//
//   ignite-synth music SCORE OUT.ogg
//   ignite-synth cq KEYSHEET OUT.wav

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "audio_file.h"
#include "command_line/command_line.h"
#include "loudness.h"
#include "master.h"
#include "morse.h"
#include "score.h"
#include "song.h"

namespace {

constexpr float vorbis_quality = 0.6f;

// Failures met while making a sound print to standard error and exit with 1.
[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "ignite-synth: %s\n", message.c_str());
    std::exit(1);
}

std::string read_or_die(const std::string& path) {
    std::string bytes;
    const std::string error = synth::read_file(path, bytes);
    if (!error.empty()) {
        fatal(error);
    }
    return bytes;
}

void write_or_die(const std::string& path, const std::string& bytes) {
    const std::string error = synth::write_file(path, bytes);
    if (!error.empty()) {
        fatal(error);
    }
}

// The music path runs in order: parse, render, remove the offset, fade, master, encode and write.
// The loudness figures are read from the mastered samples before encoding, so they describe the
// PCM and not the Ogg file.
void make_music(const std::string& score_path, const std::string& out_path) {
    const auto parsed = synth::parse_score(read_or_die(score_path));
    if (!parsed.error.empty()) {
        fatal(score_path + ": " + parsed.error);
    }
    const synth::Score& score = parsed.score;
    // The clock starts after parsing, so render_s covers rendering and mastering, and total_s adds
    // encoding and writing.
    const auto start          = std::chrono::steady_clock::now();

    synth::Stereo audio;
    const std::string error = synth::render_song(score, audio);
    if (!error.empty()) {
        fatal(score_path + ": " + error);
    }
    synth::remove_dc(audio);
    // A negative fade_from means no fade.
    if (score.song.fade_from >= 0) {
        synth::fade_out(audio, score.song.fade_from, score.song.fade_to);
    }
    const auto loudness = synth::master(audio, score.song.loudness, score.song.ceiling);
    // master gives nothing when the mix has no integrated loudness, which is why this reads as
    // silence.
    if (!loudness) {
        fatal(score_path + ": the song is silent");
    }
    const double render_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string ogg = synth::encode_vorbis(
        audio, vorbis_quality, {"TITLE=Ignition", "COMMENT=made by tools/synth (ignite-synth) from " + score_path});
    if (ogg.empty()) {
        fatal("the Vorbis encoder refused its settings");
    }
    write_or_die(out_path, ogg);
    const double total_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A full second reading is taken for range and peaks; the LUFS printed is the figure master
    // reached.
    const synth::LoudnessReading reading = synth::read_loudness(audio);
    std::printf(
        "%s: %.1f s of music, rendered and mastered in %.2f s, encoded by %.2f s; %.2f LUFS, range %.1f LU, "
        "peak %.2f dBFS, true peak %.2f dBTP before encoding\n",
        out_path.c_str(), static_cast<double>(audio.frames()) / synth::sample_rate, render_s, total_s, *loudness,
        reading.range, synth::gain_to_db(reading.sample_peak), synth::gain_to_db(reading.true_peak));
}

// Key sheet: "text", "wpm", "tone", "edge", "lead_in", "tail", "tone_level", "hiss_level", "seed", one
// per line with its value; '#' starts a comment.
synth::KeySettings read_key_sheet(const std::string& path, std::string& text) {
    // Later lines override earlier ones, and settings not named keep the values KeySettings starts
    // with.
    synth::KeySettings settings;
    std::istringstream in(read_or_die(path));
    std::string line;
    while (std::getline(in, line)) {
        // Everything from '#' on is dropped before the words are read, so the text itself cannot
        // hold a '#'; when there is no '#', npos keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) {
            continue;
        }
        if (key == "text") {
            // The text takes the rest of the line after the leading blanks, spaces included: "text
            // CQ TEST" gives "CQ TEST".
            std::getline(words >> std::ws, text);
            continue;
        }
        double value = 0;
        // Only the first word after the key is read as a number; anything after it on the line is
        // ignored, as in "wpm 20 fast".
        if (!(words >> value)) {
            fatal(path + ": \"" + key + "\" needs a number");
        }
        if (key == "wpm")
            settings.wpm = value;
        else if (key == "tone")
            settings.tone_hz = value;
        else if (key == "edge")
            settings.edge_s = value;
        else if (key == "lead_in")
            settings.lead_in_s = value;
        else if (key == "tail")
            settings.tail_s = value;
        else if (key == "tone_level")
            settings.tone_level = value;
        else if (key == "hiss_level")
            settings.hiss_level = value;
        else if (key == "seed")
            settings.seed = static_cast<unsigned>(value);
        else
            fatal(path + ": unknown setting \"" + key + "\"");
    }
    // The ranges are checked once, after all lines are read, so the order of the lines does not
    // matter for them.
    if (settings.wpm < 5 || settings.wpm > 60 || settings.edge_s <= 0 || settings.tone_hz <= 0) {
        fatal(path + ": wpm must be 5 to 60, edge and tone above 0");
    }
    return settings;
}

void make_call(const std::string& sheet_path, const std::string& out_path) {
    std::string text;
    const synth::KeySettings settings = read_key_sheet(sheet_path, text);
    const std::vector<float> samples  = synth::render_morse(text, settings);
    // Empty samples mean key_spans found no letter with a code, as with a text of only spaces or
    // unknown signs.
    if (samples.empty()) {
        fatal(sheet_path + ": the text has nothing to key");
    }
    write_or_die(out_path, synth::encode_wav(samples, synth::sample_rate));
    std::printf("%s: \"%s\", %.2f s at %.0f wpm\n", out_path.c_str(), text.c_str(),
                static_cast<double>(samples.size()) / synth::sample_rate, settings.wpm);
}

// The command line: a subcommand for each sound, its source file and the file it writes.
struct SynthCommand {
    // Both subcommands write into the same source and out fields; this works because exactly one
    // subcommand is required, so only one of them fills them.
    CLI::App* music = nullptr;
    CLI::App* cq    = nullptr;
    std::string source;
    std::string out;
};

void describe_command_line(CLI::App& app, SynthCommand& command) {
    set_up_command_line(app);
    app.set_help_all_flag("--help-all", "Print this help with every subcommand's arguments, and exit");
    // Exactly one subcommand must be given, which main relies on when it treats anything but music
    // as cq.
    app.require_subcommand(1);
    command.music = app.add_subcommand("music", "Render, master and encode the music from its score");
    command.music->add_option("SCORE", command.source, "The score to play")->required()->check(CLI::ExistingFile);
    command.music->add_option("OUT.ogg", command.out, "The Ogg Vorbis file to write")->required();
    command.cq = app.add_subcommand("cq", "Key the radio call from its key sheet");
    command.cq->add_option("KEYSHEET", command.source, "The key sheet: the text, its speed, tone and levels")
        ->required()
        ->check(CLI::ExistingFile);
    command.cq->add_option("OUT.wav", command.out, "The 16-bit mono WAV file to write")->required();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Render the show's music from its score, and the radio call from its key sheet", "ignite-synth");
    SynthCommand command;
    describe_command_line(app, command);
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }
    // The pointer set in describe_command_line tells whether music was parsed; otherwise it was
    // cq, since one subcommand is required.
    if (command.music->parsed()) {
        make_music(command.source, command.out);
    } else {
        make_call(command.source, command.out);
    }
    return 0;
}
