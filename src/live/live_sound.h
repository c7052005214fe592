#pragma once

#include <SFML/System/Clock.hpp>
#include <future>
#include <memory>
#include <optional>

#include "live/show_clock.h"
#include "live/show_sound.h"

constexpr float sound_retry_seconds = 0.3f;  // between tries for a device while there is none

// The live show's sound and the clock that follows it. With no sound device the show plays silently, by the wall
// clock, having said so once on the error stream. A device that goes away during the show (a sound server that
// stops) is let go of. While there is none, from the start or after one went, a new one is tried a few times a
// second on a worker thread, quietly, since opening one may wait on a server; once there is one (a server that
// came back, or one that started after the show), the music and the radio call sound from where the show has got
// to.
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
    // Lets go of a device that has gone, tries for a new one and, once there is one, sounds from where the show
    // has got to, `show_time` being this frame's time.
    void keep_sound(double show_time);

    const SoundFiles& files_;
    std::unique_ptr<ShowSound> sound_;                // none while there is no device
    std::future<std::unique_ptr<ShowSound>> coming_;  // a try for a new device, under way
    sf::Clock since_try_;
    bool cq_started_ = false;
    ShowClock clock_;
    sf::Clock wall_;  // since the last frame
};
