#pragma once

#include <cstdint>
#include <vector>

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
