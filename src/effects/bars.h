#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

// Block D: the sweep bars, then the cross bars, each inside its own window.
void draw_bars(sf::RenderTarget& target, int spin_angle, float show_time);
