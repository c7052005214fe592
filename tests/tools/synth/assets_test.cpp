// Checks of the two sound files the show plays, as committed in filez/, and of their rebuild.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"
#include "synth/audio_file.h"
#include "synth/loudness.h"
#include "synth/morse.h"

namespace synth {
namespace {

// The source folder is set at build time. The committed assets are read from its filez/ folder.
const std::string source_dir = IGNITE_SOURCE_DIR;
const std::string music_path = source_dir + "/filez/IGNITION_VAVAR-fine.ogg";
const std::string call_path  = source_dir + "/filez/CQ.wav";

// The from-times of the title words "VOVEV" and "IGNITION", seconds of show time.
const char* const beat_word_times[] = {"1.4",   "9.4",   "24.4", "25.29", "27.4",  "28.06", "30.57", "31.1",
                                       "34.1",  "35.12", "38.0", "39.09", "68.5",  "84.08", "84.91", "87.01",
                                       "87.75", "90.23", "90.9", "93.7",  "94.82", "97.72", "98.86"};

// Makes a fresh folder under /tmp, with a unique name from mkdtemp, and deletes it with everything
// in it when the object goes out of scope.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/ignite-synth-XXXXXX";
        path_          = mkdtemp(pattern);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// read_file answers with an empty string on success. On failure the test is marked failed and the
// bytes read so far are returned.
std::string file_bytes(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(read_file(path, bytes), "");
    return bytes;
}

// The music is decoded once, on first use, and cached in a function-local static that every Music
// test shares. Each later call returns the same samples without decoding again.
const Stereo& music() {
    static const Stereo audio = [] {
        Stereo decoded;
        int rate = 0;
        EXPECT_EQ(decode_vorbis(music_path, decoded, rate), "");
        EXPECT_EQ(rate, 44100);
        return decoded;
    }();
    return audio;
}

// Gives the mean power of samples from index `from` up to, but not including, `to`, in decibels
// (10 log10). The 1e-30 keeps digital silence finite, at −300 dB. The range must not be empty, or
// the division is by zero. For example, 0 to 882 is the first 20 ms at 44100 Hz.
double rms_db(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return 10 * std::log10(sum / static_cast<double>(to - from) + 1e-30);
}

// Both assets must rebuild byte for byte. The music may run for up to 300 s before run_program
// gives up, but it must finish in less time than the song lasts.
TEST(Rebuild, GivesTheCommittedBytes) {
    ScratchFolder scratch;
    // Run from the repository root with the same relative score path as tools/synth/build.sh.
    const ProgramResult music = run_program(
        {IGNITE_SYNTH_BINARY, "music", "assets/music/ignition.score", scratch.path() + "/music.ogg"}, source_dir, 300);
    ASSERT_EQ(music.exit_status, 0) << music.out;
    // Rendering, mastering and encoding the 173 s song takes well under the song's length.
    EXPECT_LT(music.seconds, 173.0);
    EXPECT_TRUE(file_bytes(scratch.path() + "/music.ogg") == file_bytes(music_path))
        << "filez/IGNITION_VAVAR-fine.ogg is not what the score renders; run tools/synth/build.sh";

    const ProgramResult call =
        run_program({IGNITE_SYNTH_BINARY, "cq", "assets/music/cq.key", scratch.path() + "/cq.wav"}, source_dir, 60);
    ASSERT_EQ(call.exit_status, 0) << call.out;
    EXPECT_TRUE(file_bytes(scratch.path() + "/cq.wav") == file_bytes(call_path))
        << "filez/CQ.wav is not what the key sheet renders; run tools/synth/build.sh";
}

// Each bad input must print one line and exit with its status: 2 for a usage error, 1 for bad file
// contents in the cases below. No output file may be left behind.
TEST(Tools, BadInputStopsWithOneLineNamingIt) {
    ScratchFolder scratch;
    const std::string& dir = scratch.path();
    ASSERT_EQ(write_file(dir + "/bad.score", "song\n  length 10\nend\npattern p\n  C4 Q4\nend\n"), "");
    ASSERT_EQ(write_file(dir + "/bad.key", "text CQ\nspeed 20\n"), "");
    ASSERT_EQ(write_file(dir + "/empty.key", "text ###\n"), "");
    ASSERT_EQ(write_file(dir + "/noise.ogg", "not a sound"), "");
    const std::string synth  = IGNITE_SYNTH_BINARY;
    const std::string onsets = IGNITE_ONSETS_BINARY;
    struct Case {
        std::string command;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {synth + " music missing.score out.ogg", 2,
         "ignite-synth: SCORE: File does not exist: missing.score (see ignite-synth music --help)"},
        {synth + " music bad.score out.ogg", 1, "ignite-synth: bad.score: score line 5: pattern p: bad cell \"Q4\""},
        {synth + " cq bad.key out.wav", 1, "ignite-synth: bad.key: unknown setting \"speed\""},
        {synth + " cq empty.key out.wav", 1, "ignite-synth: empty.key: the text has nothing to key"},
        {synth + " play bad.score out.ogg", 2, "ignite-synth: unknown subcommand \"play\" (see ignite-synth --help)"},
        {synth + " music bad.score", 2, "ignite-synth: OUT.ogg is required (see ignite-synth music --help)"},
        {synth + " cq bad.key out.wav --wpm 25", 2,
         "ignite-synth: unexpected \"--wpm 25\" (see ignite-synth cq --help)"},
        {onsets + " noise.ogg 1.0", 2, "ignite-onsets: noise.ogg: not a readable Ogg Vorbis file"},
        {onsets + " '" + music_path + "' soon", 2,
         "ignite-onsets: SECONDS: \"soon\" is not a number of seconds, 0 or more (see ignite-onsets --help)"},
        {onsets + " noise.ogg", 2, "ignite-onsets: SECONDS is required (see ignite-onsets --help)"},
        {onsets + " missing.ogg 1.0", 2,
         "ignite-onsets: FILE: File does not exist: missing.ogg (see ignite-onsets --help)"},
    };
    for (const Case& c : cases) {
        // The shell's 2>&1 merges the error stream into the output, so the single expected line is
        // the whole of what was printed.
        const ProgramResult result = run_program({"/bin/sh", "-c", c.command + " 2>&1"}, dir, 30);
        EXPECT_EQ(result.exit_status, c.status) << c.command;
        EXPECT_EQ(result.out, c.message + "\n") << c.command;
        // An out file must not exist afterwards, even as a partial write.
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.ogg")) << c.command;
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.wav")) << c.command;
    }
}

// Help and version go to the standard output with status 0; each subcommand has its own help.
TEST(Tools, AnswerHelpAndVersion) {
    struct Case {
        std::vector<std::string> argv;
        std::vector<std::string> mentions;  // pieces of the answer
    };
    const Case cases[] = {
        {{IGNITE_SYNTH_BINARY, "--help"}, {"Usage: ignite-synth [OPTIONS] SUBCOMMAND\n", "\n  music ", "\n  cq "}},
        {{IGNITE_SYNTH_BINARY, "music", "--help"}, {"Usage: ignite-synth music [OPTIONS] SCORE OUT.ogg\n"}},
        {{IGNITE_SYNTH_BINARY, "cq", "--help"}, {"Usage: ignite-synth cq [OPTIONS] KEYSHEET OUT.wav\n"}},
        {{IGNITE_SYNTH_BINARY, "--version"}, {"ignite-synth " IGNITE_VERSION "\n"}},
        {{IGNITE_ONSETS_BINARY, "--help"}, {"Usage: ignite-onsets [OPTIONS] FILE SECONDS...\n"}},
        {{IGNITE_ONSETS_BINARY, "--version"}, {"ignite-onsets " IGNITE_VERSION "\n"}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the subcommand or flag being tried.
        SCOPED_TRACE(c.argv[1]);
        const ProgramResult result = run_program(c.argv, source_dir, 30);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        for (const std::string& piece : c.mentions) {
            EXPECT_NE(result.out.find(piece), std::string::npos) << piece << " in\n" << result.out;
        }
    }
}

TEST(Music, LastsTheShowAndEndsInSilence) {
    const Stereo& audio = music();
    // At 44100 samples a second, this asks for at least the 172 s the show runs.
    ASSERT_GE(audio.frames(), 172u * 44100u);
    // The music is audible from its first 20 ms, so a recording can be lined up with it.
    EXPECT_GT(rms_db(audio.left, 0, 882), -30.0);
    // Faded out by 170 s.
    float tail = 0;
    // Takes the peak of both channels from 170 s to the end. Converted as amplitude (20 log10), it
    // must be below −60 dB. The 1e-12 keeps log10 finite for a silent tail.
    for (std::size_t i = 170 * 44100; i < audio.frames(); ++i) {
        tail = std::max({tail, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    }
    EXPECT_LT(20 * std::log10(tail + 1e-12f), -60.0f);
}

TEST(Music, MeetsTheLoudnessAndTruePeakFigures) {
    // Read from the decoded file, as the show plays it: the encoder's own overshoot counts.
    const LoudnessReading reading = read_loudness(music());
    ASSERT_TRUE(reading.integrated.has_value());
    // The integrated loudness must be within 0.5 of −14, and the true peak must stay below −1 dB.
    EXPECT_NEAR(*reading.integrated, -14.0, 0.5);
    EXPECT_LT(gain_to_db(reading.true_peak), -1.0);
    // The quiet and the loud stretches of the show stay within a range a living room plays well.
    EXPECT_GT(reading.range, 4.0);
    EXPECT_LT(reading.range, 15.0);
}

TEST(Music, EveryTitleWordLandsOnAnAccent) {
    // Every title word's time is passed in one run. The tool prints the worst offset over all of
    // them, and the regex takes that figure in milliseconds.
    std::vector<std::string> argv = {IGNITE_ONSETS_BINARY, music_path};
    argv.insert(argv.end(), std::begin(beat_word_times), std::end(beat_word_times));
    const ProgramResult result = run_program(argv, source_dir, 120);
    ASSERT_EQ(result.exit_status, 0) << result.out;
    std::smatch worst;
    ASSERT_TRUE(std::regex_search(result.out, worst, std::regex(R"(worst offset: ([0-9.]+) ms)"))) << result.out;
    EXPECT_LE(std::stod(worst[1]), 10.0) << result.out;
}

TEST(Music, TheOnsetToolFailsWhereThereIsNoAccent) {
    // An odd row of the calm section (110 s + 93 rows of 25/208 s): nothing starts within 100 ms.
    const ProgramResult result = run_program({IGNITE_ONSETS_BINARY, music_path, "1.4", "121.178"}, source_dir, 120);
    // A missing accent makes the tool exit with 1 and report the miss in place of a worst offset.
    EXPECT_EQ(result.exit_status, 1) << result.out;
    EXPECT_NE(result.out.find("121.178 s  no onset"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("worst offset: 1 accent(s) not found"), std::string::npos) << result.out;
}

TEST(RadioCall, IsAShortMono16BitCallThatDecodes) {
    // In the canonical 44-byte WAV header, byte 22 is the low byte of the channel count and byte
    // 34 the low byte of the bits per sample. The size check makes sure both exist before they are
    // read.
    const std::string bytes = file_bytes(call_path);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes[22], 1);   // mono
    EXPECT_EQ(bytes[34], 16);  // bits per sample
    std::vector<float> samples;
    int rate = 0;
    ASSERT_EQ(decode_wav(bytes, samples, rate), "");
    EXPECT_EQ(rate, 44100);
    const double seconds = static_cast<double>(samples.size()) / rate;
    EXPECT_GT(seconds, 2.0);
    EXPECT_LT(seconds, 15.0);

    // Decoding the keying recovers its text, its tone pitch, its dot length in seconds and when
    // the first tone begins, which must be within 50 ms of the start.
    const MorseReading reading = decode_morse(samples, rate);
    EXPECT_EQ(reading.text, "CQ CQ DE N0CALL");
    EXPECT_NEAR(reading.tone_hz, 700, 10);
    EXPECT_NEAR(reading.unit_s, 0.060, 0.003);  // 20 words a minute
    EXPECT_LT(reading.first_on, 0.05);

    // Shaped keying: no step larger than the tone's own slope and the hiss allow.
    float step = 0;
    // Finds the largest jump between neighbouring samples. Keying with hard edges would produce a
    // jump near the full tone amplitude.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    }
    EXPECT_LT(step, 0.12f);
}

}  // namespace
}  // namespace synth
