#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "common/flashing.h"

// One call of the sine-cosine dial: n + 2 copies of the dial picture, all at the same scale and turned to
// `angle` degrees: one at the centre, one half-way out along the angle, then `count` copies on an ellipse
// of radii (radius_x, radius_y) around the centre, at angle + 360 / count, ... , angle + 360.
//
// For every ring copy it also writes four labels into `label_text` (its position, then the sine and
// cosine that placed it), each overwriting the one before; the show never draws them, so after a call
// the text holds the last copy's cosine line.
void draw_sine_dial(sf::RenderTarget& target, sf::Sprite& sprite, const sf::Texture& texture, sf::Text& label_text,
                    int width, int height, int angle, int radius_x, int radius_y, int count, float pi);

// Block E: the four timed calls of the dial, each inside its own window; with `Flashing::reduced` a call's copies
// are drawn at its softened light, and the sprite's colour is put back after.
void draw_dial_calls(sf::RenderTarget& target, sf::Sprite& sprite_spectrum, sf::Texture& texture_spectrum,
                     sf::Text& dial_text, int spin_angle, float show_time, Flashing flashing = Flashing::full);
