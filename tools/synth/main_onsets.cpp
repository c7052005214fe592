// ignite-onsets: measures where the accents of a recording start, against the times they should.
//
//   ignite-onsets FILE.ogg|FILE.wav SECONDS...
//
// What it prints and how it exits are told in its --help.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio_file.h"
#include "command_line/command_line.h"
#include "onsets.h"

namespace {

// Exit status 2 is the one the help promises for a bad argument or an unreadable file; 1 is kept
// for a missing accent.
[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "ignite-onsets: %s\n", message.c_str());
    std::exit(2);
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<float> read_mono(const std::string& path, int& rate) {
    std::vector<float> mono;
    std::string error;
    // The test is case-sensitive, so a name ending in .WAV goes to the Vorbis decoder.
    if (ends_with(path, ".wav")) {
        std::string bytes;
        error = synth::read_file(path, bytes);
        if (error.empty()) {
            error = synth::decode_wav(bytes, mono, rate);
        }
    } else {
        synth::Stereo audio;
        error = synth::decode_vorbis(path, audio, rate);
        mono.resize(audio.frames());
        for (std::size_t i = 0; i < mono.size(); ++i) {
            // Stereo is folded to mono by averaging the two channels, so a sound on one side only
            // reaches half its level.
            mono[i] = 0.5f * (audio.left[i] + audio.right[i]);
        }
    }
    if (!error.empty()) {
        fatal(error);
    }
    return mono;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Measure where the accents of a recording start, against the times they should", "ignite-onsets");
    set_up_command_line(app);
    std::string path;
    std::vector<double> times;
    app.add_option("FILE", path, "The recording: Ogg Vorbis, or WAV when its name ends in .wav")
        ->required()
        ->check(CLI::ExistingFile);
    take_seconds(app.add_option("SECONDS", times, "The times the accents should start at")->required(), 0);
    app.footer(
        "Prints one line per time with the offset found, then the worst offset. Exits with 1 when an expected "
        "accent has no onset within reach, with 2 on a bad argument or an unreadable file.");
    // When parse_command_line returns a status, the run ends with it as the exit code.
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }

    int rate                      = 0;
    const std::vector<float> mono = read_mono(path, rate);
    double worst_ms               = 0;
    int missing                   = 0;
    for (const double expected : times) {
        const auto found = synth::find_onset(mono, rate, expected);
        if (!found) {
            std::printf("%8.3f s  no onset\n", expected);
            ++missing;
            continue;
        }
        // Positive means the onset came late: found at 1.2034 s against 1.2 s prints +3.40 ms.
        const double offset_ms = (found->time - expected) * 1000.0;
        std::printf("%8.3f s  %+6.2f ms  (rise %4.1f dB)\n", expected, offset_ms, found->rise_db);
        // The worst offset is taken by size, so -5 ms counts as worse than +3 ms.
        worst_ms = std::max(worst_ms, std::fabs(offset_ms));
    }
    // Any missing accent decides the result: the count replaces the worst offset and the exit code
    // is 1, even when every onset found was close.
    if (missing > 0) {
        std::printf("worst offset: %d accent(s) not found\n", missing);
        return 1;
    }
    std::printf("worst offset: %.2f ms\n", worst_ms);
    return 0;
}
