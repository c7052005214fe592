#include "onsets.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double floor_energy = 1e-14;  // keeps the ratio finite in digital silence

}  // namespace

// The first difference of the signal stands in for its high band: it tilts the spectrum up by 6 dB an
// octave, so a hit's attack outweighs the bass and pads that are already sounding.
std::optional<Onset> find_onset(const std::vector<float>& mono, int rate, double expected, const OnsetSearch& search) {
    const auto at          = [&](double seconds) { return static_cast<long long>(std::llround(seconds * rate)); };
    const long long before = at(search.before_s), after = at(search.after_s);
    const long long first = std::max(at(expected - search.reach_s), before + 1);
    const long long last  = std::min(at(expected + search.reach_s), static_cast<long long>(mono.size()) - after);
    if (first > last) {
        return std::nullopt;
    }
    // Running sums of the squared difference over the stretch the search reads.
    const long long from = first - before, to = last + after;
    std::vector<double> sums(static_cast<std::size_t>(to - from + 1), 0.0);
    for (long long i = from; i < to; ++i) {
        const double d = static_cast<double>(mono[static_cast<std::size_t>(i)]) - mono[static_cast<std::size_t>(i - 1)];
        sums[static_cast<std::size_t>(i - from + 1)] = sums[static_cast<std::size_t>(i - from)] + d * d;
    }
    const auto mean = [&](long long a, long long b) {
        return (sums[static_cast<std::size_t>(b - from)] - sums[static_cast<std::size_t>(a - from)]) /
               static_cast<double>(b - a);
    };
    // Of the candidates that rise clearly above what came before, the one that adds the most energy
    // wins: a quiet hat just before a hit rises as sharply, but adds far less.
    const long long step = std::max(1LL, at(search.step_s));
    double best_gain     = 0;
    long long best       = -1;
    double best_rise     = 0;
    for (long long k = first; k <= last; k += step) {
        const double pre  = mean(k - before, k);
        const double post = mean(k, k + after);
        const double rise = 10.0 * std::log10((post + floor_energy) / (pre + floor_energy));
        if (rise >= search.min_rise_db && post - pre > best_gain) {
            best_gain = post - pre;
            best      = k;
            best_rise = rise;
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    return Onset{static_cast<double>(best) / rate, best_rise};
}

}  // namespace synth
