// The two send effects with small signals: when the echo's repeats come, how fast they die away and on
// which side; when the reverb first answers and how long it rings; and that both only add their wet signal
// to what the buffers already hold.

#include "synth/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/dsp.h"

namespace synth {
namespace {

// What an effect added to two buffers that held `dry` on both sides.
struct Wet {
    std::vector<float> left, right;
};

// Runs `effect` over `send` in blocks of 64 frames, as the song does, onto buffers holding `dry`.
template <typename Effect>
Wet run(Effect& effect, const std::vector<float>& send, const std::vector<float>& dry) {
    Wet out{dry, dry};
    for (std::size_t at = 0; at < send.size(); at += 64) {
        const int frames = static_cast<int>(std::min<std::size_t>(64, send.size() - at));
        effect.process(send.data() + at, out.left.data() + at, out.right.data() + at, frames);
    }
    return out;
}

std::vector<float> impulse(std::size_t frames) {
    std::vector<float> send(frames, 0.0f);
    send[0] = 1.0f;
    return send;
}

double sum(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double total = 0;
    for (std::size_t i = from; i < to; ++i) {
        total += x[i];
    }
    return total;
}

double energy(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double total = 0;
    for (std::size_t i = from; i < to; ++i) {
        total += static_cast<double>(x[i]) * x[i];
    }
    return total;
}

// Index of the first sample that is not exactly zero, or the length when there is none.
std::size_t first_sound(const std::vector<float>& x) {
    std::size_t i = 0;
    while (i < x.size() && x[i] == 0.0f) {
        ++i;
    }
    return i;
}

TEST(Echo, TheFirstRepeatComesOnTheLeftOneDelayLaterAndTheNextOnTheRight) {
    struct Case {
        double seconds;
        std::size_t frames;  // the delay in whole frames, the nearest to seconds x 44100
    };
    const Case cases[] = {{0.01, 441}, {0.25, 11025}, {100.4 / sample_rate, 100}, {100.6 / sample_rate, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Echo echo;
        echo.set(c.seconds, 0.5f);
        const std::size_t d = c.frames;
        const Wet wet       = run(echo, impulse(4 * d), std::vector<float>(4 * d, 0.0f));
        // Left: the send comes back untouched, once, after exactly one delay.
        EXPECT_EQ(first_sound(wet.left), d);
        EXPECT_FLOAT_EQ(wet.left[d], 1.0f);
        EXPECT_NEAR(sum(wet.left, d + 1, 3 * d), 0.0, 1e-6);
        // Right: one delay after that, darkened by the loop's low-pass (a lower peak) but with all its level
        // (the low-pass passes a constant whole, so the repeat's samples still add up to the impulse).
        EXPECT_EQ(first_sound(wet.right), 2 * d);
        EXPECT_GT(wet.right[2 * d], 0.1f);
        EXPECT_LT(wet.right[2 * d], 0.9f);
        EXPECT_NEAR(sum(wet.right, 2 * d, 3 * d), 1.0, 1e-3);
    }
}

TEST(Echo, EachRoundTripScalesARepeatByTheFeedback) {
    constexpr std::size_t d = 441;  // 10 ms
    for (const float feedback : {0.0f, 0.3f, 0.5f, 0.9f}) {
        SCOPED_TRACE(feedback);
        Echo echo;
        echo.set(d / static_cast<double>(sample_rate), feedback);
        const Wet wet = run(echo, impulse(12 * d), std::vector<float>(12 * d, 0.0f));
        // The k-th repeat on the left, one round trip (two delays) after the one before, holds feedback^k of
        // the first; the right follows it one delay later.
        for (int k = 0; k < 5; ++k) {
            const std::size_t left_at = (2 * k + 1) * d;
            const double expected     = std::pow(feedback, k);
            EXPECT_NEAR(sum(wet.left, left_at, left_at + d), expected, 1e-3) << "left repeat " << k;
            EXPECT_NEAR(sum(wet.right, left_at + d, left_at + 2 * d), expected, 1e-3) << "right repeat " << k;
        }
    }
}

TEST(Reverb, AnswersAfterItsShortestCombOnTheLeftAndALittleLaterOnTheRight) {
    Reverb reverb;
    reverb.set(0.8f, 0.3f);
    const Wet wet = run(reverb, impulse(4000), std::vector<float>(4000, 0.0f));
    // The shortest comb is 1116 frames (25 ms); the right side's lines are 23 frames longer for width.
    EXPECT_EQ(first_sound(wet.left), 1116u);
    EXPECT_EQ(first_sound(wet.right), 1139u);
}

TEST(Reverb, ALargerRoomRingsLongerAndEveryTailDiesAway) {
    const std::size_t half_second = sample_rate / 2;
    double late_share[2]          = {};
    const float sizes[2]          = {0.5f, 0.9f};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(sizes[s]);
        Reverb reverb;
        reverb.set(sizes[s], 0.3f);
        const Wet wet = run(reverb, impulse(8 * half_second), std::vector<float>(8 * half_second, 0.0f));
        double before = energy(wet.left, 0, half_second);
        ASSERT_GT(before, 0.0);
        for (std::size_t k = 1; k < 8; ++k) {
            const double now = energy(wet.left, k * half_second, (k + 1) * half_second);
            EXPECT_LT(now, before) << "half second " << k;
            before = now;
        }
        late_share[s] = energy(wet.left, half_second, 2 * half_second) / energy(wet.left, 0, half_second);
        EXPECT_LT(energy(wet.left, 7 * half_second, 8 * half_second), 1e-3 * energy(wet.left, 0, half_second));
    }
    EXPECT_GT(late_share[1], 2 * late_share[0]);
}

TEST(Reverb, MoreDampingGivesADarkerTail) {
    // The share of the tail's energy in its sample-to-sample changes: high frequencies make big steps.
    double brightness[2]   = {};
    const float damping[2] = {0.0f, 0.7f};
    for (int s = 0; s < 2; ++s) {
        Reverb reverb;
        reverb.set(0.8f, damping[s]);
        const Wet wet = run(reverb, impulse(sample_rate), std::vector<float>(sample_rate, 0.0f));
        std::vector<float> steps(wet.left.size(), 0.0f);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            steps[i] = wet.left[i] - wet.left[i - 1];
        }
        // From a quarter second on, where the tail is made of the damped feedback alone.
        const std::size_t from = sample_rate / 4;
        brightness[s]          = energy(steps, from, steps.size()) / energy(wet.left, from, wet.left.size());
    }
    EXPECT_LT(brightness[1], brightness[0]);
}

// The effects are sends: they add their wet signal to the buffers and leave the dry signal there as it was.
TEST(SendEffects, AddOnlyTheirWetSignalToTheDryOne) {
    const std::size_t frames = 30000;
    std::vector<float> dry(frames), send(frames, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        dry[i] = 0.5f * static_cast<float>(std::sin(2.0 * pi * 220.0 * static_cast<double>(i) / sample_rate));
    }
    for (std::size_t i = 0; i < 200; ++i) {
        send[i] = 0.25f;
    }
    const std::vector<float> silence(frames, 0.0f);

    Echo echo_on_dry, echo_alone, echo_quiet;
    for (Echo* echo : {&echo_on_dry, &echo_alone, &echo_quiet}) {
        echo->set(0.05, 0.6f);
    }
    Reverb reverb_on_dry, reverb_alone, reverb_quiet;
    for (Reverb* reverb : {&reverb_on_dry, &reverb_alone, &reverb_quiet}) {
        reverb->set(0.8f, 0.3f);
    }
    struct Case {
        const char* name;
        Wet on_dry, alone, quiet;
    };
    const Case cases[] = {
        {"echo", run(echo_on_dry, send, dry), run(echo_alone, send, silence), run(echo_quiet, silence, dry)},
        {"reverb", run(reverb_on_dry, send, dry), run(reverb_alone, send, silence), run(reverb_quiet, silence, dry)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With nothing sent, the dry signal comes through to the bit.
        EXPECT_EQ(c.quiet.left, dry);
        EXPECT_EQ(c.quiet.right, dry);
        // With a send, what is added is the effect's own answer, whatever was already there.
        EXPECT_GT(energy(c.alone.left, 0, frames), 0.0);
        for (std::size_t i = 0; i < frames; ++i) {
            ASSERT_NEAR(c.on_dry.left[i] - dry[i], c.alone.left[i], 1e-6) << "frame " << i;
            ASSERT_NEAR(c.on_dry.right[i] - dry[i], c.alone.right[i], 1e-6) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace synth
