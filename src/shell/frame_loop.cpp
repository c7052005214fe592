#include "shell/frame_loop.h"

#include <SFML/Window/Event.hpp>

#include "shell/startup_trace.h"
#include "shell/stop_signals.h"

void run_frame_loop(sf::RenderWindow& window, LiveSound& sound, ShowAssets& show, ShowState& state) {
    bool first_frame = true;
    for (;;) {
        // One event per frame: a close request closes the window, anything else is dropped, and the rest of
        // the queue waits for later frames.
        sf::Event event;
        if (window.pollEvent(event) && event.type == sf::Event::Closed) {
            window.close();
        }
        const float show_time = sound.next_frame_time();
        draw_show_frame(window, show, state, show_time);
        window.display();
        if (first_frame) {
            mark_startup_step("first_frame");
            first_frame = false;
        }
        if (show_has_ended(show_time, window) || caught_stop_signal() != 0) {
            return;
        }
    }
}
