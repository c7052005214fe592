#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// OpenAL Soft writes its own messages to the error stream, and so does ALSA whenever OpenAL Soft tries a card
// that is not there: about ten lines at each try, which a show looking for a device would repeat a few times a
// second. Both are kept quiet unless the user set ALSOFT_LOGLEVEL, which then holds for both. Call it before
// the first sound device is opened and before any thread is started: it sets a variable of the environment.
void keep_sound_libraries_quiet();

// Where OpenAL Soft reaches a sound server through ALSA (its own backend for the server missing or failing to
// load), ALSA's default output goes to the server only if the server ran when ALSA last read its settings, and
// it reads them once and keeps them. This has them read again at the next open, so that a try for a device after
// a server has come back finds it. Call it while no device is open.
void read_sound_settings_again();

// What a sound is doing, as the programs ask it.
enum class PlayState { stopped, paused, playing };

// The program's own OpenAL device, with the one context everything plays in made current for the whole process.
// OpenAL Soft is used directly, so the sound does not depend on how a window library plays its own.
class SoundDevice {
public:
    // The system's default device, or none when no device opens (no sound server and no card).
    static std::unique_ptr<SoundDevice> open();

    ~SoundDevice();
    SoundDevice(const SoundDevice&)            = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Whether the device is still there: a sound server that went away leaves it disconnected for good.
    bool connected() const;

private:
    SoundDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    ALCdevice* device_;
    ALCcontext* context_;
};

// A short sound held whole in one buffer, on a source of its own. Made and used while a device's context is
// current.
class SoundClip {
public:
    SoundClip(const std::int16_t* samples, std::size_t count, unsigned channels, unsigned rate);
    ~SoundClip();
    SoundClip(const SoundClip&)            = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    void play();
    void pause();
    void stop();
    // Places the sound at `seconds` into it; a stopped clip starts there when it is next played.
    void seek(double seconds);

    PlayState state() const;
    double offset() const;  // seconds into the clip the mixer has reached

private:
    ALuint buffer_ = 0;
    ALuint source_ = 0;
};

// Whether `device` is still there; a device that cannot say it has gone is taken as there.
bool device_connected(ALCdevice* device);

// The OpenAL buffer format of 16-bit samples with `channels` channels; 0 for a count OpenAL does not take.
ALenum sample_format(unsigned channels);

// The state OpenAL gives for a source.
PlayState source_state(ALuint source);
