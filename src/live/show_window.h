#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <functional>
#include <memory>
#include <optional>

// Makes a program's window for the show and says whether it opened: null when it did not, or opened in no state
// to be drawn into.
using ShowWindowOpener = std::function<std::unique_ptr<sf::RenderWindow>()>;

// Starts a program that shows the show in a window, the show itself and the rehearsal player alike. It asks the display
// first, since SFML ends the process with an abort when it cannot open one, and says "NO DISPLAY: why" when there is
// none to appear on; it sets up the heap, asks for the renderer's threads and keeps the sound libraries' own messages
// off the error stream (keep_sound_libraries_quiet); then `open` makes the window, "WINDOW NOT OPENED" when it did not
// open. The open window shows an empty frame while loading goes on. Each line goes to standard output. Nothing when
// `window` is open; otherwise the exit status to end with.
std::optional<int> start_show_window(std::unique_ptr<sf::RenderWindow>& window, const ShowWindowOpener& open);
