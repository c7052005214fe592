#include "shell/sound_keeper.h"

#include <chrono>

namespace {

template <typename T>
bool ready(const std::future<T>& task) {
    return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

SoundKeeper::SoundKeeper(const SoundFiles& files) : files_(files), sound_(open_show_sound(files)) {}

bool SoundKeeper::tend() {
    if (coming_.valid()) {
        if (!ready(coming_)) {
            return false;
        }
        sound_ = coming_.get();
        since_.restart();
        return sound_ != nullptr;
    }
    if (look_.valid()) {
        if (!ready(look_)) {
            return false;
        }
        const std::string now = look_.get();
        since_.restart();
        // Followed once for each change of the default: a device whose own name never matches the list's (a
        // backend that names it otherwise) is then not opened again every second.
        if (!now.empty() && now != default_) {
            default_ = now;
            if (sound_ && sound_->device->output() != now) {
                open_anew();
                return false;
            }
        }
    }
    if (sound_ && !sound_->device->connected()) {
        open_anew();
    } else if (!sound_ && since_.getElapsedTime().asSeconds() >= sound_retry_seconds) {
        open_anew();
    } else if (sound_ && since_.getElapsedTime().asSeconds() >= default_look_seconds) {
        look_ = std::async(std::launch::async, default_output);
    }
    return false;
}

void SoundKeeper::open_anew() {
    coming_ = std::async(std::launch::async, [old = std::move(sound_), &files = files_]() mutable {
        old.reset();
        read_sound_settings_again();
        return open_show_sound(files);
    });
}
