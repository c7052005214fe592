#pragma once

#include <SFML/System/Clock.hpp>
#include <future>
#include <memory>
#include <string>

#include "shell/show_sound.h"

constexpr float sound_retry_seconds  = 0.3f;  // between tries for a device while there is none
constexpr float default_look_seconds = 1.0f;  // between looks at which output is the default

// A program's sound, kept on the system's default output while the desktop changes under it. Without a device
// (no server yet, or one that went away) a new one is tried a few times a second, quietly. While there is one,
// the default output is looked at once a second: a sound left on an output that is no longer the default (a
// server that does not move streams itself, or OpenAL Soft asking it not to) is let go of and opened again on
// the new default. Opening a device and asking for the default may each wait on the server, so both run on a
// worker thread, and a sound let go of is released there too: the frame thread never waits on the server. A
// newly opened sound stands stopped at its start; the program places it where it has got to.
class SoundKeeper {
public:
    // Opens the sound at once, on the calling thread.
    explicit SoundKeeper(const SoundFiles& files);

    // The sound, or none while there is no device.
    ShowSound* sound() const { return sound_.get(); }

    // Called once a frame: lets go of a device that has gone, and starts or takes up the worker's tasks. True
    // when a new sound has just come, to be placed by the caller.
    bool tend();

private:
    // Hands the sound there is (if any) to the worker, which releases it and opens a new one.
    void open_anew();

    const SoundFiles& files_;
    std::unique_ptr<ShowSound> sound_;
    std::string default_;  // the default output as last seen; empty until it has been
    // The worker's tasks, one at a time; declared after the sound so that they are waited for before it goes.
    std::future<std::unique_ptr<ShowSound>> coming_;
    std::future<std::string> look_;
    sf::Clock since_;  // since the last task ended
};
