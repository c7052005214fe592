#pragma once

// What tests look for in a grabbed screen: the red title lines of the show's opening, and the black of the bars
// around a scaled show.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <optional>
#include <string>

// The two title lines of the show's opening, red in one band of rows: each stands alone at its moment.
struct TitleMoment {
    const char* line;
    double show_time;  // seconds
};
constexpr TitleMoment title_moments[] = {{"Vortan of QBX presents", 3.0}, {"Halcyon 2020 Vovev Demo", 5.0}};

constexpr int title_band_top    = 880;  // show rows that hold both title lines
constexpr int title_band_bottom = 1000;

// A box in the show's own pixels; empty (right below left) until something is added.
struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

// The box of the title's red pixels inside `area` of `image`, in the show's coordinates (through `scale` and
// the bars' `offset`).
Box red_box(const sf::Image& image, sf::IntRect area, double scale, sf::Vector2i offset);

// Whether every pixel of `area` is black.
bool all_black(const sf::Image& image, sf::IntRect area);

// Where the title line of `moment` stands in the show's own frame, drawn by the capture tool in the scratch
// folder `dir`; nothing when the frame could not be made or holds no title.
std::optional<Box> captured_title_box(const TitleMoment& moment, const std::string& dir);
