/*
 * Runs the live show one frame per pass: pending window events, the show time from the sound,
 * drawing and presenting, then the end test on that same time.
 */
#include "live/frame_loop.h"

#include "live/window_events.h"
#include "show/startup_trace.h"
#include "show/stop_signals.h"

void run_frame_loop(sf::RenderWindow& window, LiveSound& sound, ShowAssets& show, ShowState& state) {
    bool first_frame = true;
    for (;;) {
        take_waiting_events(window);
        const float show_time = sound.next_frame_time();
        draw_show_frame(window, show, state, show_time);
        window.display();
        // "first_frame" is marked once, only after the first frame has been presented.
        if (first_frame) {
            mark_startup_step("first_frame");
            first_frame = false;
        }
        if (show_has_ended(show_time, window) || caught_stop_signal() != 0) {
            return;
        }
    }
}
