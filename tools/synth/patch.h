#pragma once

// An instrument's settings, as the score gives them. A patch is plain data; the running state of a
// note lives in a Voice.

#include <string>

#include "dsp.h"

namespace synth {

enum class Wave { none, pulse, saw, triangle, sine, noise };

struct Patch {
    std::string name;

    Wave wave1         = Wave::pulse;  // first oscillator
    Wave wave2         = Wave::none;   // second oscillator, mixed in at `osc2_level`
    float osc2_semis   = 0;            // second oscillator's interval, semitones
    float osc2_cents   = 0;            // and its detune, cents
    float osc2_level   = 0.5f;         // 0 to 1
    float noise_level  = 0;            // white noise added to the oscillators, 0 to 1
    float width        = 0.5f;         // pulse width, 0 to 1
    float pwm_depth    = 0;            // pulse width swing, 0 to 0.45
    float pwm_rate     = 0;            // pulse width sweep rate, Hz
    float pitch_semis  = 0;            // start of the pitch drop, semitones above the note
    float pitch_time   = 0.05f;        // its time constant, s
    float vibrato      = 0;            // vibrato depth, semitones
    float vibrato_rate = 5.0f;         // Hz
    float vibrato_wait = 0.3f;         // s before the vibrato fades in
    float arp_rate     = 50.0f;        // arpeggio steps per second

    float attack  = 0.003f;  // s, linear rise
    float decay   = 0.2f;    // s, time constant towards the sustain level
    float sustain = 1.0f;    // 0 to 1
    float release = 0.08f;   // s, time constant after the note ends

    FilterMode filter   = FilterMode::none;
    float cutoff        = 2000;   // Hz
    float resonance     = 0;      // 0 to 1
    float env_octaves   = 0;      // cutoff lift at the note's start, octaves
    float filter_decay  = 0.2f;   // time constant of that lift, s
    float key_track     = 0;      // 1 moves the cutoff with the note's pitch
    bool formant        = false;  // three fixed band-pass formants instead of the filter
    float formant_hz[3] = {700, 1200, 2600};

    float level_db = 0;  // dB
    float pan      = 0;  // -1 left to 1 right
    float delay    = 0;  // echo send, 0 to 1
    float reverb   = 0;  // reverb send, 0 to 1
};

}  // namespace synth
