#pragma once

// The two send effects: a ping-pong echo and a small comb-and-allpass reverb. Their lines are sized by
// `set`, before rendering; `process` only reads and writes them.

#include <vector>

namespace synth {

class Echo {
public:
    void set(double seconds, float feedback);
    // Adds the echo of `send` to `left` and `right`.
    void process(const float* send, float* left, float* right, int frames);

private:
    std::vector<float> left_line_, right_line_;
    std::size_t at_ = 0;
    float feedback_ = 0;
    float tone_l_ = 0, tone_r_ = 0;  // a gentle low-pass in the loop darkens each repeat
};

class Reverb {
public:
    void set(float size, float damping);
    void process(const float* send, float* left, float* right, int frames);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store    = 0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    static float run(Comb& comb, float in, float feedback, float damping);
    static float run(Allpass& allpass, float in);

    Comb combs_[2][4];
    Allpass allpasses_[2][2];
    float feedback_ = 0.8f, damping_ = 0.3f;
};

}  // namespace synth
