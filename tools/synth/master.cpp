#include "master.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "loudness.h"

namespace synth {

namespace {

constexpr double dc_cutoff_hz    = 10.0;
constexpr double lookahead_s     = 0.005;  // limiter look-ahead and attack
constexpr double limiter_release = 0.08;   // s
constexpr int mastering_passes   = 4;      // gain, limit, measure; the limiter costs a little loudness

}  // namespace

float sample_peak(const Stereo& audio) {
    float peak = 0;
    for (std::size_t i = 0; i < audio.frames(); ++i) {
        peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    }
    return peak;
}

void remove_dc(Stereo& audio) {
    const float pole = static_cast<float>(std::exp(-2.0 * pi * dc_cutoff_hz / sample_rate));
    for (std::vector<float>* channel : {&audio.left, &audio.right}) {
        float last_in = 0, last_out = 0;
        for (float& sample : *channel) {
            const float out = sample - last_in + pole * last_out;
            last_in         = sample;
            last_out        = out;
            sample          = out;
        }
    }
}

void fade_out(Stereo& audio, double from, double to) {
    const std::int64_t start = seconds_to_frame(from), end = seconds_to_frame(to);
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < static_cast<std::int64_t>(audio.frames()); ++i) {
        float gain = 0;
        if (i < end) {
            const double where = static_cast<double>(i - start) / static_cast<double>(end - start);
            gain               = static_cast<float>(0.5 + 0.5 * std::cos(pi * where));
        }
        audio.left[static_cast<std::size_t>(i)] *= gain;
        audio.right[static_cast<std::size_t>(i)] *= gain;
    }
}

// The gain for sample n is an average over the look-ahead of held minima, each of which already
// covers sample n, so it can never let n through above the ceiling; the average makes the gain ramp
// down over the look-ahead instead of stepping.
void limit_peaks(Stereo& audio, float ceiling) {
    const std::size_t n     = audio.frames();
    const std::size_t ahead = static_cast<std::size_t>(std::llround(lookahead_s * sample_rate));
    std::vector<float> needed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float peak = std::max(std::fabs(audio.left[i]), std::fabs(audio.right[i]));
        needed[i]        = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // held[i]: the lowest gain needed from i to i + ahead (a sliding minimum, scanned from the end).
    std::vector<float> held(n);
    std::deque<std::size_t> window;
    for (std::size_t i = n; i-- > 0;) {
        while (!window.empty() && needed[window.back()] >= needed[i]) {
            window.pop_back();
        }
        window.push_back(i);
        while (window.front() > i + ahead) {
            window.pop_front();
        }
        held[i] = needed[window.front()];
    }
    // Recovery after a peak is slow; taking the minimum keeps every held value intact.
    const float recover = smoothing_coefficient(static_cast<float>(limiter_release));
    float level         = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        level   = std::min(held[i], level + (1.0f - level) * recover);
        held[i] = level;
    }
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += held[i];
        if (i > ahead) {
            sum -= held[i - ahead - 1];
        }
        const double count = static_cast<double>(std::min(i, ahead) + 1);
        // The min only absorbs the rounding of the running sum.
        const float gain = std::min(static_cast<float>(sum / count), needed[i]);
        audio.left[i] *= gain;
        audio.right[i] *= gain;
    }
}

std::optional<double> master(Stereo& audio, double target_lufs, double ceiling_dbfs) {
    const auto start = integrated_loudness(audio);
    if (!start) {
        return std::nullopt;
    }
    const Stereo mix    = audio;
    const float ceiling = static_cast<float>(std::pow(10.0, ceiling_dbfs / 20.0));
    double gain_db      = target_lufs - *start;
    double reached      = *start;
    for (int pass = 0; pass < mastering_passes; ++pass) {
        const float gain = static_cast<float>(std::pow(10.0, gain_db / 20.0));
        for (std::size_t i = 0; i < mix.frames(); ++i) {
            audio.left[i]  = mix.left[i] * gain;
            audio.right[i] = mix.right[i] * gain;
        }
        limit_peaks(audio, ceiling);
        reached = *integrated_loudness(audio);
        gain_db += target_lufs - reached;
    }
    return reached;
}

}  // namespace synth
