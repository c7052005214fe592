#include "text/end_credits.h"

void draw_end_credits(sf::RenderTarget& /*target*/, sf::Text& /*caption_text*/, float /*show_time*/,
                      bool& /*cq_played*/, const std::function<void()>& /*play_cq*/) {}
