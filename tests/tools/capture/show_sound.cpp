/*
 * Reads the show's music and radio call once each from the repository's assets and keeps them for
 * every later caller. show_mix turns a span of show time into a music frame range and passes it,
 * with the call's start, to the capture tool's mix_soundtrack. The float helpers scale the 16-bit
 * samples to about -1 to 1, either kept interleaved for loudness readings or averaged to mono for
 * Morse decoding.
 */
#include "show_sound.h"

#include <cmath>
#include <string>

#include "offscreen/frame_plan.h"
#include "scratch_show.h"
#include "text/end_credits.h"

namespace {

// A failed read returns a fresh empty Pcm rather than whatever read_pcm left behind, so callers
// can test frames() > 0.
Pcm read_asset(const std::string& name) {
    Pcm pcm;
    if (!read_pcm(repository_assets() + "/" + name, pcm)) {
        return Pcm{};
    }
    return pcm;
}

// Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
constexpr double full_scale = 32768.0;

}  // namespace

double live_call_start() {
    // The call starts at the planned time of the first frame inside its window, not at the
    // window's own start.
    return planned_show_time(first_frame_at_or_past(cq_window.from, steady_fps));
}

const Pcm& show_music() {
    // A function-local static reads the file on the first call only; every test after that shares
    // the same samples.
    static const Pcm music = read_asset("IGNITION_VAVAR-fine.ogg");
    return music;
}

const Pcm& show_call() {
    static const Pcm call = read_asset("CQ.wav");
    return call;
}

Pcm show_mix(double from, double to, bool with_call) {
    const Pcm& music      = show_music();
    // Seconds are rounded to the nearest music frame; at 48000 Hz, for example, 143 s becomes
    // frame 6864000.
    const long long first = std::llround(from * music.rate), last = std::llround(to * music.rate);
    // A call start of -1 keeps the call silent, which gives the music alone.
    return mix_soundtrack(music, show_call(), with_call ? live_call_start() : -1, first, last - first);
}

std::vector<float> pcm_floats(const Pcm& pcm) {
    std::vector<float> out(pcm.samples.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(pcm.samples[i] / full_scale);
    }
    return out;
}

std::vector<float> pcm_mono(const Pcm& pcm) {
    std::vector<float> out(static_cast<std::size_t>(pcm.frames()), 0.0f);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        // Interleaved sample i belongs to frame i / channels, and dividing each by channels makes
        // the sum the frame's mean.
        out[i / pcm.channels] += static_cast<float>(pcm.samples[i] / full_scale / pcm.channels);
    }
    return out;
}

synth::LoudnessReading read_pcm_loudness(const Pcm& pcm) {
    return synth::read_loudness(pcm_floats(pcm), pcm.channels, pcm.rate);
}
