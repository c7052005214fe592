#pragma once

// The show's sound as the live show plays it, from the repository's assets: the music from show time 0
// and the radio call from the first frame inside its window, summed by the capture tool's own mixer.

#include <vector>

#include "soundtrack.h"
#include "synth/loudness.h"

// Show time of the frame that starts the radio call in the live show.
double live_call_start();

// The music and the radio call as the show reads them; empty when a file cannot be read.
const Pcm& show_music();
const Pcm& show_call();

// The mix over [from, to) seconds of show time; the music alone when `with_call` is false.
Pcm show_mix(double from, double to, bool with_call = true);

// Samples of -1 to 1, interleaved as in the Pcm.
std::vector<float> pcm_floats(const Pcm& pcm);

// The channels of each frame averaged into one.
std::vector<float> pcm_mono(const Pcm& pcm);

synth::LoudnessReading read_pcm_loudness(const Pcm& pcm);
