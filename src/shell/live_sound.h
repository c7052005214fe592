#pragma once

#include <SFML/System/Clock.hpp>

#include "shell/show_clock.h"
#include "shell/show_sound.h"
#include "shell/sound_keeper.h"

// The live show's sound and the clock that follows it. With no sound device the show plays silently, by the wall
// clock, having said so once on the error stream. Whenever a device comes (a server that starts after the show,
// one that comes back after it stopped, a new default output), the music and the radio call sound on it from
// where the show has got to.
class LiveSound {
public:
    explicit LiveSound(const SoundFiles& files);

    // Starts the music and the show's clock with it.
    void start();

    // The show time of the frame about to be drawn.
    float next_frame_time();

    // Starts the radio call at the point of it that belongs with the music now: both reach the ear through the
    // same device, so the call lands on its moment in the music however late the frame that starts it comes.
    void play_cq();

private:
    const SoundFiles& files_;
    SoundKeeper keeper_;
    bool cq_started_ = false;
    ShowClock clock_;
    sf::Clock wall_;  // since the last frame
};
