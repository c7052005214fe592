#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <ostream>
#include <string>
#include <vector>

// What one draw of the caption text put on screen.
struct DrawnLine {
    std::string text;
    sf::Vector2f anchor;  // where the text's local (0, 0) landed
    unsigned character_size = 0;
    sf::Color colour;
};

inline bool operator==(const DrawnLine& a, const DrawnLine& b) {
    return a.text == b.text && a.anchor == b.anchor && a.character_size == b.character_size && a.colour == b.colour;
}

inline std::ostream& operator<<(std::ostream& out, const DrawnLine& line) {
    return out << '"' << line.text << "\" at (" << line.anchor.x << ", " << line.anchor.y << ") size "
               << line.character_size << " colour (" << int(line.colour.r) << ", " << int(line.colour.g) << ", "
               << int(line.colour.b) << ", " << int(line.colour.a) << ")";
}

// Stands in for the window: records every text drawn into it, in order, and whether the draw used the plain
// default render states.
struct RecordingTarget {
    std::vector<DrawnLine> lines;
    bool all_states_default = true;

    void draw(const sf::Drawable& drawable, const sf::RenderStates& states) {
        const auto& text = dynamic_cast<const sf::Text&>(drawable);
        lines.push_back({text.getString().toAnsiString(), text.getTransform().transformPoint({0, 0}),
                         text.getCharacterSize(), text.getFillColor()});
        all_states_default = all_states_default && states.blendMode == sf::BlendAlpha &&
                             states.transform == sf::Transform::Identity && states.texture == nullptr &&
                             states.shader == nullptr;
    }
};
