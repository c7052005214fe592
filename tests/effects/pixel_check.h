/*
 * Helpers for checking rendered pixels against expected colours. blend_over works out the opaque
 * colour that a translucent paint should leave over a known background. near_colour compares two
 * colours channel by channel within a tolerance, and describe formats a colour for failure
 * messages. area_has_colour walks a rectangle row by row with both of these and stops at the first
 * pixel out of tolerance. Alpha is never compared, only red, green and blue.
 */
#pragma once

// Checks of rendered pixels against the colours alpha blending should give.

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "common/sfml_compat.h"

// `paint` laid over `under` with ordinary alpha blending; the result is opaque.
inline sf::Color blend_over(sf::Color paint, sf::Color under) {
    // a runs from 0 to 1; for example, alpha 46 gives about 0.1804.
    const double a = paint.a / 255.0;
    const auto mix = [a](std::uint8_t top, std::uint8_t bottom) {
        // Each channel is a weighted mix of top and bottom, so it stays within 0 to 255; for
        // example, white at alpha 46 over black gives lround(255 × 0.1804) = 46.
        return static_cast<std::uint8_t>(std::lround(top * a + bottom * (1 - a)));
    };
    // The three-channel constructor gives alpha 255, which is why the result is opaque whatever
    // paint.a was.
    return sf::Color(mix(paint.r, under.r), mix(paint.g, under.g), mix(paint.b, under.b));
}

inline bool near_colour(sf::Color seen, sf::Color expected, int tolerance) {
    // The uint8 channels are promoted to int before subtracting, so the difference can go negative
    // and abs measures it; alpha is ignored.
    return std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
           std::abs(seen.b - expected.b) <= tolerance;
}

inline std::string describe(sf::Color c) {
    std::ostringstream text;
    text << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return text.str();
}

// Every pixel of `area` has the colour `expected`, within `tolerance` per channel.
inline ::testing::AssertionResult area_has_colour(const sf::Image& image, sf::IntRect area, sf::Color expected,
                                                  int tolerance = 1) {
    const sf::Vector2i first  = rect_position(area);
    const sf::Vector2i extent = rect_size(area);
    // An area with zero or negative width or height loops no times and counts as success.
    for (int y = first.y; y < first.y + extent.y; ++y) {
        for (int x = first.x; x < first.x + extent.x; ++x) {
            const sf::Color seen = pixel_at(image, static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (!near_colour(seen, expected, tolerance)) {
                // Only the first failing pixel in row order is reported, not how many fail.
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(seen)
                                                     << ", expected " << describe(expected);
            }
        }
    }
    return ::testing::AssertionSuccess();
}
