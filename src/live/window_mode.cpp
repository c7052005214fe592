/*
 * Chooses the full-screen mode. It uses the show's own mode when the screen lists it and the
 * desktop is large enough, and otherwise the desktop's mode, reading both from SFML.
 */
#include "live/window_mode.h"

#include <algorithm>

#include "common/sfml_compat.h"

ScreenMode full_screen_mode(const std::vector<ScreenMode>& listed, ScreenMode desktop) {
    // Width, height and depth must all match, so a listed 1920x1080 at 24 bits does not count.
    const bool listed_show_mode = std::find(listed.begin(), listed.end(), show_mode) != listed.end();
    if (listed_show_mode && desktop.width >= show_mode.width && desktop.height >= show_mode.height) {
        return show_mode;
    }
    return desktop;
}

sf::VideoMode show_video_mode() {
    std::vector<ScreenMode> listed;
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes()) {
        listed.push_back({mode_size(mode).x, mode_size(mode).y, mode.bitsPerPixel});
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const ScreenMode chosen =
        full_screen_mode(listed, {mode_size(desktop).x, mode_size(desktop).y, desktop.bitsPerPixel});
    return video_mode({chosen.width, chosen.height}, chosen.bits_per_pixel);
}
