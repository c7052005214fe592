#pragma once

// One sounding note: the running state of a patch. Voices live in a fixed pool that the song renderer
// sizes before rendering; nothing here allocates.

#include <array>
#include <cstdint>

#include "dsp.h"
#include "patch.h"

namespace synth {

// Where voices mix to. Every pointer addresses at least the frames passed to `render`.
struct Buses {
    float* dry_left;
    float* dry_right;
    float* delay;   // mono send into the echo
    float* reverb;  // mono send into the reverb
};

// What the song changes on a whole channel while its notes play.
struct ChannelControl {
    float gain           = 1;  // linear
    float cutoff_octaves = 0;  // added to every filter cutoff of the channel
};

constexpr int max_arp_steps = 4;

struct NoteStart {
    float note                         = 60;  // note number
    float velocity                     = 1;   // 0 to 1
    std::array<int, max_arp_steps> arp = {};  // semitone offsets cycled at the patch's rate
    int arp_steps                      = 1;   // how many of `arp` are used
    std::uint32_t seed                 = 1;   // noise seed
};

class Voice {
public:
    void set(const Patch& patch) { patch_ = &patch; }
    void start(const NoteStart& note, const ChannelControl& channel, int channel_index);
    void release();
    bool active() const { return stage_ != Stage::idle; }
    bool releasing() const { return stage_ == Stage::release; }
    int channel() const { return channel_index_; }

    // Adds `frames` samples of this voice to the buses.
    void render(const Buses& buses, int frames);

    // Amplitude envelope level, 0 to 1, for tests.
    float envelope() const { return level_; }

private:
    enum class Stage { idle, attack, decay, release };

    void update_controls();
    float oscillator(Wave wave, float& phase, float dt, float width, float& held);
    float source_sample();
    float shaped(float sample);
    void step_envelope();

    static constexpr int control_period = 32;  // samples between pitch, filter and width updates

    const Patch* patch_            = nullptr;
    const ChannelControl* channel_ = nullptr;
    int channel_index_             = -1;
    NoteStart note_{};
    Stage stage_       = Stage::idle;
    std::int64_t age_  = 0;  // samples since the start
    int until_control_ = 0;

    float level_ = 0, attack_step_ = 0, decay_coef_ = 0, release_coef_ = 0;
    float phase1_ = 0, phase2_ = 0, dt1_ = 0, dt2_ = 0, width_ = 0.5f;
    float held1_ = 0, held2_ = 0;  // current value of a clocked noise oscillator
    float gain_ = 0, gain_step_ = 0, gain_target_ = 0;
    float pan_left_ = 0, pan_right_ = 0;
    Noise noise_;
    Svf filter_;
    Svf formants_[3];
};

}  // namespace synth
