/*
 * Draws block D's two bar effects from the bar layout's figures. Each drawing function builds one
 * rectangle and reuses it for all its bars, setting place, colour and turn before each draw.
 * draw_bars chooses by show time which effects run.
 */
#include "effects/bars.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include "common/sfml_compat.h"
#include "effects/bar_layout.h"

namespace {

const sf::Color cross_bar_colour{215, 215, 255, 46};  // pale blue, translucent

}  // namespace

void draw_sweep_bars(sf::RenderTarget& target, int spin_angle) {
    sf::RectangleShape bar(sf::Vector2f(sweep_bar_width, sweep_bar_height));
    for (const SweepBarRow& row : sweep_bar_rows) {
        const SweepBarPlace place = sweep_bar_place(row, spin_angle);
        bar.setPosition({static_cast<float>(place.x), static_cast<float>(place.y)});
        bar.setFillColor(sf::Color(255, 255, 255, row.alpha));
        target.draw(bar, sf::RenderStates::Default);
    }
}

void draw_cross_bars(sf::RenderTarget& target, int spin_angle) {
    sf::RectangleShape bar(sf::Vector2f(cross_bar_length, cross_bar_thick));
    // The rotations come already summed and wrapped, so each is set rather than added: for spin
    // angle 10 the bars stand at 350, 345 and 5 degrees.
    for (const float rotation : cross_bar_rotations(spin_angle)) {
        bar.setPosition({cross_bar_x, cross_bar_y});
        bar.setOrigin({cross_bar_length / 2, cross_bar_thick / 2});
        bar.setFillColor(cross_bar_colour);
        set_rotation_degrees(bar, rotation);
        target.draw(bar, sf::RenderStates::Default);
    }
}

void draw_bars(sf::RenderTarget& target, int spin_angle, float show_time) {
    if (sweep_bars_window.contains(show_time)) {
        draw_sweep_bars(target, spin_angle);
    }
    if (cross_bars_window.contains(show_time)) {
        draw_cross_bars(target, spin_angle);
    }
}
