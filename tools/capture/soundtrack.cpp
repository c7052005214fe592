/*
 * Builds a video's sound as 16-bit PCM. read_pcm loads a sound file, and mix_soundtrack adds the
 * call (cq) to the music, from its start time on, over a span of output frames. When the call's
 * rate differs from the music's, it is read by linear interpolation. ready_for_encoder then turns
 * that stereo mix into floats, limits its peaks to the encoder ceiling, fades it in when the span
 * starts inside the show, and turns it back into 16-bit samples.
 */
#include "soundtrack.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/sfml_compat.h"
#include "synth/dsp.h"
#include "synth/master.h"

namespace {

constexpr double full_scale = 32768.0;  // 16-bit samples to -1 to 1

// One channel of a sound at sample frame `frame`, with a mono sound feeding both output channels.
int channel_at(const Pcm& pcm, long long frame, unsigned channel) {
    // A mono sound has one channel, so both output channels read its channel 0; a stereo sound
    // reads channel 0 or 1 as asked.
    const unsigned source = std::min(channel, pcm.channels - 1);
    return pcm.samples[static_cast<std::size_t>(frame * pcm.channels + source)];
}

// A sound at another rate, read at a fractional position by linear interpolation.
int channel_between(const Pcm& pcm, double position, unsigned channel) {
    const long long below = static_cast<long long>(std::floor(position));
    const double part     = position - static_cast<double>(below);
    const int a           = channel_at(pcm, below, channel);
    // Past the last frame the next sample counts as silence, so the final position fades toward 0.
    const int b           = below + 1 < pcm.frames() ? channel_at(pcm, below + 1, channel) : 0;
    // For example, a = 100, b = 200 and part 0.25 give 125.
    return static_cast<int>(std::lround(a + (b - a) * part));
}

}  // namespace

bool read_pcm(const std::string& path, Pcm& pcm) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return false;
    }
    pcm.rate     = file.getSampleRate();
    pcm.channels = file.getChannelCount();
    pcm.samples.resize(static_cast<std::size_t>(file.getSampleCount()));
    // The second resize trims the buffer to the samples actually read, which may be fewer than the
    // file's count.
    pcm.samples.resize(static_cast<std::size_t>(file.read(pcm.samples.data(), pcm.samples.size())));
    return pcm.rate > 0 && pcm.channels > 0;
}

Pcm mix_soundtrack(const Pcm& music, const Pcm& cq, double cq_start_seconds, long long first_frame,
                   long long frame_count) {
    Pcm out;
    out.rate     = music.rate;
    out.channels = 2;
    // Output frames start silent, two interleaved samples each.
    out.samples.assign(static_cast<std::size_t>(frame_count * 2), 0);
    // The call starts on the sample frame nearest to its start time; in its own rate's terms, output frame
    // f lies (f - cq_first) x cq.rate / out.rate frames into it.
    const long long cq_first = std::llround(cq_start_seconds * out.rate);
    // A call with rate 0 gets a step of 0, which keeps every later position at its first frame.
    const double cq_step     = cq.rate ? static_cast<double>(cq.rate) / out.rate : 0;
    for (long long i = 0; i < frame_count; ++i) {
        const long long frame = first_frame + i;
        for (unsigned channel = 0; channel < 2; ++channel) {
            // The output takes the music's rate, so the music is read frame for frame and is
            // silent past its end.
            int sum = frame < music.frames() ? channel_at(music, frame, channel) : 0;
            // A negative start time leaves the call out entirely.
            if (cq_start_seconds >= 0 && frame >= cq_first && cq.frames() > 0) {
                const double position = static_cast<double>(frame - cq_first) * cq_step;
                // For example, a 48000 Hz call under 44100 Hz music advances about 1.088 call
                // frames per output frame, and stops once that runs past its length.
                if (position < static_cast<double>(cq.frames())) {
                    sum += cq.rate == out.rate ? channel_at(cq, frame - cq_first, channel)
                                               : channel_between(cq, position, channel);
                }
            }
            // The two 16-bit sources are summed in an int, so the sum cannot overflow before it is
            // clamped back to the 16-bit range.
            out.samples[static_cast<std::size_t>(i * 2 + channel)] =
                static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
        }
    }
    return out;
}

void ready_for_encoder(Pcm& pcm, bool starts_inside_show) {
    const std::size_t frames = static_cast<std::size_t>(pcm.frames());
    synth::Stereo audio;
    audio.left.resize(frames);
    audio.right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Scales each sample to -1 to 1 by 32768; a mono source fills both sides.
        audio.left[i]  = static_cast<float>(channel_at(pcm, static_cast<long long>(i), 0) / full_scale);
        audio.right[i] = static_cast<float>(channel_at(pcm, static_cast<long long>(i), 1) / full_scale);
    }
    // The ceiling in dB becomes a linear amplitude: a ceiling of -1 dB would give 10^(-1/20),
    // about 0.891.
    synth::limit_peaks(audio, static_cast<float>(std::pow(10.0, encoder_ceiling_db / 20.0)));
    const double fade_frames = encoder_fade_in_s * pcm.rate;
    Pcm out;
    out.rate     = pcm.rate;
    out.channels = 2;
    out.samples.resize(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double where     = static_cast<double>(i) / fade_frames;
        // Raised cosine over the fade length: the gain is 0 at the first frame, 0.5 halfway and 1
        // from the end of the fade on. A span that starts at the show's start keeps full gain.
        const double gain      = starts_inside_show && where < 1 ? 0.5 - 0.5 * std::cos(synth::pi * where) : 1.0;
        out.samples[2 * i]     = static_cast<std::int16_t>(std::lround(audio.left[i] * gain * full_scale));
        out.samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(audio.right[i] * gain * full_scale));
    }
    // Replaces the sound with an always-stereo buffer at the same rate.
    pcm = std::move(out);
}
