#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <optional>
#include <vector>

#include "shell/show_clock.h"

// The show's sound as read from its files at start-up, holding nothing of a sound device: the objects that play
// it (ShowSound) are made from it by a program that plays sound, as often as it gets a device.
struct SoundFiles {
    std::vector<sf::Int16> cq_samples;  // the radio call, interleaved
    unsigned cq_channels = 0;
    unsigned cq_rate     = 0;  // Hz
    double music_seconds = 0;  // the music's length
};

// Reads the radio call's samples from `path` into `files`. False when the file cannot be read as sound.
bool read_radio_call(const char* path, SoundFiles& files);

// Checks that `path` opens as sound and notes its length in `files`. False when it does not.
bool check_music(const char* path, SoundFiles& files);

// The music, with the position the sound library reports for it.
class ShowMusic : public sf::Music {
public:
    // Where the music is while it plays: the offset the mixer has reached and, where the library can say, how long
    // that sound still takes to be heard. Nothing when the music is not playing.
    std::optional<MusicReading> reading() const;
};

// The objects that play the show's sound. The sound library opens its device with the first of them and closes it
// with the last, so a device that has gone away is let go of by releasing them all, and a new one is opened by
// making them again.
struct ShowSound {
    explicit ShowSound(const SoundFiles& files);  // the music is opened from its file again, not started

    sf::SoundBuffer cq_buffer;
    sf::Sound cq_sound;
    ShowMusic music;
};

// Whether a sound device can be opened now. Asked before any sound object is made, since the sound library,
// given no device, goes on to play into nothing, and its music thread reports each failure again and again.
bool sound_device_opens();

// Whether the device the sound objects play through is still there. False with no device at all.
bool sound_device_connected();
