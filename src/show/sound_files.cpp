#include "show/sound_files.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/System/Time.hpp>

// The decoder's counts are std::uint64_t in SFML 3 and sf::Uint64 in SFML 2.5, hence `auto` for them below.

bool read_radio_call(const char* path, SoundFiles& files) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return false;
    }
    const auto count = file.getSampleCount();
    files.cq_samples.resize(static_cast<std::size_t>(count));
    files.cq_channels = file.getChannelCount();
    files.cq_rate     = file.getSampleRate();
    files.cq_seconds  = file.getDuration().asSeconds();
    // A file that ends before the length its header gives is refused, as the sound library refuses it.
    return file.read(files.cq_samples.data(), count) == count;
}

bool check_music(const char* path, SoundFiles& files) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return false;
    }
    files.music_seconds = file.getDuration().asSeconds();
    return true;
}
