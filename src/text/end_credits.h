#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <functional>

// Block G: the later lines and the end credits, then the one-shot start of the radio call.
void draw_end_credits(sf::RenderTarget& target, sf::Text& caption_text, float show_time, bool& cq_played,
                      const std::function<void()>& play_cq);
