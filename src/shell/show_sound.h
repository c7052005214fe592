#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/music_stream.h"
#include "shell/sound_device.h"

// The show's sound as read from its files at start-up, holding nothing of a sound device: the objects that play
// it (ShowSound) are made from it by a program that plays sound, as often as it gets a device.
struct SoundFiles {
    std::vector<std::int16_t> cq_samples;  // the radio call, interleaved
    unsigned cq_channels = 0;
    unsigned cq_rate     = 0;  // Hz
    double cq_seconds    = 0;  // the radio call's length
    double music_seconds = 0;  // the music's length
};

// Reads the radio call's samples from `path` into `files`. False when the file cannot be read as sound.
bool read_radio_call(const char* path, SoundFiles& files);

// Checks that `path` opens as sound and notes its length in `files`. False when it does not.
bool check_music(const char* path, SoundFiles& files);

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
