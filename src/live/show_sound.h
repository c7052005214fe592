#pragma once

#include <memory>

#include "live/music_stream.h"
#include "live/sound_device.h"
#include "show/sound_files.h"

// The show's sound on a device of its own: the radio call whole and the music streamed from its file (opened
// again, not started). A device that has gone away is let go of by releasing all of it, and a new one is opened
// by making it again.
struct ShowSound {
    ShowSound(std::unique_ptr<SoundDevice> opened, const SoundFiles& files);

    std::unique_ptr<SoundDevice> device;  // first, so that it is closed after the sounds on it
    SoundClip cq;
    MusicStream music;
};

// The show's sound on a newly opened device, or nothing when no device opens or the one that opens is already
// gone.
std::unique_ptr<ShowSound> open_show_sound(const SoundFiles& files);
