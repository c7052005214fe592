// The mix check: the show's music and radio call summed sample for sample as the live show plays them,
// measured against the figures the show's sound is made to.

#include <gtest/gtest.h>

#include <cstdio>

#include "show_sound.h"
#include "synth/dsp.h"
#include "synth/morse.h"

namespace {

constexpr double show_seconds    = 172;  // the live show stops at its first frame at or past 172 s
constexpr double call_from       = 143;  // the stretch of the end credits the call sounds in, s
constexpr double call_to         = 153;
constexpr double target_lufs     = -14;  // the show's integrated loudness
constexpr double loudness_spread = 1;    // LU either side of the target
constexpr double call_spread     = 2;    // LU the call's stretch may differ from the whole show
constexpr double ceiling_dbtp    = -1;   // true peak, 4x oversampled

double db(double gain) {
    return synth::gain_to_db(gain);
}

class ShowMix : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(show_music().frames(), 0) << "cannot read the music from filez/";
        ASSERT_GT(show_call().frames(), 0) << "cannot read the radio call from filez/";
    }
};

TEST_F(ShowMix, TheCallStartsWithTheFrameAt143Seconds) {
    EXPECT_EQ(live_call_start(), 143.0);
}

TEST_F(ShowMix, HoldsTheShowsLoudnessAndStaysUnderTheTruePeakCeiling) {
    const synth::LoudnessReading whole   = read_pcm_loudness(show_mix(0, show_seconds));
    const synth::LoudnessReading stretch = read_pcm_loudness(show_mix(call_from, call_to));
    const synth::LoudnessReading music   = read_pcm_loudness(show_music());
    const synth::LoudnessReading under   = read_pcm_loudness(show_mix(call_from, call_to, false));
    const synth::LoudnessReading call    = read_pcm_loudness(show_call());
    ASSERT_TRUE(whole.integrated && stretch.integrated && music.integrated && under.integrated && call.integrated);
    std::printf(
        "mix: %.2f LUFS, range %.1f LU, true peak %.2f dBTP; 143-153 s: %.2f LUFS, true peak %.2f dBTP\n"
        "music alone: %.2f LUFS, true peak %.2f dBTP; 143-153 s: %.2f LUFS, true peak %.2f dBTP\n"
        "radio call alone: %.2f LUFS, true peak %.2f dBTP\n",
        *whole.integrated, whole.range, db(whole.true_peak), *stretch.integrated, db(stretch.true_peak),
        *music.integrated, db(music.true_peak), *under.integrated, db(under.true_peak), *call.integrated,
        db(call.true_peak));

    EXPECT_NEAR(*whole.integrated, target_lufs, loudness_spread);
    EXPECT_NEAR(*stretch.integrated, *whole.integrated, call_spread);
    // The whole mix holds the call's stretch, so its true peak covers it.
    EXPECT_LE(db(whole.true_peak), ceiling_dbtp);
}

TEST_F(ShowMix, TheCallDecodesFromTheMix) {
    const double start                = live_call_start();
    const double end                  = start + static_cast<double>(show_call().frames()) / show_call().rate;
    const Pcm mix                     = show_mix(start, end);
    const synth::MorseReading reading = synth::decode_morse(pcm_mono(mix), static_cast<int>(mix.rate));
    EXPECT_EQ(reading.text, "CQ CQ DE N0CALL");
    EXPECT_NEAR(reading.tone_hz, 700, 10);
}

}  // namespace
