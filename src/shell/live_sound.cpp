#include "shell/live_sound.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "text/end_credits.h"

namespace {

// The sound objects on a newly opened device, or none when no device opens.
std::unique_ptr<ShowSound> open_show_sound(const SoundFiles& files) {
    if (!sound_device_opens()) {
        return nullptr;
    }
    auto sound = std::make_unique<ShowSound>(files);
    if (!sound_device_connected()) {
        return nullptr;
    }
    return sound;
}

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
void resume(ShowSound& sound, double music_seconds, double show_time, bool cq_started) {
    if (const std::optional<double> at = sounding_offset(show_time, 0, music_seconds)) {
        // A stream started again plays from its beginning, so it is placed once it plays.
        sound.music.play();
        sound.music.setPlayingOffset(sf::seconds(static_cast<float>(*at)));
    }
    if (!cq_started) {
        return;
    }
    if (const std::optional<double> at =
            sounding_offset(show_time, cq_window.from, sound.cq_buffer.getDuration().asSeconds())) {
        sound.cq_sound.setPlayingOffset(sf::seconds(static_cast<float>(*at)));
        sound.cq_sound.play();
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
    const std::optional<double> offset      = sounding_offset(music ? music->offset : cq_window.from, cq_window.from,
                                                         sound_->cq_buffer.getDuration().asSeconds());
    if (offset) {
        sound_->cq_sound.setPlayingOffset(sf::seconds(static_cast<float>(*offset)));
        sound_->cq_sound.play();
    }
}

void LiveSound::keep_sound(double show_time) {
    if (sound_ && !sound_device_connected()) {
        sound_.reset();  // the last sound object closes the device
        lost_ = true;
        since_try_.restart();
    }
    if (!lost_ || sound_) {
        return;
    }
    if (!coming_.valid()) {
        if (since_try_.getElapsedTime().asSeconds() >= sound_retry_seconds) {
            // The worker starts the sound too, placing it by the wall clock from this frame's time: without a
            // device the show runs by the wall clock, and placing a stream takes the decoder some tens of ms,
            // more than a frame has.
            coming_ = std::async(std::launch::async, [&files = files_, show_time, cq_started = cq_started_] {
                const sf::Clock since_asked;
                std::unique_ptr<ShowSound> sound = open_show_sound(files);
                if (sound) {
                    resume(*sound, files.music_seconds, show_time + since_asked.getElapsedTime().asSeconds(),
                           cq_started);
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
