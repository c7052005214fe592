#include "effects/sine_dial.h"

void draw_dial_calls(sf::RenderTarget& /*target*/, sf::Sprite& /*sprite_spectrum*/, sf::Texture& /*texture_spectrum*/,
                     sf::Text& /*dial_text*/, int /*spin_angle*/, float /*show_time*/) {}
