#include "shell/window_icon.h"

#include <SFML/Graphics/Image.hpp>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/sfml_compat.h"

// After SFML: Xlib's macros (None, Status) would rename what SFML's headers declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The 48-pixel PNG of the package's icon, generated at build time.
extern const unsigned char window_icon_png[];
extern const std::size_t window_icon_png_size;

namespace {

// _NET_WM_ICON, which task bars and window switchers read: the width, the height, then each pixel as one ARGB
// number, row by row. SFML 2 writes it with the icon; SFML 3 may give only the older icon pixmap (it does on a
// display with no window manager), so the show writes it itself, through a connection of its own.
void write_net_wm_icon(sf::WindowHandle window, sf::Vector2u size, const std::uint8_t* pixels) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    std::vector<unsigned long> numbers{size.x, size.y};  // Xlib passes 32-bit items as longs
    numbers.reserve(2 + std::size_t{size.x} * size.y);
    for (std::size_t i = 0; i < std::size_t{size.x} * size.y; ++i) {
        const std::uint8_t* rgba = pixels + 4 * i;
        numbers.push_back(static_cast<unsigned long>(rgba[3]) << 24 | static_cast<unsigned long>(rgba[0]) << 16 |
                          static_cast<unsigned long>(rgba[1]) << 8 | rgba[2]);
    }
    XChangeProperty(display, static_cast<Window>(window), XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(numbers.data()),
                    static_cast<int>(numbers.size()));
    XCloseDisplay(display);  // which sends the change first
}

}  // namespace

void set_window_icon(sf::Window& window) {
    sf::Image icon;
    if (icon.loadFromMemory(window_icon_png, window_icon_png_size)) {
        set_window_icon_pixels(window, icon.getSize(), icon.getPixelsPtr());
        write_net_wm_icon(native_handle(window), icon.getSize(), icon.getPixelsPtr());
    }
}
