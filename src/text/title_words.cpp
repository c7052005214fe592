#include "text/title_words.h"

void draw_title_and_beat_words(sf::RenderTarget& /*target*/, sf::Text& /*caption_text*/, float /*show_time*/) {}
