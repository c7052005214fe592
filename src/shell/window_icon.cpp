#include "shell/window_icon.h"

#include <SFML/Graphics/Image.hpp>
#include <cstddef>

#include "common/sfml_compat.h"

// The 48-pixel PNG of the package's icon, generated at build time.
extern const unsigned char window_icon_png[];
extern const std::size_t window_icon_png_size;

void set_window_icon(sf::Window& window) {
    sf::Image icon;
    if (icon.loadFromMemory(window_icon_png, window_icon_png_size)) {
        set_window_icon_pixels(window, icon.getSize(), icon.getPixelsPtr());
    }
}
