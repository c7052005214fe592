#include <gtest/gtest.h>

#include <cmath>

#include "synth/dsp.h"
#include "synth/onsets.h"

namespace synth {
namespace {

// Two seconds of a steady bass note and chord: what an accent has to stand out from.
std::vector<float> bed() {
    std::vector<float> out(2 * sample_rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        out[i]         = static_cast<float>(0.3 * std::sin(2 * pi * 62 * t) + 0.1 * std::sin(2 * pi * 370 * t) +
                                    0.1 * std::sin(2 * pi * 587 * t));
    }
    return out;
}

// A decaying noise burst starting at `at` seconds, `level` at its peak.
void add_burst(std::vector<float>& out, double at, float level, unsigned seed) {
    Noise noise;
    noise.seed(seed);
    const auto start = static_cast<std::size_t>(std::llround(at * sample_rate));
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.15 * sample_rate) && start + i < out.size(); ++i) {
        out[start + i] += level * std::exp(-static_cast<float>(i) / (0.03f * sample_rate)) * noise.next();
    }
}

TEST(Onsets, FindsTheAccentsStart) {
    struct Case {
        const char* name;
        double accent;      // where the accent is
        double expected;    // where the search looks
        double distractor;  // a weaker hit nearby, or -1
    };
    const Case cases[] = {
        {"on time", 1.0, 1.0, -1},
        {"8 ms late", 1.008, 1.0, -1},
        {"25 ms early", 0.975, 1.0, -1},
        {"a hat 20 ms before", 1.0, 1.0, 0.98},
        {"a hat 12 ms after", 1.0, 1.0, 1.012},
    };
    for (const Case& c : cases) {
        std::vector<float> audio = bed();
        add_burst(audio, c.accent, 0.8f, 3);
        if (c.distractor >= 0) {
            add_burst(audio, c.distractor, 0.12f, 4);
        }
        const auto found = find_onset(audio, sample_rate, c.expected);
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_NEAR(found->time, c.accent, 0.0006) << c.name;
        EXPECT_GT(found->rise_db, 6.0) << c.name;
    }
}

TEST(Onsets, ReportsNothingWithoutAnAccentInReach) {
    std::vector<float> plain = bed();
    EXPECT_FALSE(find_onset(plain, sample_rate, 1.0).has_value());

    std::vector<float> far = bed();
    add_burst(far, 1.05, 0.8f, 3);  // 50 ms off: out of reach
    EXPECT_FALSE(find_onset(far, sample_rate, 1.0).has_value());

    std::vector<float> silent(sample_rate, 0.0f);
    EXPECT_FALSE(find_onset(silent, sample_rate, 0.5).has_value());
    // A time past the end of the recording.
    EXPECT_FALSE(find_onset(plain, sample_rate, 5.0).has_value());
}

}  // namespace
}  // namespace synth
