#include "shell/live_sound.h"

#include <iostream>
#include <optional>

#include "text/end_credits.h"

namespace {

// Where a sound `length` seconds long that began at `begun` (seconds of show time) is at `show_time`, while it
// is sounding.
std::optional<double> sounding_offset(double show_time, double begun, double length) {
    const double offset = show_time - begun;
    if (offset < 0 || offset >= length) {
        return std::nullopt;
    }
    return offset;
}

// Starts the music of a newly made `sound` at `show_time`, and the radio call too when it has been started and is
// still sounding then.
void resume(ShowSound& sound, const SoundFiles& files, double show_time, bool cq_started) {
    if (const std::optional<double> at = sounding_offset(show_time, 0, files.music_seconds)) {
        sound.music.seek(*at);
        sound.music.play();
    }
    if (!cq_started) {
        return;
    }
    if (const std::optional<double> at = sounding_offset(show_time, cq_window.from, files.cq_seconds)) {
        sound.cq.seek(*at);
        sound.cq.play();
    }
}

}  // namespace

LiveSound::LiveSound(const SoundFiles& files) : files_(files), keeper_(files) {
    if (keeper_.sound() == nullptr) {
        std::cerr << "NO SOUND DEVICE: the show plays without sound" << std::endl;
    }
}

void LiveSound::start() {
    if (ShowSound* sound = keeper_.sound()) {
        sound->music.play();
    }
    wall_.restart();
}

float LiveSound::next_frame_time() {
    const double wall_step                  = wall_.restart().asSeconds();
    ShowSound* sound                        = keeper_.sound();
    const std::optional<MusicReading> music = sound ? sound->music.reading() : std::nullopt;
    const double show_time                  = clock_.advance(wall_step, music);
    if (keeper_.tend()) {
        resume(*keeper_.sound(), files_, show_time, cq_started_);
    }
    return static_cast<float>(show_time);
}

void LiveSound::play_cq() {
    cq_started_      = true;
    ShowSound* sound = keeper_.sound();
    if (sound == nullptr) {
        return;
    }
    // The music's own offset, not what is heard of it: the call goes out through the same mixer and waits the
    // same latency.
    const std::optional<MusicReading> music = sound->music.reading();
    const std::optional<double> offset =
        sounding_offset(music ? music->offset : cq_window.from, cq_window.from, files_.cq_seconds);
    if (offset) {
        sound->cq.seek(*offset);
        sound->cq.play();
    }
}
