/*
 * Probes how the current renderer rounds two operations and turns the result into a tolerance: a
 * smooth texture sampled exactly between two rows, and a red square drawn at partial alpha over
 * black. Each probe draws into one small render texture, reads it back and compares pixels with
 * the integer formula the shortcuts assume. renderer_rounding_slack returns 0 only when both
 * probes agree and 1 otherwise. Tests hold largest_difference against that slack.
 */
#include "renderer_rounding.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/sfml_compat.h"

namespace {

// Pairs of levels whose sums are odd, so that the mean of the two lies on a half.
const int row_pairs[][2] = {{0, 255}, {1, 2}, {100, 201}, {254, 3}, {17, 90}};
// Levels and alphas whose products lie near a half of a level after the renderer's division.
const int blend_pairs[][2] = {{152, 169}, {169, 152}, {255, 128}, {200, 60}, {127, 255}, {1, 254}};

bool averages_rows_as_assumed(sf::RenderTexture& target) {
    constexpr unsigned count = sizeof row_pairs / sizeof row_pairs[0];
    std::uint8_t pixels[count * 2 * 4];
    // Lays out a count-by-2 image, opaque gray: row 0 holds each pair's first level and row 1 its
    // second, one column per pair.
    for (unsigned i = 0; i < count; ++i) {
        for (unsigned row = 0; row < 2; ++row) {
            std::uint8_t* pixel = pixels + (row * count + i) * 4;
            pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(row_pairs[i][row]);
            pixel[3]                       = 255;
        }
    }
    sf::Image image;
    resize(image, {count, 2}, pixels);
    sf::Texture texture;
    if (!texture.loadFromImage(image)) {
        return false;
    }
    texture.setSmooth(true);
    sf::Sprite sprite(texture);
    sprite.setPosition({0, -0.5f});  // each pixel of the target's top row lies half-way between the two rows
    target.clear(sf::Color::Black);
    target.draw(sprite);
    target.display();
    const sf::Image seen = target.getTexture().copyToImage();
    for (unsigned i = 0; i < count; ++i) {
        // The mean rounds halves up: the pair {1, 2} expects (1 + 2 + 1) / 2 = 2, and {0, 255}
        // expects 128.
        if (pixel_at(seen, i, 0).r != (row_pairs[i][0] + row_pairs[i][1] + 1) / 2) {
            return false;
        }
    }
    return true;
}

bool blends_as_assumed(sf::RenderTexture& target) {
    target.clear(sf::Color::Black);
    sf::RectangleShape square({1, 1});
    unsigned x = 0;
    for (const auto& pair : blend_pairs) {
        square.setPosition({static_cast<float>(x++), 0});
        square.setFillColor(sf::Color(static_cast<std::uint8_t>(pair[0]), 0, 0, static_cast<std::uint8_t>(pair[1])));
        target.draw(square);
    }
    target.display();
    const sf::Image seen = target.getTexture().copyToImage();
    x                    = 0;
    for (const auto& pair : blend_pairs) {
        const int v = pair[0] * pair[1];
        // For {255, 128}: v = 32640, v / 256 = 127, and (32640 + 127 + 128) / 256 = 32895 / 256,
        // which truncates to 128.
        if (pixel_at(seen, x++, 0).r != (v + v / 256 + 128) / 256) {
            return false;
        }
    }
    return true;
}

}  // namespace

int largest_difference(const sf::Image& a, const sf::Image& b) {
    // The byte count comes from a's size alone, four RGBA bytes per pixel, so b must be at least
    // as large.
    const std::size_t bytes = std::size_t{a.getSize().x} * a.getSize().y * 4;
    int largest             = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        largest = std::max(largest, std::abs(a.getPixelsPtr()[i] - b.getPixelsPtr()[i]));
    }
    return largest;
}

int renderer_rounding_slack() {
    sf::RenderTexture target;
    // A target that cannot be made gives a slack of 0, the strict comparison.
    if (!resize(target, {16, 4})) {
        return 0;
    }
    return averages_rows_as_assumed(target) && blends_as_assumed(target) ? 0 : 1;
}
