#include "shell/live_sound.h"

#include <algorithm>
#include <iostream>

#include "text/end_credits.h"

LiveSound::LiveSound(const SoundFiles& files) : files_(files) {
    if (sound_device_opens()) {
        sound_ = std::make_unique<ShowSound>(files_);
    }
    if (!sound_device_connected()) {
        sound_.reset();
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
    return static_cast<float>(clock_.advance(wall_step, music));
}

void LiveSound::play_cq() {
    if (!sound_) {
        return;
    }
    double offset = 0;
    if (const std::optional<MusicReading> music = sound_->music.reading()) {
        offset = std::max(0.0, music->offset - cq_window.from);
    }
    if (offset >= sound_->cq_buffer.getDuration().asSeconds()) {
        return;
    }
    sound_->cq_sound.setPlayingOffset(sf::seconds(static_cast<float>(offset)));
    sound_->cq_sound.play();
}
