/*
 * Exercises a single Voice and two waveform helpers directly, without a score. A Patch is set on
 * the voice, and a NoteStart starts it on a ChannelControl. Render then fills blocks of four
 * Buses, and release begins the fade after which active turns false. The play helper drives that
 * order in 64-frame blocks and stops once the voice goes idle. The tests read pitch, envelope and
 * clicks from the left channel alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/voice.h"

namespace synth {
namespace {

// Renders one note: `hold` seconds, then its release until the voice falls silent (or `limit`).
struct Take {
    std::vector<float> left;
    // The frame at which the note was meant to end; the release itself starts at the 64-frame
    // block boundary at or before it.
    std::size_t released_at = 0;
    bool went_idle          = false;
};

// Samples after the voice falls idle stay zero, because the loop stops rendering; the take is
// limit seconds long in frames.
Take play(const Patch& patch, float note, double hold, double limit = 3.0) {
    Voice voice;
    ChannelControl channel;
    voice.set(patch);
    NoteStart start;
    start.note = note;
    voice.start(start, channel, 0);
    Take take;
    const auto total = static_cast<std::size_t>(limit * sample_rate);
    take.left.assign(total, 0.0f);
    std::vector<float> right(total), delay(total), reverb(total);
    take.released_at = static_cast<std::size_t>(hold * sample_rate);
    for (std::size_t at = 0; at < total && voice.active(); at += 64) {
        // Rounding down keeps the release on a block start: hold 0.1 s at 44100 frames a second
        // gives 4410, and the release comes at 4352.
        if (at == take.released_at / 64 * 64) {
            voice.release();
        }
        // The last block is shorter when total is not a multiple of 64.
        const int frames = static_cast<int>(std::min<std::size_t>(64, total - at));
        // Each block points the four buses at the same offset, so the voice writes straight into
        // the take and the scratch vectors.
        const Buses buses{take.left.data() + at, right.data() + at, delay.data() + at, reverb.data() + at};
        voice.render(buses, frames);
    }
    take.went_idle = !voice.active();
    return take;
}

// The short release lets each take fade and go idle well within its limit.
Patch patch_with(Wave wave, float attack) {
    Patch patch;
    patch.wave1   = wave;
    patch.attack  = attack;
    patch.release = 0.02f;
    return patch;
}

TEST(Voice, StartsAndEndsWithoutSteps) {
    struct Case {
        const char* name;
        Patch patch;
    };
    const Case cases[] = {
        {"pulse, no attack", patch_with(Wave::pulse, 0)},
        {"saw, no attack", patch_with(Wave::saw, 0)},
        {"sine, short attack", patch_with(Wave::sine, 0.002f)},
        {"triangle, no attack", patch_with(Wave::triangle, 0)},
    };
    for (const Case& c : cases) {
        const Take take = play(c.patch, 57, 0.1);
        ASSERT_TRUE(take.went_idle) << c.name;
        // The first samples rise over the shortest attack; a full-level start would jump by about 0.7.
        EXPECT_LT(std::fabs(take.left[0]), 0.12f) << c.name;
        EXPECT_LT(std::fabs(take.left[1] - take.left[0]), 0.12f) << c.name;
        // The release fades to the silence threshold before the voice stops.
        std::size_t last = take.left.size() - 1;
        // Scanning back over the zeros left after the voice stopped finds its last audible sample.
        while (last > 0 && take.left[last] == 0.0f) {
            --last;
        }
        // The last sound must come after the release point, so the note faded rather than stopping
        // when released.
        EXPECT_GT(last, take.released_at) << c.name;
        EXPECT_LT(std::fabs(take.left[last]), 2e-4f) << c.name;
    }
}

TEST(Voice, EnvelopeSettlesAtTheSustainLevelAndReleasesInTime) {
    Patch patch   = patch_with(Wave::sine, 0.01f);
    patch.decay   = 0.05f;
    patch.sustain = 0.5f;
    patch.release = 0.1f;

    Voice voice;
    ChannelControl channel;
    voice.set(patch);
    // A default NoteStart is enough here, since only the envelope level is read.
    voice.start(NoteStart{}, channel, 0);
    std::vector<float> l(44100), r(44100), d(44100), v(44100);
    const Buses buses{l.data(), r.data(), d.data(), v.data()};
    voice.render(buses, static_cast<int>(0.5 * sample_rate));  // attack plus ten decay times
    EXPECT_NEAR(voice.envelope(), 0.5f, 0.001f);

    // From 0.5 down to -80 dB takes ln(5000) release times: 0.85 s.
    voice.release();
    // 0.83 s lies just short of the 0.85 s the fade needs, and the next 0.04 s passes it, so the
    // voice must stop between the two renders.
    voice.render(buses, static_cast<int>(0.83 * sample_rate));
    EXPECT_TRUE(voice.active());
    voice.render(buses, static_cast<int>(0.04 * sample_rate));
    EXPECT_FALSE(voice.active());
}

TEST(Voice, PlaysTheNotesPitch) {
    struct Case {
        Wave wave;
        float note;
        float hz;
    };
    const Case cases[] = {
        {Wave::sine, 69, 440}, {Wave::pulse, 57, 220}, {Wave::saw, 45, 110}, {Wave::triangle, 81, 880}};
    for (const Case& c : cases) {
        // A hold of 1.2 s outlasts the 1.0 s take, so no release falls inside the measured window.
        const Take take = play(patch_with(c.wave, 0.001f), c.note, 1.2, 1.0);
        // Rising zero crossings over the second half second.
        int rises = 0;
        for (std::size_t i = 22050; i < 44100; ++i) {
            rises += take.left[i - 1] < 0 && take.left[i] >= 0;
        }
        // Half a second holds hz/2 periods, so 440 Hz gives about 220 rising crossings; one either
        // way allows for where the window cuts a period.
        EXPECT_NEAR(rises, c.hz / 2, 1) << c.note;
    }
}

TEST(Voice, PitchDropEndsOnTheNote) {
    Patch patch              = patch_with(Wave::sine, 0.001f);
    // With these settings the test expects the pitch to start well above the note and to be on it
    // by half a second.
    patch.pitch_semis        = 24;
    patch.pitch_time         = 0.02f;
    const Take take          = play(patch, 69, 1.2, 1.0);
    const auto rises_between = [&](double from, double to) {
        int rises = 0;
        for (auto i = static_cast<std::size_t>(from * sample_rate); i < static_cast<std::size_t>(to * sample_rate);
             ++i) {
            rises += take.left[i - 1] < 0 && take.left[i] >= 0;
        }
        return rises;
    };
    EXPECT_GT(rises_between(0.001, 0.011), 10);    // well above 440 Hz at first (4.4 periods at pitch)
    EXPECT_NEAR(rises_between(0.5, 1.0), 220, 1);  // 440 Hz once the drop is over
}

TEST(Dsp, PulseAndSawStayWithinTheirRange) {
    // Three dt values and a sweep of phase through one cycle in steps of 0.0005 check the bounds;
    // the pulse is allowed twice the saw's range.
    for (float dt : {0.001f, 0.02f, 0.2f}) {
        for (float phase = 0; phase < 1.0f; phase += 0.0005f) {
            EXPECT_LE(std::fabs(saw_wave(phase, dt)), 1.0001f) << phase << " " << dt;
            EXPECT_LE(std::fabs(pulse_wave(phase, 0.3f, dt)), 2.0001f) << phase << " " << dt;
        }
    }
}

TEST(Dsp, NoiseRepeatsForItsSeed) {
    // Two generators with the same seed must give identical values, each within [-1, 1), and a
    // different seed must differ at least once in 1000 draws.
    Noise a, b, c;
    a.seed(42);
    b.seed(42);
    c.seed(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, -1.0f);
        EXPECT_LT(x, 1.0f);
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace synth
