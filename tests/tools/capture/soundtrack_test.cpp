/*
 * Drives mix_soundtrack and ready_for_encoder with small synthetic PCM, so that each expected
 * sample can be worked out by hand. The mixer cases cover the call's start frame, clipping of the
 * sum, mono-to-stereo feeding, a span that runs past the music, resampling of the call and a call
 * that never starts. The encoder cases check the peak ceiling on a loud burst, that quiet sound
 * passes unchanged, and that the fade-in applies only to captures that start inside the show.
 */
#include "soundtrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Fills frames * channels interleaved samples with one value.
Pcm constant(unsigned rate, unsigned channels, long long frames, std::int16_t value) {
    Pcm pcm;
    pcm.rate     = rate;
    pcm.channels = channels;
    pcm.samples.assign(static_cast<std::size_t>(frames * channels), value);
    return pcm;
}

TEST(Soundtrack, RadioCallStartsOnTheSampleOfItsFrameAndTheSumIsLimited) {
    const Pcm music = constant(1000, 2, 100, 20000);
    const Pcm cq    = constant(1000, 1, 5, 20000);
    // At 1000 Hz a start of 0.010 s is frame 10. The 5-frame call covers frames 10 to 14, and
    // 20000 + 20000 goes over the int16 range, so it is clipped to 32767.
    const Pcm mixed = mix_soundtrack(music, cq, 0.010, 0, 100);
    ASSERT_EQ(mixed.channels, 2u);
    ASSERT_EQ(mixed.frames(), 100);
    EXPECT_EQ(mixed.samples[2 * 9], 20000);       // the frame before the call
    EXPECT_EQ(mixed.samples[2 * 10], 32767);      // the call's first frame, limited
    EXPECT_EQ(mixed.samples[2 * 10 + 1], 32767);  // a mono call feeds both channels
    EXPECT_EQ(mixed.samples[2 * 14], 32767);
    EXPECT_EQ(mixed.samples[2 * 15], 20000);  // the call has ended
}

TEST(Soundtrack, SpanStartsLaterInTheMusicAndRunsOnInSilencePastItsEnd) {
    Pcm music = constant(1000, 2, 10, 0);
    for (int frame = 0; frame < 10; ++frame) {
        music.samples[2 * frame]     = static_cast<std::int16_t>(frame);
        music.samples[2 * frame + 1] = static_cast<std::int16_t>(-frame);
    }
    // The span starts at frame 7 and runs 5 frames, but the music has only 10. Frames 7 to 9 are
    // copied and the last two frames are silent.
    const Pcm mixed = mix_soundtrack(music, Pcm{}, -1, 7, 5);
    const std::vector<std::int16_t> expected{7, -7, 8, -8, 9, -9, 0, 0, 0, 0};
    EXPECT_EQ(mixed.samples, expected);
}

TEST(Soundtrack, CallAtAnotherRateIsResampled) {
    const Pcm music = constant(1000, 2, 10, 0);
    Pcm cq          = constant(500, 1, 3, 0);
    cq.samples      = {0, 100, 200};
    // The 500 Hz call starts at 0.002 s, which is frame 2 of the 1000 Hz music. Each call sample
    // spans two music frames, so the values rise in steps of 50, and after the last call sample
    // the value falls halfway toward silence.
    const Pcm mixed = mix_soundtrack(music, cq, 0.002, 0, 10);
    const std::vector<std::int16_t> left{mixed.samples[4],  mixed.samples[6],  mixed.samples[8],
                                         mixed.samples[10], mixed.samples[12], mixed.samples[14]};
    const std::vector<std::int16_t> expected{0, 50, 100, 150, 200, 100};
    EXPECT_EQ(left, expected);
}

TEST(Soundtrack, CallThatNeverStartedIsSilent) {
    const Pcm music = constant(1000, 2, 10, 5);
    const Pcm cq    = constant(1000, 1, 10, 9000);
    // With a start of -1 even a loud call adds nothing, and every sample stays at the music's 5.
    const Pcm mixed = mix_soundtrack(music, cq, -1, 0, 10);
    EXPECT_EQ(mixed.samples, std::vector<std::int16_t>(20, 5));
}

// A 441 Hz stereo sine at 44.1 kHz: quiet, with a burst near full scale in the middle second.
Pcm sine_with_burst() {
    // Frames 44100 to 88199 are at level 30000 and all others at 3000. The right channel carries
    // the negated left.
    Pcm pcm = constant(44100, 2, 3 * 44100, 0);
    for (long long i = 0; i < pcm.frames(); ++i) {
        const double level = i >= 44100 && i < 2 * 44100 ? 30000 : 3000;
        const auto sample =
            static_cast<std::int16_t>(std::lround(level * std::sin(2 * 3.141592653589793 * 441 * i / 44100.0)));
        pcm.samples[static_cast<std::size_t>(2 * i)]     = sample;
        pcm.samples[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::int16_t>(-sample);
    }
    return pcm;
}

TEST(EncoderTrack, PeaksStayUnderTheCeilingAndQuietSoundPassesUnchanged) {
    const Pcm before = sine_with_burst();
    Pcm after        = before;
    ready_for_encoder(after, false);
    ASSERT_EQ(after.samples.size(), before.samples.size());
    int peak = 0;
    for (std::int16_t sample : after.samples) {
        peak = std::max(peak, std::abs(int{sample}));
    }
    // Turns the ceiling in dB into a sample level: 32768 * 10^(dB / 20).
    EXPECT_LE(peak, std::lround(32768 * std::pow(10.0, encoder_ceiling_db / 20)));
    EXPECT_GT(peak, 22000);  // limited, not turned down: -3 dBFS is 23198
    // Quiet sound well before the burst is left as it was, from the very first sample.
    for (std::size_t i = 0; i < 2 * 40000; ++i) {
        ASSERT_EQ(after.samples[i], before.samples[i]) << i;
    }
}

TEST(EncoderTrack, FadesInOnlyWhenTheCaptureStartsInsideTheShow) {
    struct Case {
        const char* name;
        bool inside;
        double gain_at_start, gain_mid_fade;
    };
    const Case cases[] = {{"starts inside the show", true, 0.0, 0.5}, {"starts with the show", false, 1.0, 1.0}};
    const Pcm before   = constant(44100, 2, 44100, 3000);
    // These are interleaved indexes of left-channel samples, so a frame number is doubled. mid is
    // halfway through the fade and after is its end.
    const auto mid     = static_cast<std::size_t>(2 * std::lround(encoder_fade_in_s / 2 * 44100));
    const auto after   = static_cast<std::size_t>(2 * std::lround(encoder_fade_in_s * 44100));
    for (const Case& c : cases) {
        Pcm pcm = before;
        ready_for_encoder(pcm, c.inside);
        // A capture that starts inside the show begins at gain 0 and reaches 0.5 halfway through
        // the fade. One that starts with the show stays at gain 1 throughout.
        EXPECT_EQ(pcm.samples[0], std::lround(3000 * c.gain_at_start)) << c.name;
        // mid + 1 is the right channel of the same frame, so this also checks that the fade
        // reaches both channels.
        EXPECT_NEAR(pcm.samples[mid + 1], 3000 * c.gain_mid_fade, 10) << c.name;
        EXPECT_EQ(pcm.samples[after], 3000) << c.name;
    }
}

}  // namespace
