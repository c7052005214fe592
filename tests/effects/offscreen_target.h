#pragma once

// A 1920 x 1080 offscreen target for drawing one effect and reading back what it left.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdint>
#include <memory>

#include "common/sfml_compat.h"

class OffscreenTarget {
public:
    // Clears to `under`, runs `draw` on the target and returns the pixels.
    template <typename Draw>
    sf::Image render(sf::Color under, Draw&& draw) {
        target().clear(under);
        draw(static_cast<sf::RenderTarget&>(target()));
        target().display();
        return target().getTexture().copyToImage();
    }

private:
    static sf::RenderTexture& target() {
        static std::unique_ptr<sf::RenderTexture> texture = [] {
            auto made = std::make_unique<sf::RenderTexture>();
            if (!resize(*made, {1920, 1080})) {
                ADD_FAILURE() << "cannot create a 1920x1080 render texture";
            }
            return made;
        }();
        return *texture;
    }
};

// The pixels of two images agree exactly.
inline ::testing::AssertionResult same_pixels(const sf::Image& seen, const sf::Image& expected) {
    if (seen.getSize() != expected.getSize()) {
        return ::testing::AssertionFailure() << "the images differ in size";
    }
    for (unsigned y = 0; y < seen.getSize().y; ++y) {
        for (unsigned x = 0; x < seen.getSize().x; ++x) {
            if (pixel_at(seen, x, y) != pixel_at(expected, x, y)) {
                return ::testing::AssertionFailure() << "the images first differ at (" << x << ", " << y << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
