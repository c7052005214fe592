#include "synth/morse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "synth/dsp.h"

namespace synth {
namespace {

TEST(Morse, KeysTheStandardTiming) {
    KeySettings settings;
    settings.wpm       = 20;  // 60 ms a dot
    settings.lead_in_s = 0.1;
    // "E E T": dot, word gap, dot, word gap, dash.
    const std::vector<KeySpan> spans = key_spans("E E T", settings);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_NEAR(spans[0].on, 0.1, 1e-9);
    EXPECT_NEAR(spans[0].off, 0.16, 1e-9);
    EXPECT_NEAR(spans[1].on, 0.16 + 7 * 0.06, 1e-9);
    EXPECT_NEAR(spans[2].on, spans[1].off + 7 * 0.06, 1e-9);
    EXPECT_NEAR(spans[2].off - spans[2].on, 3 * 0.06, 1e-9);

    // "PARIS" is fifty dots long with its closing word gap, which is what defines a word a minute.
    const std::vector<KeySpan> paris = key_spans("PARIS", settings);
    EXPECT_NEAR(paris.back().off + 7 * 0.06 - settings.lead_in_s, 60.0 / 20, 1e-9);
    // Inside a letter the gap is one dot; between letters three.
    const std::vector<KeySpan> cq = key_spans("CQ", settings);
    EXPECT_NEAR(cq[1].on - cq[0].off, 0.06, 1e-9);
    EXPECT_NEAR(cq[4].on - cq[3].off, 3 * 0.06, 1e-9);
}

TEST(Morse, CharactersWithoutCodeAreSkipped) {
    EXPECT_EQ(morse_code('c'), "-.-.");
    EXPECT_EQ(morse_code('0'), "-----");
    EXPECT_EQ(morse_code('#'), "");
    EXPECT_TRUE(render_morse("###", KeySettings{}).empty());
}

TEST(Morse, DecodesWhatItKeys) {
    struct Case {
        const char* text;
        double wpm, tone_hz, hiss;
    };
    const Case cases[] = {
        {"CQ CQ DE N0CALL", 20, 700, 0.02}, {"SOS", 12, 600, 0.01},
        {"PARIS 73", 30, 800, 0.02},        {"TEST DE N0CALL K", 25, 550, 0.08},  // hiss at -16 dB under the tone
        {"EEE TTT", 20, 1000, 0.0},
    };
    for (const Case& c : cases) {
        KeySettings settings;
        settings.wpm               = c.wpm;
        settings.tone_hz           = c.tone_hz;
        settings.hiss_level        = c.hiss;
        const MorseReading reading = decode_morse(render_morse(c.text, settings), sample_rate);
        EXPECT_EQ(reading.text, c.text);
        EXPECT_NEAR(reading.unit_s, 1.2 / c.wpm, 0.004) << c.text;
        EXPECT_NEAR(reading.tone_hz, c.tone_hz, 5) << c.text;
        EXPECT_NEAR(reading.first_on, settings.lead_in_s, 0.004) << c.text;
    }
}

TEST(Morse, FindsNoCallInHissOrASteadyTone) {
    KeySettings settings;
    settings.tone_level = 0;  // hiss only
    EXPECT_EQ(decode_morse(render_morse("CQ", settings), sample_rate).text, "");

    std::vector<float> steady(sample_rate * 2);
    for (std::size_t i = 0; i < steady.size(); ++i) {
        steady[i] = 0.5f * static_cast<float>(std::sin(2.0 * pi * 700.0 * static_cast<double>(i) / sample_rate));
    }
    EXPECT_EQ(decode_morse(steady, sample_rate).text, "");
    EXPECT_EQ(decode_morse({}, sample_rate).text, "");
}

TEST(Morse, AnUnknownPatternReadsAsAStar) {
    // Eight dots a dot apart, then a dash after a letter gap: "........" is no character, "-" is T.
    const double dot = 0.06;
    std::vector<KeySpan> spans;
    spans.reserve(9);
    for (int i = 0; i < 8; ++i) {
        spans.push_back({0.02 + 2 * dot * i, 0.02 + 2 * dot * i + dot});
    }
    spans.push_back({spans.back().off + 3 * dot, spans.back().off + 6 * dot});
    std::vector<float> samples(static_cast<std::size_t>((spans.back().off + 0.3) * sample_rate), 0.0f);
    for (const KeySpan& span : spans) {
        for (auto s = static_cast<std::size_t>(span.on * sample_rate);
             s < static_cast<std::size_t>(span.off * sample_rate); ++s) {
            samples[s] = 0.5f * static_cast<float>(std::sin(2.0 * pi * 700.0 * static_cast<double>(s) / sample_rate));
        }
    }
    EXPECT_EQ(decode_morse(samples, sample_rate).text, "*T");
}

}  // namespace
}  // namespace synth
