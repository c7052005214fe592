#pragma once

#include <SFML/Window/Event.hpp>

// Takes every event waiting for `window`: a close request among them closes it, anything else is dropped.
// Taking only one a frame left a close request waiting behind whatever came before it: pointer motion alone
// queues an event for every move, and behind 1500 of them a close took 29 s on a real X server. Once the
// window is closed, nothing more can be polled from it, so the loop ends there.
template <typename Window>
void take_waiting_events(Window& window) {
    sf::Event event{};
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed) {
            window.close();
        }
    }
}
