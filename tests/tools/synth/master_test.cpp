/*
 * Checks the mastering steps on tones from tones.h: the look-ahead peak limiter, the master that
 * reaches a loudness target under a ceiling, a cosine fade-out and DC removal. Each step edits the
 * Stereo buffer in place, and the tests read the result back with sample_peak and
 * integrated_loudness.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "synth/loudness.h"
#include "synth/master.h"
#include "tones.h"

namespace synth {
namespace {

TEST(Limiter, KeepsEveryPeakUnderTheCeilingAndLeavesQuietSoundAlone) {
    Stereo audio = tone(2, -20);
    // A 6 dB-over burst in the middle, hard on and off.
    for (std::size_t i = 44100; i < 44100 + 2000; ++i) {
        // The -20 dB tone peaks at 0.1, so times 20 it reaches 2.0, well above the ceiling of
        // about 0.501.
        audio.left[i] *= 20.0f;
        audio.right[i] *= 20.0f;
    }
    const Stereo before = audio;
    const float ceiling = std::pow(10.0f, -6.0f / 20.0f);
    limit_peaks(audio, ceiling);
    EXPECT_LE(sample_peak(audio), ceiling);
    // Well before the burst (more than the look-ahead) the signal is untouched ...
    for (std::size_t i = 0; i < 44100 - 300; ++i) {
        ASSERT_EQ(audio.left[i], before.left[i]) << i;
    }
    // ... and a while after it, it has recovered to within 0.1 dB.
    const auto tail = static_cast<std::size_t>(1.8 * sample_rate);
    // 10^-1 is the tone's own peak, and 0.0012 on 0.1 is about 0.1 dB.
    EXPECT_NEAR(sample_peak(Stereo{{audio.left.begin() + tail, audio.left.end()},
                                   {audio.right.begin() + tail, audio.right.end()}}),
                std::pow(10.0f, -1.0f), 0.0012f);
}

TEST(Master, ReachesTheLoudnessTargetUnderTheCeiling) {
    struct Case {
        double start_db, target, ceiling;
    };
    // The first case needs 16 dB of gain and the second 8 dB of cut, so both directions are
    // checked.
    const Case cases[] = {{-30, -14, -2.5}, {-6, -14, -2.5}, {-20, -12, -1.0}};
    for (const Case& c : cases) {
        Stereo audio = tone(6, c.start_db);
        // A loud click every second, so the limiter has work to do.
        for (std::size_t s = 1; s < 6; ++s) {
            audio.left[s * 44100] = audio.right[s * 44100] = 0.9f;
        }
        const auto reached = master(audio, c.target, c.ceiling);
        ASSERT_TRUE(reached.has_value());
        EXPECT_NEAR(*reached, c.target, 0.05) << c.start_db;
        EXPECT_NEAR(*integrated_loudness(audio), c.target, 0.05) << c.start_db;
        EXPECT_LE(gain_to_db(sample_peak(audio)), c.ceiling + 1e-4) << c.start_db;
    }
    // A -200 dB tone has no measurable loudness, and master returns an empty optional for it.
    Stereo silent = tone(3, -200);
    EXPECT_FALSE(master(silent, -14, -2).has_value());
}

TEST(Fade, EndsInSilenceAlongACosine) {
    Stereo audio;
    audio.left.assign(44100 * 3, 1.0f);
    audio.right.assign(44100 * 3, 1.0f);
    // Gain falls from 1 at 1 s to 0 at 2 s as 0.5 + 0.5 cos(pi x), where x is the fraction of the
    // fade done. Halfway, at 1.5 s, this gives 0.5; a quarter in, at 1.25 s, it gives 0.5 + 0.5
    // cos(pi/4), about 0.854.
    fade_out(audio, 1.0, 2.0);
    EXPECT_EQ(audio.left[44099], 1.0f);
    EXPECT_NEAR(audio.left[44100 + 22050], 0.5f, 1e-4);
    EXPECT_NEAR(audio.right[44100 + 11025], 0.5 + 0.5 * std::cos(pi / 4), 1e-4);
    for (std::size_t i = 88200; i < audio.frames(); ++i) {
        ASSERT_EQ(audio.left[i], 0.0f);
    }
}

TEST(Dc, OffsetIsRemoved) {
    Stereo audio;
    audio.left.assign(44100, 0.25f);
    audio.right.assign(44100, -0.25f);
    remove_dc(audio);
    EXPECT_LT(std::fabs(audio.left.back()), 1e-4f);
    EXPECT_LT(std::fabs(audio.right.back()), 1e-4f);
}

}  // namespace
}  // namespace synth
