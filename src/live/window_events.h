#pragma once

#include <optional>

#include "common/sfml_compat.h"

// Takes every event waiting for `window`: a close request among them closes it, anything else is dropped.
// Taking only one a frame left a close request waiting behind whatever came before it: pointer motion alone
// queues an event for every move, and behind 1500 of them a close took 29 s on a real X server. Once the
// window is closed, nothing more can be polled from it, so the loop ends there.
// next_event is looked up for the window's own type, so that a test can queue the events itself.
template <typename Window>
void take_waiting_events(Window& window) {
    while (const std::optional<WindowEvent> event = next_event(window)) {
        if (event->kind == WindowEvent::Kind::closed) {
            window.close();
        }
    }
}
