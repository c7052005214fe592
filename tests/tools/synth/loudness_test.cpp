#include <gtest/gtest.h>

#include <cmath>

#include "synth/loudness.h"
#include "tones.h"

namespace synth {
namespace {

std::vector<float> interleave(const Stereo& audio) {
    std::vector<float> out;
    for (std::size_t i = 0; i < audio.frames(); ++i) {
        out.push_back(audio.left[i]);
        out.push_back(audio.right[i]);
    }
    return out;
}

TEST(Loudness, ReadsTheReferenceTones) {
    struct Case {
        const char* name;
        Stereo audio;
        double lufs;
    };
    const Case cases[] = {
        {"both channels at -20 dBFS", tone(5, -20), -20.0},
        {"both channels at full scale", tone(5, 0), 0.0},
        {"left channel only at -20 dBFS", tone(5, -20, true, false), -23.01},
        {"right channel only at -10 dBFS", tone(5, -10, false, true), -13.01},
    };
    for (const Case& c : cases) {
        const auto lufs = integrated_loudness(c.audio);
        ASSERT_TRUE(lufs.has_value()) << c.name;
        EXPECT_NEAR(*lufs, c.lufs, 0.05) << c.name;
        // The full reading, from the stereo signal or from its interleaved samples, agrees.
        const LoudnessReading full = read_loudness(c.audio);
        const LoudnessReading flat = read_loudness(interleave(c.audio), 2, sample_rate);
        ASSERT_TRUE(full.integrated.has_value()) << c.name;
        ASSERT_TRUE(flat.integrated.has_value()) << c.name;
        EXPECT_NEAR(*full.integrated, c.lufs, 0.05) << c.name;
        EXPECT_NEAR(*flat.integrated, c.lufs, 0.05) << c.name;
    }
}

TEST(Loudness, CountsAMonoSignalAsPlayedFromBothLoudspeakers) {
    // The radio call is mono and sounds from both channels: it reads as the same tone in stereo.
    const Stereo stereo = tone(5, -20);
    const auto mono     = read_loudness(stereo.left, 1, sample_rate);
    ASSERT_TRUE(mono.integrated.has_value());
    EXPECT_NEAR(*mono.integrated, -20.0, 0.05);
}

TEST(Loudness, GatesOutQuietStretches) {
    // 10 s at -20 and 10 s at -40: the quiet half is more than 10 LU down, so only the loud one counts,
    // with the three blocks that straddle the step at 3/4, 1/2 and 1/4 of its energy: 97 + 1.5 of 100.
    Stereo gated = tone(10, -20);
    append(gated, tone(10, -40));
    EXPECT_NEAR(*integrated_loudness(gated), -20.0 + 10 * std::log10(0.985), 0.01);

    // -20 and -25 are both inside the relative gate: the energies average, to -21.8 LUFS.
    Stereo mixed = tone(10, -20);
    append(mixed, tone(10, -25));
    EXPECT_NEAR(*integrated_loudness(mixed), 10 * std::log10((1 + std::pow(10, -0.5)) / 2) - 20, 0.05);

    // Below the absolute gate of -70 LUFS nothing counts; nor does a stretch shorter than a block.
    EXPECT_FALSE(integrated_loudness(tone(5, -80)).has_value());
    EXPECT_FALSE(integrated_loudness(tone(0.3, -20)).has_value());
    EXPECT_FALSE(read_loudness(tone(0.3, -20)).integrated.has_value());
    EXPECT_FALSE(read_loudness(Stereo{}).integrated.has_value());
}

TEST(Loudness, RangeSpreadsWithTheLevelsOfTheStretches) {
    const LoudnessReading steady = read_loudness(tone(20, -20));
    EXPECT_NEAR(steady.range, 0.0, 0.1);
    // Two 15 s stretches 10 dB apart: the 3 s windows of each fill the 10 % and 95 % points of the spread.
    Stereo steps = tone(15, -20);
    append(steps, tone(15, -30));
    EXPECT_NEAR(read_loudness(steps).range, 10.0, 0.5);
}

TEST(Peaks, TruePeakFindsThePeaksBetweenTheSamples) {
    // A quarter of the sample rate at 45 degrees: every sample lands at 0.707 of the wave's peak.
    Stereo wave;
    const double peak = 0.5;
    for (std::size_t i = 0; i < 5u * sample_rate; ++i) {
        wave.left.push_back(static_cast<float>(peak * std::sin(pi / 2 * static_cast<double>(i) + pi / 4)));
        wave.right.push_back(0.0f);
    }
    const LoudnessReading reading = read_loudness(wave);
    EXPECT_NEAR(reading.sample_peak, peak * std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(gain_to_db(reading.true_peak), gain_to_db(peak), 0.2);
    // The louder channel sets both peaks, whichever it is.
    std::swap(wave.left, wave.right);
    EXPECT_NEAR(read_loudness(wave).sample_peak, peak * std::sqrt(0.5), 1e-6);
}

TEST(Loudness, NoChannelsOrRateReadsNothing) {
    EXPECT_FALSE(read_loudness(std::vector<float>(100, 0.5f), 0, sample_rate).integrated.has_value());
    EXPECT_FALSE(read_loudness(std::vector<float>(100, 0.5f), 2, 0).integrated.has_value());
}

}  // namespace
}  // namespace synth
