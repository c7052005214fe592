/*
 * Round-trips audio through the WAV and Ogg Vorbis encoders and decoders and checks what each
 * keeps, clips or rejects. decode_wav returns an empty string on success or a reason on failure,
 * and fills the samples and rate passed by reference. decode_vorbis reads from a path, so the
 * Vorbis test writes its bytes into a fresh temporary folder and removes it at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "synth/audio_file.h"

namespace synth {
namespace {

TEST(Wav, KeepsSamplesToSixteenBitsAndClipsOverload) {
    // 1.7 and -3.0 overload the range and must come back clipped to full scale, while 1/32767 is
    // one step of the 16-bit grid.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 1.0f / 32767};
    std::vector<float> back;
    int rate = 0;
    ASSERT_EQ(decode_wav(encode_wav(samples, 22050), back, rate), "");
    EXPECT_EQ(rate, 22050);
    // Each value is scaled by 32767 and rounded: 0.5 gives 16383.5, which rounds to 16384 and
    // returns as 16384/32767, and -3.0 returns as exactly -1.0.
    const std::vector<float> expected = {0.0f,  16384.0f / 32767, -16384.0f / 32767, 1.0f, -1.0f, 1.0f,
                                         -1.0f, 1.0f / 32767};
    ASSERT_EQ(back.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(back[i], expected[i]) << i;
    }
}

TEST(Wav, RejectsBrokenFilesWithAReason) {
    const std::string good = encode_wav({0.1f, 0.2f}, 44100);
    std::string eight_bit  = good;
    // The offsets follow the canonical WAV header: the format code is at 20, the channel count at
    // 22 and the bits per sample at 34.
    eight_bit[34]          = 8;
    std::string stereo_24  = good;
    stereo_24[22]          = 2;
    stereo_24[34]          = 24;
    std::string compressed = good;
    compressed[20]         = 3;  // IEEE float format code
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The first 36 bytes hold only the RIFF header and fmt chunk, so no data chunk is left;
    // cutting two bytes leaves the data chunk's declared size longer than what follows.
    const Case cases[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"not RIFF", "RIFX" + good.substr(4), "not a RIFF WAVE file"},
        {"cut short", good.substr(0, good.size() - 2), "chunk \"data\" runs past the end of the file"},
        {"no data", good.substr(0, 36), "no data chunk"},
        {"8-bit", eight_bit, "only 16-bit mono or stereo PCM is read"},
        {"24-bit stereo", stereo_24, "only 16-bit mono or stereo PCM is read"},
        {"not PCM", compressed, "not PCM"},
    };
    for (const Case& c : cases) {
        std::vector<float> samples;
        int rate = 0;
        EXPECT_EQ(decode_wav(c.bytes, samples, rate), c.error) << c.name;
    }
}

TEST(Vorbis, EncodesTheSameBytesAndDecodesTheSameLength) {
    Stereo audio;
    for (int i = 0; i < 30000; ++i) {
        audio.left.push_back(0.3f * static_cast<float>(std::sin(i * 0.05)));
        audio.right.push_back(0.3f * static_cast<float>(std::sin(i * 0.07)));
    }
    const std::string first  = encode_vorbis(audio, 0.6f, {"TITLE=test"});
    const std::string second = encode_vorbis(audio, 0.6f, {"TITLE=test"});
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.compare(0, 4, "OggS"), 0);

    char folder_pattern[]    = "/tmp/ignite-vorbis-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, so each run gets its own folder.
    const std::string folder = mkdtemp(folder_pattern);
    const std::string path   = folder + "/t.ogg";
    ASSERT_EQ(write_file(path, first), "");
    Stereo back;
    int rate = 0;
    EXPECT_EQ(decode_vorbis(path, back, rate), "");
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(back.frames(), audio.frames());
    // Lossy, but close: the middle of the left channel within a few percent of full scale.
    double worst = 0;
    for (std::size_t i = 5000; i < 25000; ++i) {
        worst = std::max(worst, static_cast<double>(std::fabs(back.left[i] - audio.left[i])));
    }
    EXPECT_LT(worst, 0.02);

    ASSERT_EQ(write_file(path, "OggS but not really"), "");
    // A garbage file and a missing one fail with the same message, prefixed by the path.
    EXPECT_EQ(decode_vorbis(path, back, rate), path + ": not a readable Ogg Vorbis file");
    EXPECT_EQ(decode_vorbis(folder + "/missing.ogg", back, rate),
              folder + "/missing.ogg: not a readable Ogg Vorbis file");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace synth
