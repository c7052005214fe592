// A whole show, run by the real program with its sound written to a file: it ends by itself after 172 s,
// and the radio call starts 143 s after the music does.

#include <gtest/gtest.h>
#include <SFML/Audio/InputSoundFile.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "scratch_show.h"

namespace {

constexpr unsigned low_rate = 4000;  // samples per second the sound is brought down to before matching

// Averages a mono signal into bins of 1 / low_rate seconds.
std::vector<double> bring_down(const std::vector<double>& mono, unsigned rate) {
    std::vector<double> low(static_cast<std::size_t>(mono.size() * std::uint64_t{low_rate} / rate));
    for (std::size_t k = 0; k < low.size(); ++k) {
        const std::size_t first = k * std::uint64_t{rate} / low_rate;
        const std::size_t last  = (k + 1) * std::uint64_t{rate} / low_rate;
        double sum              = 0;
        for (std::size_t i = first; i < last; ++i) {
            sum += mono[i];
        }
        low[k] = sum / static_cast<double>(last - first);
    }
    return low;
}

// The first `seconds` of a sound file, as one channel at low_rate; empty when the file cannot be read.
std::vector<double> read_sound_start(const std::string& path, double seconds) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return {};
    }
    const unsigned channels = file.getChannelCount();
    const std::uint64_t frames =
        std::min<std::uint64_t>(file.getSampleCount() / channels, std::uint64_t(seconds * file.getSampleRate()));
    std::vector<std::int16_t> samples(frames * channels);
    samples.resize(file.read(samples.data(), samples.size()));
    std::vector<double> mono(samples.size() / channels);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            mono[i] += samples[i * channels + c] / 32768.0;
        }
    }
    return bring_down(mono, file.getSampleRate());
}

std::uint32_t little_endian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The mix OpenAL Soft's wave writer left: a RIFF file of 32-bit float or 16-bit samples, as one channel at
// low_rate. An unfinished header (data size 0) is read to the end of the file. Empty when it is not one.
std::vector<double> read_recording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return {};
    }
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id   = bytes.substr(at, 4);
        std::size_t size       = little_endian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + size <= bytes.size()) {
            format   = little_endian(bytes, body, 2);
            channels = little_endian(bytes, body + 2, 2);
            rate     = little_endian(bytes, body + 4, 4);
            bits     = little_endian(bytes, body + 14, 2);
            if (format == 0xFFFE && size >= 26) {
                format = little_endian(bytes, body + 24, 2);  // the sub-format of an extensible header
            }
        } else if (id == "data") {
            if (size == 0 || body + size > bytes.size()) {
                size = bytes.size() - body;
            }
            const bool float32 = format == 3 && bits == 32;
            const bool int16   = format == 1 && bits == 16;
            if (channels == 0 || rate == 0 || !(float32 || int16)) {
                return {};
            }
            const std::size_t frame_bytes = channels * bits / 8;
            std::vector<double> mono(size / frame_bytes);
            for (std::size_t i = 0; i < mono.size(); ++i) {
                for (unsigned c = 0; c < channels; ++c) {
                    const std::size_t p = body + i * frame_bytes + c * bits / 8;
                    if (float32) {
                        float sample;
                        std::memcpy(&sample, bytes.data() + p, 4);
                        mono[i] += sample;
                    } else {
                        mono[i] += static_cast<std::int16_t>(little_endian(bytes, p, 2)) / 32768.0;
                    }
                }
            }
            return bring_down(mono, rate);
        }
        at = body + size + (size & 1);
    }
    return {};
}

struct Match {
    long lag     = -1;  // samples at low_rate
    double score = 0;   // normalised correlation, 1 for a perfect match
};

// Where in `signal` the `pattern` best matches, for lags from `low` to `high`.
Match find(const std::vector<double>& signal, const std::vector<double>& pattern, long low, long high) {
    double pattern_energy = 0;
    for (double p : pattern) {
        pattern_energy += p * p;
    }
    Match best;
    low  = std::max(low, 0L);
    high = std::min(high, static_cast<long>(signal.size()) - static_cast<long>(pattern.size()));
    for (long lag = low; lag <= high; ++lag) {
        double sum = 0, energy = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const double s = signal[static_cast<std::size_t>(lag) + i];
            sum += s * pattern[i];
            energy += s * s;
        }
        const double score = energy > 0 && pattern_energy > 0 ? sum / std::sqrt(energy * pattern_energy) : 0;
        if (score > best.score) {
            best = {lag, score};
        }
    }
    return best;
}

long first_sound(const std::vector<double>& signal) {
    for (std::size_t i = 0; i < signal.size(); ++i) {
        if (std::fabs(signal[i]) > 1e-4) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

TEST(WholeShow, EndsByItselfAndStartsTheRadioCall143SecondsIntoTheMusic) {
    ScratchShow show;
    const std::string recording = show.dir() + "/mix.wav";
    const std::string config    = show.dir() + "/alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << recording << "\n";

    const ProgramResult result =
        run_program({IGNITE_BINARY}, show.dir(), 260, {"ALSOFT_CONF=" + config, "ALSOFT_DRIVERS="});
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0) << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_GE(result.seconds, 172.0);
    EXPECT_LT(result.seconds, 200.0);  // 172 s of show after a few seconds of loading

    const std::vector<double> mix   = read_recording(recording);
    const std::vector<double> music = read_sound_start(show.assets_dir() + "/IGNITION_VAVAR-fine.ogg", 3.0);
    const std::vector<double> call  = read_sound_start(show.assets_dir() + "/CQ.wav", 2.0);
    ASSERT_FALSE(mix.empty()) << "no recording at " << recording;
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(call.empty());

    // Nothing sounds before the music, so its start lies near the first sound of the recording.
    const long heard = first_sound(mix);
    ASSERT_GE(heard, 0) << "the recording is silent";
    const Match music_start = find(mix, music, heard - 3 * long{low_rate}, heard + long{low_rate});
    ASSERT_GT(music_start.score, 0.9) << "the music's start was not found";

    const long expected    = music_start.lag + 143 * long{low_rate};
    const Match call_start = find(mix, call, expected - long{low_rate}, expected + long{low_rate});
    ASSERT_GT(call_start.score, 0.3) << "the radio call was not found near 143 s";
    const double offset = static_cast<double>(call_start.lag - music_start.lag) / low_rate;
    EXPECT_NEAR(offset, 143.0, 0.050) << "music starts at " << double(music_start.lag) / low_rate
                                      << " s of the recording, match " << music_start.score << "; the call at "
                                      << double(call_start.lag) / low_rate << " s, match " << call_start.score;
}

}  // namespace
