#include "show/screen_fit.h"

#include <SFML/Graphics/View.hpp>
#include <algorithm>

ShowViewport letterbox_viewport(unsigned window_width, unsigned window_height) {
    if (window_width == 0 || window_height == 0) {
        return {};
    }
    // Widths and heights are compared through their cross products, so a window of the show's own shape at any
    // size fills exactly, with no rounding left over as a hairline bar.
    const double wide = static_cast<double>(window_width) * show_height;
    const double tall = static_cast<double>(window_height) * show_width;
    ShowViewport fit;
    if (wide > tall) {  // wider than the show: bars left and right
        fit.width = static_cast<float>(tall / wide);
        fit.left  = (1.0f - fit.width) / 2.0f;
    } else if (tall > wide) {  // taller than the show: bars above and below
        fit.height = static_cast<float>(wide / tall);
        fit.top    = (1.0f - fit.height) / 2.0f;
    }
    return fit;
}

void fit_show_to(sf::RenderTarget& target) {
    const sf::Vector2u size = target.getSize();
    if (size.x == show_width && size.y == show_height) {
        return;
    }
    const ShowViewport fit = letterbox_viewport(size.x, size.y);
    sf::View view(sf::FloatRect({0, 0}, {show_width, show_height}));
    view.setViewport(sf::FloatRect({fit.left, fit.top}, {fit.width, fit.height}));
    target.setView(view);
}
