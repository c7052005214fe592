// The music stream on a real OpenAL Soft device: its wave writer, which mixes in real time into a file. Each test
// runs in a process of its own (ctest), so each records its own mix. A ramp stands in for the music: any sound
// dropped, repeated or out of place at a buffer's edge breaks the ramp in the recording.

#include "live/music_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/sfml_audio_compat.h"

namespace {

constexpr unsigned rate       = 44100;  // Hz, the file's and the device's
constexpr double ramp_seconds = 1.5;    // the file's length: six of the stream's buffers
constexpr int ramp_period     = 65536;  // frames: a step of one unit each, once up the whole range
constexpr double sample_unit  = 1.0 / 32768;
// OpenAL Soft from 1.21 on fades a voice in or out over 64 frames where it starts or stops in the middle of a
// sound (a seek, a stop), so as not to click, and 1.25 holds a source's last frame for the rest of the mixing
// period in which it ran out before fading it; older releases cut the sound. The checks allow a fade in of up to
// twice that length, and after the sound a tail of 50 ms that only dies away.
constexpr std::size_t declick_frames = 128;
constexpr std::size_t tail_frames    = rate / 20;

// The file's sample at `frame`, the same on both channels.
std::int16_t ramp(std::uint64_t frame) {
    return static_cast<std::int16_t>(static_cast<int>(frame % ramp_period) - 32768);
}

void wait_seconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The float samples of the left channel of the wave writer's file.
std::vector<float> recorded_left(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("data");
    std::vector<float> left;
    for (std::size_t at = data + 8; data != std::string::npos && at + 8 <= bytes.size(); at += 8) {
        float sample = 0;
        std::memcpy(&sample, bytes.data() + at, sizeof sample);
        left.push_back(sample);
    }
    return left;
}

class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("ignite-stream-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder);
        ramp_file = (folder / "ramp.wav").string();
        mix_file  = (folder / "mix.wav").string();
        std::vector<std::int16_t> samples;
        for (std::uint64_t frame = 0; frame < static_cast<std::uint64_t>(ramp_seconds * rate); ++frame) {
            samples.insert(samples.end(), 2, ramp(frame));
        }
        {
            sf::OutputSoundFile file;
            ASSERT_TRUE(open_for_writing(file, ramp_file, rate, 2));
            file.write(samples.data(), samples.size());
        }
        const std::string config = (folder / "alsoft.conf").string();
        std::ofstream(config) << "[general]\ndrivers = wave\nfrequency = " << rate
                              << "\nsample-type = float32\nchannels = stereo\n[wave]\nfile = " << mix_file << "\n";
        // Read by OpenAL Soft when the first device opens, which is here.
        setenv("ALSOFT_CONF", config.c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        device = SoundDevice::open();
        ASSERT_TRUE(device) << "OpenAL Soft's wave writer did not open";
    }

    void TearDown() override {
        device.reset();
        std::filesystem::remove_all(folder);
    }

    // Closes the device, which completes the recording, and returns its left channel.
    std::vector<float> recording() {
        device.reset();
        return recorded_left(mix_file);
    }

    std::filesystem::path folder;
    std::string ramp_file;
    std::string mix_file;
    std::unique_ptr<SoundDevice> device;
};

// Where the recording first sounds, or its size when it never does.
std::size_t first_sound(const std::vector<float>& left) {
    std::size_t at = 0;
    while (at < left.size() && std::fabs(left[at]) < 0.5 * sample_unit) {
        ++at;
    }
    return at;
}

// Where the recording is first silent from `from` on, or its size when it never is.
std::size_t first_silence(const std::vector<float>& left, std::size_t from) {
    std::size_t at = from;
    while (at < left.size() && std::fabs(left[at]) >= 0.5 * sample_unit) {
        ++at;
    }
    return at;
}

// Where the silence that lasts to the end of the recording begins.
std::size_t silent_from(const std::vector<float>& left) {
    std::size_t at = left.size();
    while (at > 0 && std::fabs(left[at - 1]) < 0.5 * sample_unit) {
        --at;
    }
    return at;
}

// Whether the recording from `from` on only dies away: no frame louder than the one before it, and silence
// within `tail_frames` and to the end.
bool dies_away(const std::vector<float>& left, std::size_t from) {
    const std::size_t silent = silent_from(left);
    if (from == 0 || silent > from + tail_frames) {
        return false;
    }
    for (std::size_t at = from; at < silent; ++at) {
        if (std::fabs(left[at]) > std::fabs(left[at - 1]) + 2 * sample_unit) {
            return false;
        }
    }
    return true;
}

// How many frames of the recording from `at` on follow the ramp from `frame` on, at the gain the mixer gives it
// (measured at the first of them).
std::size_t frames_on_the_ramp(const std::vector<float>& left, std::size_t at, std::uint64_t frame) {
    const double gain = left[at] / (ramp(frame) * sample_unit);
    std::size_t on    = 0;
    while (at + on < left.size() &&
           std::fabs(left[at + on] - gain * ramp(frame + on) * sample_unit) <= 2 * sample_unit) {
        ++on;
    }
    return on;
}

TEST_F(MusicStreamTest, PlaysTheWholeFileInRealTimeAndStopsAtItsEnd) {
    MusicStream music(ramp_file.c_str());
    EXPECT_EQ(music.state(), PlayState::stopped);
    EXPECT_EQ(music.offset(), 0);
    EXPECT_FALSE(music.reading());
    const auto started = std::chrono::steady_clock::now();
    music.play();
    wait_seconds(0.5);
    const std::optional<MusicReading> reading = music.reading();
    ASSERT_TRUE(reading);
    EXPECT_GT(reading->offset, 0.3);
    EXPECT_LT(reading->offset, 0.55);
    while (music.state() != PlayState::stopped &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(4)) {
        wait_seconds(0.01);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(music.state(), PlayState::stopped);
    EXPECT_GT(took, ramp_seconds - 0.1);  // the mixer runs a period or so ahead of the clock
    EXPECT_LT(took, ramp_seconds + 0.5);
    EXPECT_EQ(music.offset(), 0) << "a stream that played to its end stands at its start";

    const std::vector<float> left = recording();
    const std::size_t start       = first_sound(left);
    ASSERT_LT(start, left.size()) << "nothing was recorded";
    const auto frames = static_cast<std::size_t>(ramp_seconds * rate);
    EXPECT_GE(frames_on_the_ramp(left, start, 0), frames);
    EXPECT_TRUE(dies_away(left, start + frames)) << "sound after the end of the music";
}

TEST_F(MusicStreamTest, SeeksReadTheirPlaceAtOnceAndPlayOnFromIt) {
    MusicStream music(ramp_file.c_str());
    music.play();
    wait_seconds(0.3);
    music.seek(1.0);
    // At once: at most the mixer's first period from the new place may have been mixed by the time it is read.
    EXPECT_GE(music.offset(), 1.0 - 1e-4);
    EXPECT_LT(music.offset(), 1.05);
    EXPECT_EQ(music.state(), PlayState::playing);
    wait_seconds(0.2);
    EXPECT_GT(music.offset(), 1.1);
    EXPECT_LT(music.offset(), 1.25);

    // Past the end: the stream stands at the end until its reader finds nothing there, which may already have
    // happened, and then it has stopped and stands at its start.
    music.seek(10.0);
    const double past_end = music.offset();
    EXPECT_TRUE(std::fabs(past_end - ramp_seconds) < 1e-4 || past_end == 0) << past_end;
    wait_seconds(0.1);
    EXPECT_EQ(music.state(), PlayState::stopped);
    EXPECT_EQ(music.offset(), 0);

    // The sound after the seek to 1 s is the ramp from 1 s on, faded in where the mixer declicks, for the 0.2 s it
    // played less the time its first buffer took to decode (long on a busy machine), and after the seek past the
    // end nothing but a sound that dies away.
    const std::vector<float> left = recording();
    const std::size_t start       = first_sound(left);
    ASSERT_LT(start, left.size());
    const double gain     = left[start] / (ramp(0) * sample_unit);
    const auto seek_frame = static_cast<std::uint64_t>(rate);
    // The first place from which the recording follows the ramp from 1 s, or from a frame of its fade in.
    std::size_t resumed    = start + 1;
    std::uint64_t faded_in = 0;
    for (; resumed < left.size(); ++resumed) {
        faded_in = static_cast<std::uint64_t>(std::lround(left[resumed] / (gain * sample_unit)) - ramp(seek_frame));
        if (faded_in <= declick_frames && frames_on_the_ramp(left, resumed, seek_frame + faded_in) >= 64) {
            break;
        }
    }
    ASSERT_LT(resumed, left.size()) << "the ramp from 1 s was not heard";
    const std::size_t seek_heard = resumed - faded_in;
    EXPECT_GT((seek_heard - start) / double(rate), 0.2) << "the seek was heard early";
    EXPECT_LT((seek_heard - start) / double(rate), 0.5) << "the seek was heard late";
    const std::size_t heard = frames_on_the_ramp(left, resumed, seek_frame + faded_in);
    EXPECT_GT(heard, rate / 20);
    EXPECT_TRUE(dies_away(left, resumed + heard))
        << "sound out of place after the seek, or after the seek past the end";
}

TEST_F(MusicStreamTest, PauseHoldsItsPlaceSilentlyAndPlayResumesFromIt) {
    MusicStream music(ramp_file.c_str());
    music.play();
    wait_seconds(0.3);
    music.pause();
    const double held = music.offset();
    EXPECT_EQ(music.state(), PlayState::paused);
    EXPECT_FALSE(music.reading());
    wait_seconds(0.3);
    EXPECT_EQ(music.offset(), held);

    music.seek(0.5);  // while paused: it waits there
    wait_seconds(0.2);
    EXPECT_NEAR(music.offset(), 0.5, 1e-4);
    EXPECT_EQ(music.state(), PlayState::paused);

    music.play();
    wait_seconds(0.3);
    EXPECT_GT(music.offset(), 0.55);  // played on from 0.5 s, less what its first buffer took to decode
    EXPECT_LT(music.offset(), 0.85);
    music.stop();
    EXPECT_EQ(music.state(), PlayState::stopped);
    EXPECT_EQ(music.offset(), 0);

    // The ramp from its start to the pause, a silence as long as the pause was held with the wait after the seek
    // (0.5 s, less what the mixer ran ahead), and the ramp from 0.5 s after it. Where each begins is read from the
    // recording, not the clock: on a busy machine, or in a sanitizer build, a sound starts late by the time its
    // first buffer took to decode.
    const std::vector<float> left = recording();
    const std::size_t start       = first_sound(left);
    ASSERT_LT(start, left.size());
    const std::size_t played = frames_on_the_ramp(left, start, 0);
    EXPECT_GT(played, rate / 20) << "too little before the pause";
    EXPECT_LT(played, static_cast<std::size_t>(0.4 * rate)) << "sound on through the pause";
    const std::size_t silent = first_silence(left, start + played);  // after the fade out the pause may have
    EXPECT_LE(silent - (start + played), tail_frames) << "sound on through the pause";
    const std::size_t resumed = silent + first_sound({left.begin() + static_cast<long>(silent), left.end()});
    ASSERT_LT(resumed, left.size()) << "nothing after the pause";
    EXPECT_GT((resumed - start - played) / double(rate), 0.4) << "the pause was heard shorter than it was held";
    EXPECT_GE(frames_on_the_ramp(left, resumed, rate / 2), rate / 20) << "not the ramp from 0.5 s after the pause";
}

TEST_F(MusicStreamTest, AFileThatDoesNotOpenNeverPlays) {
    MusicStream music((folder / "missing.ogg").c_str());
    music.play();
    wait_seconds(0.1);
    EXPECT_EQ(music.state(), PlayState::stopped);
    EXPECT_EQ(music.offset(), 0);
}

}  // namespace
