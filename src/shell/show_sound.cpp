#include "shell/show_sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <SFML/Audio/InputSoundFile.hpp>

#include "shell/startup.h"

bool read_radio_call(const char* path, SoundFiles& files) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return false;
    }
    files.cq_samples.resize(static_cast<std::size_t>(file.getSampleCount()));
    files.cq_channels = file.getChannelCount();
    files.cq_rate     = file.getSampleRate();
    // A file that ends before the length its header gives is refused, as the sound library refuses it.
    return file.read(files.cq_samples.data(), file.getSampleCount()) == file.getSampleCount();
}

bool check_music(const char* path, SoundFiles& files) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) {
        return false;
    }
    files.music_seconds = file.getDuration().asSeconds();
    return true;
}

std::optional<MusicReading> ShowMusic::reading() const {
    if (getStatus() != Playing) {
        return std::nullopt;
    }
    MusicReading reading{getPlayingOffset().asSeconds(), 0};
    // The library's own offset with the latency beside it, read together: the latency is what the device still
    // holds of the sound mixed so far. Whether the library has the call is asked once, with the first device.
    static const auto get_source_dv = alIsExtensionPresent("AL_SOFT_source_latency") == AL_TRUE
                                          ? reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"))
                                          : nullptr;
    if (get_source_dv != nullptr) {
        ALdouble offset_latency[2] = {0, 0};
        get_source_dv(m_source, AL_SEC_OFFSET_LATENCY_SOFT, offset_latency);
        if (alGetError() == AL_NO_ERROR) {
            reading.latency = offset_latency[1];
        }
    }
    return reading;
}

ShowSound::ShowSound(const SoundFiles& files) {
    if (!files.cq_samples.empty()) {
        cq_buffer.loadFromSamples(files.cq_samples.data(), files.cq_samples.size(), files.cq_channels, files.cq_rate);
    }
    cq_sound.setBuffer(cq_buffer);
    music.openFromFile(music_file);
}

bool sound_device_opens() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    alcCloseDevice(device);
    return true;
}

bool sound_device_connected() {
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device   = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    if (device == nullptr) {
        return false;
    }
    if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE) {
        return true;  // a device that cannot say it has gone is taken as there
    }
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}
