#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

// Block E: the four timed calls of the dial.
void draw_dial_calls(sf::RenderTarget& target, sf::Sprite& sprite_spectrum, sf::Texture& texture_spectrum,
                     sf::Text& dial_text, int spin_angle, float show_time);
