// The show's entry routine: it opens the window, loads everything, plays the show and releases it all.

#include <SFML/Graphics/RenderWindow.hpp>
#include <iostream>
#include <memory>

#include "common/sfml_compat.h"
#include "common/sfml_messages_held.h"
#include "live/frame_loop.h"
#include "live/live_sound.h"
#include "live/show_window.h"
#include "live/window_mode.h"
#include "live/x_errors.h"
#include "shell/show_command_line.h"
#include "shell/window_icon.h"
#include "show/huge_heap_pages.h"
#include "show/renderer_warm_up.h"
#include "show/screen_fit.h"
#include "show/startup.h"
#include "show/startup_trace.h"
#include "show/steady_run.h"
#include "show/stop_signals.h"

namespace {

// The show's window: full screen, in the mode show_video_mode picks, paced to the steady run's frame rate.
std::unique_ptr<sf::RenderWindow> open_show_window() {
    XErrorCatcher x_errors;  // a refused request while the window is made
    auto window = std::make_unique<sf::RenderWindow>();
    {
        // SFML says on the error stream when a display cannot keep frames in step with itself (a virtual one
        // cannot), at the window's making and again when asked: the frame limit makes up for it. A window that
        // does not open gets the program's own line.
        const SfmlMessagesHeld held;
        // SFML's default settings are the show's: no depth, stencil or antialiasing, and OpenGL 1.1.
        open_window(*window, show_video_mode(), "Ignite Vovev by Vortan/QBX", WindowStyle::full_screen,
                    sf::ContextSettings());
        window->setVerticalSyncEnabled(true);
    }
    set_window_icon(*window);
    window->setMouseCursorVisible(false);
    // A window that did not open, or whose drawing context cannot be made current, would play the whole show
    // to nobody and end as if all went well; one the server refused a request for is in no known state.
    const bool opened = window->isOpen() && window->setActive(true);
    if (!opened || x_errors.caught()) {
        return nullptr;
    }
    window->setFramerateLimit(steady_fps);
    fit_show_to(*window);  // a desktop left in a mode of its own shows all of the show, scaled and centred
    return window;
}

int play_show(Flashing flashing) {
    std::unique_ptr<sf::RenderWindow> window;
    if (const auto status = start_show_window(window, open_show_window)) {
        return *status;
    }
    mark_startup_step("window");

    ShowState state;  // the spin angle starts at 0
    ShowResources show;
    if (const auto status = load_show_or_end(show)) {
        return *status;
    }

    ShowAssets assets = show_assets(show);
    assets.flashing   = flashing;
    warm_up_renderer(*window, assets);
    mark_startup_step("warm_up");
    LiveSound sound(show.sound);
    assets.play_cq = [&sound] { sound.play_cq(); };
    sound.start();
    if (window->isOpen() && caught_stop_signal() == 0) {
        run_frame_loop(*window, sound, assets, state);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Flashing flashing = Flashing::full;
    if (const auto status = read_show_command_line(argc, argv, flashing)) {
        return *status;  // --help, --version or a usage error: no window, and no need to start again
    }
    restart_with_huge_heap_pages(argv);
    if (flashing == Flashing::reduced) {
        std::cout << fewer_flashes_line << std::endl;  // said once, by the program that plays
    }
    mark_startup_step("main");
    catch_stop_signals();
    const int status = play_show(flashing);
    mark_released();  // everything the show made has been let go
    end_by_caught_signal();
    return status;
}
