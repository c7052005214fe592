/*
 * Measures loudness and peaks through libebur128. Each reading opens a meter sized to the signal's
 * channels and rate, feeds it every frame and reads the figures back; the meter is destroyed when
 * the reading returns. Stereo signals go through add_stereo, which interleaves them chunk by
 * chunk, while interleaved samples are handed over in one call. The mode flags given at opening
 * decide which figures the meter can give, so the full reading asks for all of them and
 * integrated_loudness asks only for the integrated loudness.
 */
#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace synth {

namespace {

constexpr std::size_t chunk_frames = 4096;  // frames interleaved and handed to the meter at a time

struct MeterDeleter {
    // The library's destroy call takes the address of the pointer, so the deleter passes the
    // address of its own copy.
    void operator()(ebur128_state* meter) const { ebur128_destroy(&meter); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

Meter open_meter(unsigned channels, unsigned rate, int mode) {
    // A meter with no channel or no rate is never opened; the callers turn the null meter into an
    // empty reading.
    if (channels == 0 || rate == 0) {
        return nullptr;
    }
    Meter meter(ebur128_init(channels, rate, mode));
    if (meter && channels == 1) {
        ebur128_set_channel(meter.get(), 0, EBUR128_DUAL_MONO);
    }
    return meter;
}

std::optional<double> global_loudness(ebur128_state* meter) {
    double lufs = 0;
    // Silence, or less than one block, reads as minus infinity.
    if (ebur128_loudness_global(meter, &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) {
        return std::nullopt;
    }
    return lufs;
}

// Hands a stereo signal to the meter a chunk at a time, interleaved as the library wants it.
void add_stereo(ebur128_state* meter, const Stereo& audio) {
    std::vector<float> chunk(2 * chunk_frames);
    for (std::size_t start = 0; start < audio.frames(); start += chunk_frames) {
        // The last chunk is usually short: 10000 frames go in as 4096, 4096 and 1808, and only the
        // count filled is handed over, so samples left in the buffer from the previous chunk are
        // never read.
        const std::size_t count = std::min(chunk_frames, audio.frames() - start);
        for (std::size_t i = 0; i < count; ++i) {
            chunk[2 * i]     = audio.left[start + i];
            chunk[2 * i + 1] = audio.right[start + i];
        }
        ebur128_add_frames_float(meter, chunk.data(), count);
    }
}

LoudnessReading read_meter(ebur128_state* meter, unsigned channels) {
    LoudnessReading reading;
    reading.integrated = global_loudness(meter);
    if (ebur128_loudness_range(meter, &reading.range) != EBUR128_SUCCESS) {
        reading.range = 0;
    }
    for (unsigned channel = 0; channel < channels; ++channel) {
        double peak = 0;
        ebur128_true_peak(meter, channel, &peak);
        reading.true_peak = std::max(reading.true_peak, peak);
        ebur128_sample_peak(meter, channel, &peak);
        reading.sample_peak = std::max(reading.sample_peak, peak);
    }
    return reading;
}

constexpr int every_figure = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK;

}  // namespace

LoudnessReading read_loudness(const std::vector<float>& interleaved, unsigned channels, unsigned rate) {
    const Meter meter = open_meter(channels, rate, every_figure);
    if (!meter) {
        return {};
    }
    // A frame is one sample per channel, so a trailing partial frame is left out; channels cannot
    // be zero here because open_meter refused it.
    ebur128_add_frames_float(meter.get(), interleaved.data(), interleaved.size() / channels);
    return read_meter(meter.get(), channels);
}

LoudnessReading read_loudness(const Stereo& audio) {
    const Meter meter = open_meter(2, sample_rate, every_figure);
    if (!meter) {
        return {};
    }
    add_stereo(meter.get(), audio);
    return read_meter(meter.get(), 2);
}

std::optional<double> integrated_loudness(const Stereo& audio) {
    const Meter meter = open_meter(2, sample_rate, EBUR128_MODE_I);
    if (!meter) {
        return std::nullopt;
    }
    add_stereo(meter.get(), audio);
    return global_loudness(meter.get());
}

}  // namespace synth
