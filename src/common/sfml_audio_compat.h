#pragma once

// What the programs that read or write sound files do with SFML's audio module that SFML 2 and SFML 3 spell
// differently; the graphics and windows are in sfml_compat.h. Reading a file (sf::InputSoundFile, sf::SoundBuffer)
// is written the same on both.
//
// SFML 3 asks a new file for the speaker of each channel: the show writes mono or stereo only, in the order WAV
// keeps them.

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Config.hpp>
#include <string>

#if SFML_VERSION_MAJOR >= 3
#include <SFML/Audio/SoundChannel.hpp>
#include <vector>
#endif

// Opens `path` for writing 16-bit samples, interleaved; false when it cannot be.
[[nodiscard]] inline bool open_for_writing(sf::OutputSoundFile& file, const std::string& path, unsigned sample_rate,
                                           unsigned channel_count) {
#if SFML_VERSION_MAJOR >= 3
    std::vector<sf::SoundChannel> channels;
    if (channel_count == 1) {
        channels = {sf::SoundChannel::Mono};
    } else if (channel_count == 2) {
        channels = {sf::SoundChannel::FrontLeft, sf::SoundChannel::FrontRight};
    } else {
        return false;
    }
    return file.openFromFile(path, sample_rate, channel_count, channels);
#else
    return file.openFromFile(path, sample_rate, channel_count);
#endif
}
