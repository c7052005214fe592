#include "live/live_sound.h"

#include <algorithm>
#include <chrono>
#include <iostream>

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

LiveSound::LiveSound(const SoundFiles& files) : files_(files), sound_(open_show_sound(files)) {
    if (!sound_) {
        std::cerr << "NO SOUND DEVICE: the show plays without sound" << std::endl;
    }
}

void LiveSound::start() {
    if (sound_) {
        sound_->music.play();
    }
    wall_.restart();
}

float LiveSound::next_frame_time() {
    const double wall_step                  = wall_.restart().asSeconds();
    const std::optional<MusicReading> music = sound_ ? sound_->music.reading() : std::nullopt;
    const double show_time                  = clock_.advance(wall_step, music);
    keep_sound(show_time);
    return static_cast<float>(show_time);
}

void LiveSound::play_cq() {
    cq_started_ = true;
    if (!sound_) {
        return;
    }
    // The music's own offset, not what is heard of it: the call goes out through the same mixer and waits the
    // same latency.
    const std::optional<MusicReading> music = sound_->music.reading();
    const std::optional<double> offset =
        sounding_offset(music ? music->offset : cq_window.from, cq_window.from, files_.cq_seconds);
    if (offset) {
        sound_->cq.seek(*offset);
        sound_->cq.play();
    }
}

void LiveSound::keep_sound(double show_time) {
    if (sound_ && !sound_->device->connected()) {
        sound_.reset();
        since_try_.restart();
    }
    if (sound_) {
        return;
    }
    if (!coming_.valid()) {
        if (since_try_.getElapsedTime().asSeconds() >= sound_retry_seconds) {
            // The worker starts the sound too, placing it by the wall clock from this frame's time: without a
            // device the show runs by the wall clock, and opening a device may wait on a server.
            coming_ = std::async(std::launch::async, [&files = files_, show_time, cq_started = cq_started_] {
                const sf::Clock since_asked;
                read_sound_settings_again();
                std::unique_ptr<ShowSound> sound = open_show_sound(files);
                if (sound) {
                    resume(*sound, files, show_time + since_asked.getElapsedTime().asSeconds(), cq_started);
                }
                return sound;
            });
        }
        return;
    }
    if (coming_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        sound_ = coming_.get();
        since_try_.restart();
    }
}
