#pragma once

#include <SFML/Window/Window.hpp>

// Gives `window` the show's icon, the badger of its desktop entry, for task bars and window switchers. The
// picture is built into the program (cmake/window_icon.cmake), so nothing is read for it.
void set_window_icon(sf::Window& window);
