/*
 * Chooses the full-screen video mode. SFML's listed modes and the desktop mode become ScreenModes.
 * The show's own mode is used only when it is listed and fits within the desktop; otherwise the
 * desktop mode is used.
 */
#include "shell/window_mode.h"

#include <algorithm>

ScreenMode full_screen_mode(const std::vector<ScreenMode>& listed, ScreenMode desktop) {
    const bool listed_show_mode = std::find(listed.begin(), listed.end(), show_mode) != listed.end();
    // A listed show_mode that is wider or taller than the desktop still falls back to the desktop
    // mode.
    if (listed_show_mode && desktop.width >= show_mode.width && desktop.height >= show_mode.height) {
        return show_mode;
    }
    return desktop;
}

sf::VideoMode show_video_mode() {
    std::vector<ScreenMode> listed;
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes()) {
        listed.push_back({mode.width, mode.height, mode.bitsPerPixel});
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const ScreenMode chosen     = full_screen_mode(listed, {desktop.width, desktop.height, desktop.bitsPerPixel});
    return {chosen.width, chosen.height, chosen.bits_per_pixel};
}
