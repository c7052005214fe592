// The show's entry routine: it opens the window, loads everything, plays the show and releases it all.

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <cstdlib>
#include <iostream>

#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "shell/startup_trace.h"

int main() {
    mark_startup_step("main");
    set_up_heap();
    sf::RenderWindow window(sf::VideoMode(1920, 1080, 32), "Ignite Vovev by Vortan/QBX", sf::Style::Fullscreen,
                            sf::ContextSettings(0, 0, 0, 1, 1));
    window.setMouseCursorVisible(false);
    window.setVerticalSyncEnabled(true);
    window.setActive(true);
    window.setFramerateLimit(60);
    window.display();  // the window shows this empty frame while loading goes on
    mark_startup_step("window");

    ShowState state;  // the spin angle starts at 0
    ShowResources show;
    const StartupOutcome outcome = load_show(show, std::cout);
    if (outcome == StartupOutcome::store_exhausted) {
        std::exit(exit_status(outcome));  // at once: nothing is released in order
    }
    if (outcome != StartupOutcome::ready) {
        return exit_status(outcome);
    }

    ShowAssets assets = show_assets(show);
    sf::Clock show_clock;
    show.music.play();
    if (window.isOpen()) {
        run_frame_loop(window, show_clock, assets, state);
    }
    return 0;
}
