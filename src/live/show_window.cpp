#include "live/show_window.h"

#include <iostream>

#include "live/sound_device.h"
#include "show/display.h"
#include "show/huge_heap_pages.h"
#include "show/renderer_threads.h"

std::optional<int> start_show_window(std::unique_ptr<sf::RenderWindow>& window, const ShowWindowOpener& open) {
    std::optional<DisplayConnection> display(std::in_place);
    if (display->problem()) {
        std::cout << "NO DISPLAY: " << *display->problem() << std::endl;
        return 1;
    }
    set_up_heap();
    ask_for_renderer_threads();
    keep_sound_libraries_quiet();
    window = open();
    if (!window) {
        std::cout << "WINDOW NOT OPENED" << std::endl;
        return 1;
    }
    display.reset();    // the window holds a connection of its own now
    window->display();  // the window shows this empty frame while loading goes on
    return std::nullopt;
}
