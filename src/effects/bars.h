#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

// Eight thin translucent white bars sliding across the full height of the screen with the spin angle:
// four from the left edge, four from the right.
void draw_sweep_bars(sf::RenderTarget& target, int spin_angle);

// Three long translucent pale-blue bars crossing at the screen centre, each turned further than the last
// on the one rectangle: to -a, -a - a/2 and a - a/2 degrees for spin angle a.
void draw_cross_bars(sf::RenderTarget& target, int spin_angle);

// Block D: the sweep bars, then the cross bars, each inside its own window.
void draw_bars(sf::RenderTarget& target, int spin_angle, float show_time);
