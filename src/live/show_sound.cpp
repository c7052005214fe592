/*
 * Opens the default sound device and builds the show's sounds on it, handing back nothing when the
 * device is absent.
 */
#include "live/show_sound.h"

#include "show/startup.h"

ShowSound::ShowSound(std::unique_ptr<SoundDevice> opened, const SoundFiles& files)
    : device(std::move(opened)),
      cq(files.cq_samples.data(), files.cq_samples.size(), files.cq_channels, files.cq_rate),
      music(music_file) {}

std::unique_ptr<ShowSound> open_show_sound(const SoundFiles& files) {
    std::unique_ptr<SoundDevice> device = SoundDevice::open();
    // A device that opens but already reports itself disconnected is released here, and nothing is
    // returned.
    if (!device || !device->connected()) {
        return nullptr;
    }
    return std::make_unique<ShowSound>(std::move(device), files);
}
