#include "effects/sine_dial.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/sfml_compat.h"
#include "effects/dial_layout.h"

namespace {

constexpr float label_line_height = 24;  // px between the label lines, the dial text's character size

// The four labels of one ring copy, written one over the other into the one text, which nothing draws. They
// are written all the same, since what a frame leaves in the show's shared objects is kept as it is: after a
// call the dial text holds the last copy's cosine line.
void write_dial_labels(sf::Text& label_text, const DialRingCopy& copy) {
    const float x = static_cast<float>(copy.x);
    const float y = static_cast<float>(copy.y);
    char line[64];
    label_text.setFillColor(sf::Color::White);
    label_text.setPosition({x, y});
    std::snprintf(line, sizeof line, "X: %d", copy.x);
    label_text.setString(line);
    label_text.setPosition({x, y + label_line_height});
    std::snprintf(line, sizeof line, "Y: %d", copy.y);
    label_text.setString(line);
    label_text.setPosition({x, y + 2 * label_line_height});
    label_text.setFillColor(sf::Color::Red);
    std::snprintf(line, sizeof line, "SIN (x): %f", static_cast<double>(copy.sine));
    label_text.setString(line);
    label_text.setPosition({x, y + 3 * label_line_height});
    label_text.setFillColor(sf::Color::Blue);
    std::snprintf(line, sizeof line, "COS (y): %f", static_cast<double>(copy.cosine));
    label_text.setString(line);
}

}  // namespace

void draw_sine_dial(sf::RenderTarget& target, sf::Sprite& sprite, const sf::Texture& texture, sf::Text& label_text,
                    int width, int height, int angle, int radius_x, int radius_y, int count, float pi) {
    const DialSettings settings{width, height, radius_x, radius_y};
    sprite.setOrigin({dial_origin_x, dial_origin_y});
    sprite.setTexture(texture, true);  // the whole picture: the sprite may have been bound to it before it loaded

    const DialPoint centre = dial_centre(settings);
    const float scale      = dial_scale(width);
    sprite.setPosition({static_cast<float>(centre.x), static_cast<float>(centre.y)});
    sprite.setScale({scale, scale});
    set_rotation_degrees(sprite, static_cast<float>(angle));
    target.draw(sprite, sf::RenderStates::Default);

    const DialPoint half_way = dial_half_way(settings, angle, pi);
    sprite.setPosition({static_cast<float>(half_way.x), static_cast<float>(half_way.y)});
    sprite.setScale({scale, scale});
    target.draw(sprite, sf::RenderStates::Default);

    for_each_ring_copy(settings, angle, count, pi, [&](const DialRingCopy& copy) {
        sprite.setPosition({static_cast<float>(copy.x), static_cast<float>(copy.y)});
        target.draw(sprite, sf::RenderStates::Default);
        write_dial_labels(label_text, copy);
    });
}

void draw_dial_calls(sf::RenderTarget& target, sf::Sprite& sprite_spectrum, sf::Texture& texture_spectrum,
                     sf::Text& dial_text, int spin_angle, float show_time, Flashing flashing) {
    for (const DialCall& call : dial_calls) {
        if (!call.window.contains(show_time)) {
            continue;
        }
        const bool softened = flashing == Flashing::reduced && call.softened_light < 1.0f;
        const sf::Color own = sprite_spectrum.getColor();
        if (softened) {
            const auto level = static_cast<std::uint8_t>(std::lround(call.softened_light * 255.0f));
            sprite_spectrum.setColor(sf::Color(level, level, level, own.a));
        }
        draw_sine_dial(target, sprite_spectrum, texture_spectrum, dial_text, dial_width, dial_height, spin_angle,
                       dial_radius_x, dial_radius_y, call.count, dial_pi);
        sprite_spectrum.setColor(own);
    }
}
