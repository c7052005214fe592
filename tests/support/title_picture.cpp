#include "title_picture.h"

#include <algorithm>

#include "child_process.h"

namespace {

bool is_title_red(sf::Color c) {
    return c.r > 180 && c.g < 80 && c.b < 80;
}

}  // namespace

Box red_box(const sf::Image& image, sf::IntRect area, double scale, sf::Vector2i offset) {
    Box box;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (is_title_red(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))) {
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
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) != sf::Color::Black) {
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
    const Box box = red_box(frame, {0, title_band_top, 1920, title_band_bottom - title_band_top}, 1, {0, 0});
    if (box.right <= box.left) {
        return std::nullopt;
    }
    return box;
}
