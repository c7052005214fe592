#pragma once

#include <optional>

#include "common/sfml_compat.h"

// Takes every event waiting for `window`: a close request among them closes it, anything else is dropped.
// Taking only one a frame left a close request waiting behind whatever came before it: pointer motion alone
// queues an event for every move, and behind a stream of moves a close waited many seconds (figures:
// docs/reliability.md). Once the window is closed, nothing more can be polled from it, so the loop ends there.
// next_event is looked up for the window's own type, so that a test can queue the events itself.
template <typename Window>
void take_waiting_events(Window& window) {
    while (const std::optional<WindowEvent> event = next_event(window)) {
        if (event->kind == WindowEvent::Kind::closed) {
            window.close();
        }
    }
}
