/*
 * Renders one note sample by sample into shared buses. `set` must come before `start`, which reads
 * the patch to reset the oscillators, noise, filters, envelope and pan. `render` then loops per
 * sample: every `control_period` samples it recomputes pitch, width, filter and gain targets, then
 * builds the source, shapes it through formants or the filter, steps the envelope and mixes the
 * result, with a ramped gain, into four buses. `release` only changes the stage; the voice keeps
 * sounding until its envelope reaches silence and goes idle.
 */
#include "voice.h"

#include <cmath>

namespace synth {

namespace {

constexpr float formant_gains[3]  = {1.0f, 0.7f, 0.4f};  // first formant loudest, as in a voice
constexpr float formant_resonance = 0.93f;               // narrow enough to sound like a vowel
constexpr float shortest_attack   = 0.0003f;             // s; a note that starts at full level clicks

}  // namespace

void Voice::start(const NoteStart& note, const ChannelControl& channel, int channel_index) {
    note_          = note;
    channel_       = &channel;
    channel_index_ = channel_index;
    stage_         = Stage::attack;
    age_           = 0;
    until_control_ = 0;
    level_         = 0;
    // The attack is a linear ramp from 0 to 1 lasting max(attack, shortest_attack) × sample_rate
    // samples; the clamp keeps the step finite when the patch attack is 0.
    attack_step_   = 1.0f / (std::fmax(patch_->attack, shortest_attack) * sample_rate);
    decay_coef_    = smoothing_coefficient(patch_->decay);
    release_coef_  = smoothing_coefficient(patch_->release);
    // Every note starts its oscillators at the same point, so a note sounds the same wherever it falls.
    phase1_ = phase2_ = 0;
    // A held value of 0 makes a clocked noise oscillator draw a fresh value on its first sample.
    held1_ = held2_ = 0;
    // Seeding from the note makes its noise the same on every render.
    noise_.seed(note.seed);
    filter_.reset();
    for (Svf& formant : formants_) {
        formant.reset();
    }
    // Constant-power pan: pan −1..1 maps to an angle of 0..π/2. Pan 0 gives π/4, so cos = sin ≈
    // 0.707; pan −1 gives left 1, right 0.
    const float angle = (std::fmin(std::fmax(patch_->pan, -1.0f), 1.0f) + 1.0f) * static_cast<float>(pi) / 4.0f;
    pan_left_         = std::cos(angle);
    pan_right_        = std::sin(angle);
    gain_             = 0;
    gain_step_        = 0;
    // `update_controls` sets a ramp from gain 0. Jumping straight to the target with no step
    // starts the note at its full channel gain; the envelope supplies the fade-in.
    update_controls();
    gain_      = gain_target_;
    gain_step_ = 0;
}

// An idle voice is left idle, so releasing a finished voice cannot revive it.
void Voice::release() {
    if (stage_ != Stage::idle) {
        stage_ = Stage::release;
    }
}

// Pitch, pulse width, filter and gain move at control rate; the gain ramps across the period so a
// channel's level change never steps.
void Voice::update_controls() {
    const Patch& p      = *patch_;
    const float seconds = static_cast<float>(age_) / sample_rate;

    float note = note_.note;
    if (p.pitch_semis != 0) {
        // The pitch drop starts `pitch_semis` away and decays with time constant `pitch_time`;
        // after one `pitch_time` about 37% of the offset remains.
        note += p.pitch_semis * std::exp(-seconds / p.pitch_time);
    }
    if (note_.arp_steps > 1) {
        // Example: with arp_rate 12 and arp_steps 3, at 0.5 s the step is 6 % 3 = 0.
        const auto step = static_cast<std::int64_t>(seconds * p.arp_rate) % note_.arp_steps;
        note += static_cast<float>(note_.arp[static_cast<std::size_t>(step)]);
    }
    if (p.vibrato > 0 && seconds > p.vibrato_wait) {
        // Vibrato fades in linearly over 0.3 s once `vibrato_wait` has passed.
        const float fade_in = std::fmin(1.0f, (seconds - p.vibrato_wait) / 0.3f);
        note += p.vibrato * fade_in * static_cast<float>(std::sin(2.0 * pi * p.vibrato_rate * seconds));
    }
    dt1_ = note_hz(note) / sample_rate;
    dt2_ = note_hz(note + p.osc2_semis + p.osc2_cents / 100.0f) / sample_rate;
    if (p.wave1 == Wave::noise) {
        dt1_ *= 16.0f;  // a clocked noise channel sounds best a few octaves above its note
    }
    width_ = p.width;
    if (p.pwm_depth > 0) {
        width_ += p.pwm_depth * static_cast<float>(std::sin(2.0 * pi * p.pwm_rate * seconds));
    }
    width_ = std::fmin(std::fmax(width_, 0.05f), 0.95f);

    if (p.filter != FilterMode::none) {
        const float lift  = p.env_octaves * std::exp(-seconds / p.filter_decay);
        // Tracks the unbent note from note 60. With key_track 1, note 72 raises the cutoff by one
        // octave.
        const float track = p.key_track * (note_.note - 60.0f) / 12.0f;
        filter_.set(p.cutoff * std::exp2(lift + track + channel_->cutoff_octaves), p.resonance);
    }
    if (p.formant) {
        for (int i = 0; i < 3; ++i) {
            formants_[i].set(p.formant_hz[i], formant_resonance);
        }
    }
    gain_target_ = note_.velocity * db_to_gain(p.level_db) * channel_->gain;
    // Spreads the gain change over one control period, so `gain_` arrives at the target just as
    // the next update runs.
    gain_step_   = (gain_target_ - gain_) / control_period;
}

float Voice::oscillator(Wave wave, float& phase, float dt, float width, float& held) {
    float value = 0;
    switch (wave) {
        case Wave::pulse:
            value = pulse_wave(phase, width, dt);
            break;
        case Wave::saw:
            value = saw_wave(phase, dt);
            break;
        case Wave::triangle:
            value = triangle_wave(phase);
            break;
        case Wave::sine:
            value = sine_wave(phase);
            break;
        case Wave::noise:
            // Sample-and-hold noise takes a new value each time the phase wraps, so `dt` sets its
            // clock rate.
            if (phase + dt >= 1.0f || held == 0) {
                held = noise_.next();
            }
            value = held;
            break;
        case Wave::none:
            // Returns early, so a silent oscillator's phase never advances.
            return 0;
    }
    phase = wrap_phase(phase + dt);
    return value;
}

// The oscillators and the noise, summed.
float Voice::source_sample() {
    const Patch& p = *patch_;
    float sample   = oscillator(p.wave1, phase1_, dt1_, width_, held1_);
    if (p.wave2 != Wave::none) {
        sample += p.osc2_level * oscillator(p.wave2, phase2_, dt2_, width_, held2_);
    }
    if (p.noise_level > 0) {
        sample += p.noise_level * noise_.next();
    }
    return sample;
}

// The source through the formants, or else through the filter.
float Voice::shaped(float sample) {
    const Patch& p = *patch_;
    if (p.formant) {
        float sum = 0;
        for (int f = 0; f < 3; ++f) {
            float low, band, high;
            formants_[f].process(sample, low, band, high);
            // The formants form a parallel bank of band-passes. When formants are on, the patch
            // filter is bypassed.
            sum += formant_gains[f] * formants_[f].k * band;
        }
        return sum;
    }
    if (p.filter != FilterMode::none) {
        return filter_.process(sample, p.filter);
    }
    return sample;
}

// Moves the amplitude envelope on by one sample; a voice that falls silent becomes idle, at level 0.
void Voice::step_envelope() {
    const Patch& p = *patch_;
    switch (stage_) {
        case Stage::attack:
            level_ += attack_step_;
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                stage_ = Stage::decay;
            }
            break;
        case Stage::decay:
            level_ += (p.sustain - level_) * decay_coef_;
            // With a nonzero sustain the level settles there and the voice waits for `release`.
            // With a sustain of 0 the note ends by itself.
            if (p.sustain == 0 && level_ < silence) {
                stage_ = Stage::idle;
            }
            break;
        case Stage::release:
            // The release decays exponentially toward zero, so it needs the silence threshold to
            // finish.
            level_ -= level_ * release_coef_;
            if (level_ < silence) {
                stage_ = Stage::idle;
            }
            break;
        case Stage::idle:
            break;
    }
    if (stage_ == Stage::idle) {
        level_ = 0;
    }
}

void Voice::render(const Buses& buses, int frames) {
    const Patch& p = *patch_;
    // Rendering stops as soon as the voice goes idle; the remaining bus frames are left untouched.
    for (int i = 0; i < frames && stage_ != Stage::idle; ++i) {
        // `start` zeroes the countdown, so the first rendered sample refreshes the controls.
        if (until_control_ == 0) {
            update_controls();
            until_control_ = control_period;
        }
        --until_control_;

        const float sample = shaped(source_sample());
        // The envelope steps before its level is applied, so the first attack sample is already
        // one `attack_step_` above 0.
        step_envelope();

        gain_ += gain_step_;
        const float out = sample * level_ * gain_;
        buses.dry_left[i] += out * pan_left_;
        buses.dry_right[i] += out * pan_right_;
        buses.delay[i] += out * p.delay;
        buses.reverb[i] += out * p.reverb;
        ++age_;
    }
}

}  // namespace synth
