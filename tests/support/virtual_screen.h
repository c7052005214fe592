#pragma once

#include <SFML/Graphics/Image.hpp>
#include <memory>
#include <string>
#include <vector>

class ChildProcess;

// Everything on the first screen of `display` (":N") now, as its root window shows it.
sf::Image grab_screen(const std::string& display);

// An X server of its own (Xvfb) with one screen of the given size, for running a program on a screen other
// than the test's own. The server is stopped when the object goes.
class VirtualScreen {
public:
    // `server_options` are passed on to Xvfb, such as "-extension GLX" to take OpenGL away.
    VirtualScreen(unsigned width, unsigned height, const std::vector<std::string>& server_options = {});
    VirtualScreen(const VirtualScreen&)            = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    ~VirtualScreen();

    // The display's name (":N"), and the environment entry that points a program at it.
    const std::string& display() const { return display_; }
    std::string environment() const { return "DISPLAY=" + display_; }

    // Everything on the screen now, as the root window shows it.
    sf::Image grab() const { return grab_screen(display_); }

private:
    std::string display_;
    std::unique_ptr<ChildProcess> server_;
};
