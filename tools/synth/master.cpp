#include "master.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace synth {

namespace {

constexpr double block_seconds   = 0.4;     // gating block
constexpr int steps_per_block    = 4;       // blocks overlap by 75 %
constexpr double absolute_gate   = -70.0;   // LUFS
constexpr double relative_gate   = -10.0;   // LU below the ungated loudness
constexpr double loudness_offset = -0.691;  // makes a 997 Hz full-scale sine in both channels read 0 LUFS
constexpr double dc_cutoff_hz    = 10.0;
constexpr double lookahead_s     = 0.005;  // limiter look-ahead and attack
constexpr double limiter_release = 0.08;   // s
constexpr int mastering_passes   = 4;      // gain, limit, measure; the limiter costs a little loudness

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double in) {
        const double out = b0 * in + z1;
        z1               = b1 * in - a1 * out + z2;
        z2               = b2 * in - a2 * out;
        return out;
    }
};

// The two stages of the K-weighting, from their analogue prototypes at the synthesizer's rate: a high
// shelf of about +4 dB above 1.7 kHz (the head), then a high-pass near 38 Hz.
Biquad head_shelf() {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double k  = std::tan(pi * f0 / sample_rate);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad low_cut() {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k  = std::tan(pi * f0 / sample_rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Mean square of the K-weighted signal over each 100 ms step, both channels summed.
std::vector<double> step_energies(const Stereo& audio) {
    const std::size_t step = static_cast<std::size_t>(std::llround(block_seconds / steps_per_block * sample_rate));
    std::vector<double> energies(audio.frames() / step, 0.0);
    for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
        Biquad shelf = head_shelf(), cut = low_cut();
        for (std::size_t i = 0; i < energies.size() * step; ++i) {
            const double weighted = cut.run(shelf.run((*channel)[i]));
            energies[i / step] += weighted * weighted / static_cast<double>(step);
        }
    }
    return energies;
}

double to_lufs(double energy) {
    return loudness_offset + 10.0 * std::log10(energy);
}

}  // namespace

std::optional<double> integrated_loudness(const Stereo& audio) {
    const std::vector<double> steps = step_energies(audio);
    std::vector<double> blocks;
    for (std::size_t i = 0; i + steps_per_block <= steps.size(); ++i) {
        double sum = 0;
        for (int s = 0; s < steps_per_block; ++s) {
            sum += steps[i + static_cast<std::size_t>(s)];
        }
        blocks.push_back(sum / steps_per_block);
    }
    const auto gated_mean = [&](double gate) -> std::optional<double> {
        double sum        = 0;
        std::size_t count = 0;
        for (double block : blocks) {
            if (block > 0 && to_lufs(block) > gate) {
                sum += block;
                ++count;
            }
        }
        return count == 0 ? std::nullopt : std::optional<double>(sum / static_cast<double>(count));
    };
    const auto ungated = gated_mean(absolute_gate);
    if (!ungated) {
        return std::nullopt;
    }
    const double gate = std::max(absolute_gate, to_lufs(*ungated) + relative_gate);
    return to_lufs(*gated_mean(gate));
}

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
