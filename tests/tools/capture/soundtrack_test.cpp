#include "soundtrack.h"

#include <gtest/gtest.h>

namespace {

Pcm constant(unsigned rate, unsigned channels, long long frames, sf::Int16 value) {
    Pcm pcm;
    pcm.rate     = rate;
    pcm.channels = channels;
    pcm.samples.assign(static_cast<std::size_t>(frames * channels), value);
    return pcm;
}

TEST(Soundtrack, RadioCallStartsOnTheSampleOfItsFrameAndTheSumIsLimited) {
    const Pcm music = constant(1000, 2, 100, 20000);
    const Pcm cq    = constant(1000, 1, 5, 20000);
    const Pcm mixed = mix_soundtrack(music, cq, 0.010, 0, 100);
    ASSERT_EQ(mixed.channels, 2u);
    ASSERT_EQ(mixed.frames(), 100);
    EXPECT_EQ(mixed.samples[2 * 9], 20000);     // the frame before the call
    EXPECT_EQ(mixed.samples[2 * 10], 32767);    // the call's first frame, limited
    EXPECT_EQ(mixed.samples[2 * 10 + 1], 32767);  // a mono call feeds both channels
    EXPECT_EQ(mixed.samples[2 * 14], 32767);
    EXPECT_EQ(mixed.samples[2 * 15], 20000);    // the call has ended
}

TEST(Soundtrack, SpanStartsLaterInTheMusicAndRunsOnInSilencePastItsEnd) {
    Pcm music = constant(1000, 2, 10, 0);
    for (int frame = 0; frame < 10; ++frame) {
        music.samples[2 * frame]     = static_cast<sf::Int16>(frame);
        music.samples[2 * frame + 1] = static_cast<sf::Int16>(-frame);
    }
    const Pcm mixed = mix_soundtrack(music, Pcm{}, -1, 7, 5);
    const std::vector<sf::Int16> expected{7, -7, 8, -8, 9, -9, 0, 0, 0, 0};
    EXPECT_EQ(mixed.samples, expected);
}

TEST(Soundtrack, CallAtAnotherRateIsResampled) {
    const Pcm music = constant(1000, 2, 10, 0);
    Pcm cq          = constant(500, 1, 3, 0);
    cq.samples      = {0, 100, 200};
    const Pcm mixed = mix_soundtrack(music, cq, 0.002, 0, 10);
    const std::vector<sf::Int16> left{mixed.samples[4], mixed.samples[6], mixed.samples[8], mixed.samples[10],
                                      mixed.samples[12], mixed.samples[14]};
    const std::vector<sf::Int16> expected{0, 50, 100, 150, 200, 100};
    EXPECT_EQ(left, expected);
}

TEST(Soundtrack, CallThatNeverStartedIsSilent) {
    const Pcm music = constant(1000, 2, 10, 5);
    const Pcm cq    = constant(1000, 1, 10, 9000);
    const Pcm mixed = mix_soundtrack(music, cq, -1, 0, 10);
    EXPECT_EQ(mixed.samples, std::vector<sf::Int16>(20, 5));
}

}  // namespace
