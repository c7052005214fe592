#include "effects.h"

#include <cmath>

#include "dsp.h"

namespace synth {

namespace {

// Comb and allpass lengths in samples at 44.1 kHz, mutually prime so the echoes do not pile up; the
// right side runs a little longer for width.
constexpr std::size_t comb_lengths[4]    = {1116, 1277, 1422, 1557};
constexpr std::size_t allpass_lengths[2] = {556, 341};
constexpr std::size_t stereo_spread      = 23;
constexpr float reverb_input             = 0.015f;  // the combs add up; keep the tail near the dry level
constexpr float allpass_feedback         = 0.5f;
constexpr float echo_tone                = 0.35f;  // one-pole coefficient of the loop's low-pass

}  // namespace

void Echo::set(double seconds, float feedback) {
    const auto length = static_cast<std::size_t>(std::llround(seconds * sample_rate));
    left_line_.assign(length, 0.0f);
    right_line_.assign(length, 0.0f);
    at_       = 0;
    feedback_ = feedback;
}

// The send enters the left line; each line's output feeds the other, so repeats bounce left and right.
void Echo::process(const float* send, float* left, float* right, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float out_l = left_line_[at_];
        const float out_r = right_line_[at_];
        tone_l_ += (out_l - tone_l_) * echo_tone;
        tone_r_ += (out_r - tone_r_) * echo_tone;
        left_line_[at_]  = send[i] + tone_r_ * feedback_;
        right_line_[at_] = tone_l_;
        left[i] += out_l;
        right[i] += out_r;
        at_ = at_ + 1 == left_line_.size() ? 0 : at_ + 1;
    }
}

void Reverb::set(float size, float damping) {
    feedback_ = size;
    damping_  = damping;
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t i = 0; i < 4; ++i) {
            combs_[side][i].line.assign(comb_lengths[i] + side * stereo_spread, 0.0f);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            allpasses_[side][i].line.assign(allpass_lengths[i] + side * stereo_spread, 0.0f);
        }
    }
}

float Reverb::run(Comb& comb, float in, float feedback, float damping) {
    const float out    = comb.line[comb.at];
    comb.store         = out * (1.0f - damping) + comb.store * damping;
    comb.line[comb.at] = in + comb.store * feedback;
    comb.at            = comb.at + 1 == comb.line.size() ? 0 : comb.at + 1;
    return out;
}

float Reverb::run(Allpass& allpass, float in) {
    const float delayed      = allpass.line[allpass.at];
    allpass.line[allpass.at] = in + delayed * allpass_feedback;
    allpass.at               = allpass.at + 1 == allpass.line.size() ? 0 : allpass.at + 1;
    return delayed - in;
}

void Reverb::process(const float* send, float* left, float* right, int frames) {
    float* outs[2] = {left, right};
    for (int i = 0; i < frames; ++i) {
        const float in = send[i] * reverb_input;
        for (std::size_t side = 0; side < 2; ++side) {
            float sum = 0;
            for (Comb& comb : combs_[side]) {
                sum += run(comb, in, feedback_, damping_);
            }
            for (Allpass& allpass : allpasses_[side]) {
                sum = run(allpass, sum);
            }
            outs[side][i] += sum;
        }
    }
}

}  // namespace synth
