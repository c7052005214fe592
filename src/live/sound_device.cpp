/*
 * Drives OpenAL Soft directly. SoundDevice owns one device and its context, made current for the
 * process, and releases them in the reverse order they were made. SoundClip owns a buffer and a
 * source that are used under that context. The free functions hide logging and translate OpenAL's
 * formats and states.
 */
#include "live/sound_device.h"

#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include <cstdlib>

namespace {

void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void keep_sound_libraries_quiet() {
    // A level the user set wins, and ALSA's handler is then left alone as well, so both libraries
    // speak.
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) {
        return;
    }
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // read when OpenAL Soft is first called
    snd_lib_error_set_handler(ignore_alsa_message);
}

void read_sound_settings_again() {
    snd_config_update_free_global();
}

std::unique_ptr<SoundDevice> SoundDevice::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that cannot be made current is destroyed before its device is closed, since it
    // belongs to that device.
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<SoundDevice>(new SoundDevice(device, context));
}

SoundDevice::~SoundDevice() {
    // The context stops being current before it is destroyed, and the device is closed last.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

bool SoundDevice::connected() const {
    return device_connected(device_);
}

bool device_connected(ALCdevice* device) {
    if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE) {
        return true;
    }
    // It starts at true, so a query that writes nothing leaves the device counted as connected.
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}

ALenum sample_format(unsigned channels) {
    switch (channels) {
        case 1:
            return AL_FORMAT_MONO16;
        case 2:
            return AL_FORMAT_STEREO16;
        default:
            return 0;
    }
}

PlayState source_state(ALuint source) {
    // AL_INITIAL, like any state but playing or paused, becomes stopped.
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING:
            return PlayState::playing;
        case AL_PAUSED:
            return PlayState::paused;
        default:
            return PlayState::stopped;
    }
}

SoundClip::SoundClip(const std::int16_t* samples, std::size_t count, unsigned channels, unsigned rate) {
    alGenBuffers(1, &buffer_);
    alGenSources(1, &source_);
    const ALenum format = sample_format(channels);
    // An empty clip or an unsupported channel count leaves the source with no buffer attached.
    if (count > 0 && format != 0) {
        // The size is in bytes, and count holds samples over all channels: 44100 stereo frames
        // give a count of 88200 and 176400 bytes.
        alBufferData(buffer_, format, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)),
                     static_cast<ALsizei>(rate));
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    }
}

SoundClip::~SoundClip() {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
}

void SoundClip::play() {
    alSourcePlay(source_);
}

void SoundClip::pause() {
    alSourcePause(source_);
}

void SoundClip::stop() {
    alSourceStop(source_);
}

void SoundClip::seek(double seconds) {
    alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

PlayState SoundClip::state() const {
    return source_state(source_);
}

double SoundClip::offset() const {
    ALfloat seconds = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}
