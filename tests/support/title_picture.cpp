/*
 * Finds where the show's red title lines stand, in grabbed screens and in frames the capture tool
 * draws. red_box scans an area for strongly red pixels and grows a box around them in the show's
 * coordinates. all_black checks the bar areas. captured_title_box runs the capture tool for one
 * moment and applies red_box to the title band of the full 1920-wide frame, at scale 1 with no
 * offset.
 */
#include "title_picture.h"

#include <algorithm>

#include "child_process.h"
#include "common/sfml_compat.h"

namespace {

bool is_title_red(sf::Color c) {
    return c.r > 180 && c.g < 80 && c.b < 80;
}

}  // namespace

Box red_box(const sf::Image& image, sf::IntRect area, double scale, sf::Vector2i offset) {
    Box box;
    const sf::Vector2i first  = rect_position(area);
    const sf::Vector2i extent = rect_size(area);
    for (int y = first.y; y < first.y + extent.y; ++y) {
        for (int x = first.x; x < first.x + extent.x; ++x) {
            if (is_title_red(pixel_at(image, static_cast<unsigned>(x), static_cast<unsigned>(y)))) {
                // A pixel covers [x, x + 1) on screen, so the far edges use x + 1. With scale 2
                // and offset 0, pixel 10 gives left 5 and right 5.5.
                box.left   = std::min(box.left, (x - offset.x) / scale);
                box.right  = std::max(box.right, (x + 1 - offset.x) / scale);
                box.top    = std::min(box.top, (y - offset.y) / scale);
                box.bottom = std::max(box.bottom, (y + 1 - offset.y) / scale);
            }
        }
    }
    return box;
}

bool all_black(const sf::Image& image, sf::IntRect area) {
    const sf::Vector2i first  = rect_position(area);
    const sf::Vector2i extent = rect_size(area);
    for (int y = first.y; y < first.y + extent.y; ++y) {
        for (int x = first.x; x < first.x + extent.x; ++x) {
            if (pixel_at(image, static_cast<unsigned>(x), static_cast<unsigned>(y)) != sf::Color::Black) {
                return false;
            }
        }
    }
    return true;
}

std::optional<Box> captured_title_box(const TitleMoment& moment, const std::string& dir) {
    const std::string png = dir + "/expected.png";
    const ProgramResult capture =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", std::to_string(moment.show_time), "--out", png}, dir, 60);
    sf::Image frame;
    if (capture.exit_status != 0 || !frame.loadFromFile(png)) {
        return std::nullopt;
    }
    const Box box = red_box(frame, {{0, title_band_top}, {1920, title_band_bottom - title_band_top}}, 1, {0, 0});
    // When no red was found, the box keeps its starting values with right below left.
    if (box.right <= box.left) {
        return std::nullopt;
    }
    return box;
}
