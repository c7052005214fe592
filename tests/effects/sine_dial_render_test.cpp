#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/sfml_compat.h"
#include "effects/dial_layout.h"
#include "effects/sine_dial.h"
#include "offscreen_target.h"
#include "pixel_check.h"

namespace {

const sf::Color black(0, 0, 0);
const sf::Color green(0, 255, 0);

// A dial picture of the show's size in one flat colour, so that every copy shows as a plain rectangle.
const sf::Texture& flat_dial_picture() {
    static const sf::Texture texture = [] {
        sf::Image image;
        resize(image, {800, 554}, green);
        sf::Texture made;
        if (!made.loadFromImage(image)) {
            ADD_FAILURE() << "cannot make the flat dial picture";
        }
        return made;
    }();
    return texture;
}

struct Point {
    int x, y;
};

struct DialCase {
    int angle;
    int count;
    std::vector<Point> copies;  // centre, half-way, then the ring
};

const DialCase dial_cases[] = {
    {0, 6, {{960, 540}, {960, 720}, {1514, 719}, {1514, 360}, {960, 180}, {406, 361}, {406, 720}, {960, 900}}},
    {7, 6, {{960, 540}, {998, 718}, {1549, 680}, {1471, 324}, {883, 183}, {371, 400}, {449, 756}, {1037, 897}}},
    {90, 1, {{960, 540}, {1280, 540}, {1600, 540}}},
    {7, 2, {{960, 540}, {998, 718}, {883, 183}, {1037, 897}}},
    {200, 4, {{960, 540}, {851, 371}, {359, 663}, {1178, 878}, {1561, 417}, {742, 202}}},
    {359, 0, {{960, 540}, {955, 719}}},
};

// Whether a pixel's centre lies inside the picture of size 800 x 554 drawn with its centre at `at`,
// scale 0.36 and turned by `degrees`, or within one and a half pixels of its border.
enum class Cover { outside, inside, edge };

Cover cover(const Point& at, double degrees, int x, int y) {
    const double r  = degrees * M_PI / 180;
    const double dx = x + 0.5 - at.x;
    const double dy = y + 0.5 - at.y;
    // Back into the picture's own pixels.
    const double u      = (dx * std::cos(r) + dy * std::sin(r)) / 0.36 + 400;
    const double v      = (-dx * std::sin(r) + dy * std::cos(r)) / 0.36 + 277;
    const double margin = 1.5 / 0.36;
    const double inner  = std::min(std::min(u, 800 - u), std::min(v, 554 - v));
    if (std::abs(inner) < margin) {
        return Cover::edge;
    }
    return inner > 0 ? Cover::inside : Cover::outside;
}

TEST(SineDialRender, DrawsTheCentreHalfWayAndRingCopiesTurnedToTheAngle) {
    OffscreenTarget offscreen;
    sf::Sprite sprite(flat_dial_picture());
    const sf::Font no_glyphs;  // the labels' words are checked, not their pixels
    sf::Text labels = make_text(no_glyphs);
    for (const DialCase& c : dial_cases) {
        const sf::Image frame = offscreen.render(black, [&](sf::RenderTarget& t) {
            draw_sine_dial(t, sprite, flat_dial_picture(), labels, dial_width, dial_height, c.angle, dial_radius_x,
                           dial_radius_y, c.count, dial_pi);
        });
        bool all_match        = true;
        for (int y = 0; y < 1080 && all_match; ++y) {
            for (int x = 0; x < 1920 && all_match; ++x) {
                bool inside = false;
                bool edge   = false;
                for (const Point& p : c.copies) {
                    const Cover seen_cover = cover(p, c.angle, x, y);
                    inside                 = inside || seen_cover == Cover::inside;
                    edge                   = edge || seen_cover == Cover::edge;
                }
                if (edge && !inside) {
                    continue;
                }
                const sf::Color seen = pixel_at(frame, x, y);
                all_match            = seen == (inside ? green : black);
                EXPECT_TRUE(all_match) << "angle " << c.angle << ", count " << c.count << ": pixel (" << x << ", " << y
                                       << ") is " << describe(seen) << ", expected "
                                       << describe(inside ? green : black);
            }
        }
    }
}

// The labels are written into the text, each over the one before, and never drawn: after a call the text
// holds the last ring copy's cosine line, in blue, 72 px below that copy.
TEST(SineDialRender, LeavesTheLastCosineLabelInTheTextWithoutDrawingIt) {
    struct Case {
        int angle;
        int count;
        const char* text;
        float x, y;
        sf::Color colour;
    };
    const Case cases[] = {
        {7, 6, "COS (y): 0.992546", 1037, 969, sf::Color::Blue},
        {200, 4, "COS (y): -0.939692", 742, 274, sf::Color::Blue},
        {0, 1, "COS (y): 1.000000", 960, 972, sf::Color::Blue},
        {7, 0, "Hello world", 5, 6, sf::Color::White},  // no ring, no labels: the text is left alone
    };
    OffscreenTarget offscreen;
    sf::Sprite sprite(flat_dial_picture());
    const sf::Font no_glyphs;  // the labels' words are checked, not their pixels
    for (const Case& c : cases) {
        sf::Text labels = make_text(no_glyphs);
        labels.setString("Hello world");
        labels.setPosition({5, 6});
        labels.setFillColor(sf::Color::White);
        offscreen.render(black, [&](sf::RenderTarget& t) {
            draw_sine_dial(t, sprite, flat_dial_picture(), labels, dial_width, dial_height, c.angle, dial_radius_x,
                           dial_radius_y, c.count, dial_pi);
        });
        EXPECT_EQ(labels.getString().toAnsiString(), c.text) << "angle " << c.angle << ", count " << c.count;
        EXPECT_EQ(labels.getPosition(), sf::Vector2f(c.x, c.y)) << "angle " << c.angle << ", count " << c.count;
        EXPECT_EQ(labels.getFillColor(), c.colour) << "angle " << c.angle << ", count " << c.count;
    }
}

// Block E: in each window the call with its own ring count, and nothing outside them.
TEST(SineDialRender, BlockDrawsTheCallWhoseWindowHoldsTheTime) {
    struct Case {
        const char* name;
        float show_time;
        int count;  // -1: no call
    };
    const Case cases[] = {
        {"4.0", 4.0f, 1},
        {"float nearest 5.6", 5.6f, 1},
        {"between calls 1 and 2", 5.8f, -1},
        {"7.0", 7.0f, 2},
        {"8.5", 8.5f, 6},
        {"float nearest 9.4", 9.4f, 6},
        {"next float up from 9.4", std::nextafter(9.4f, 10.0f), -1},
        {"12.0", 12.0f, -1},
        {"16.0", 16.0f, 4},
        {"17.0", 17.0f, -1},
    };
    OffscreenTarget offscreen;
    sf::Texture& picture = const_cast<sf::Texture&>(flat_dial_picture());
    sf::Sprite sprite(picture);
    const sf::Font no_glyphs;  // the labels' words are checked, not their pixels
    sf::Text labels = make_text(no_glyphs);
    const int angle = 33;
    for (const Case& c : cases) {
        const sf::Image expected = offscreen.render(black, [&](sf::RenderTarget& t) {
            if (c.count >= 0) {
                draw_sine_dial(t, sprite, picture, labels, dial_width, dial_height, angle, dial_radius_x, dial_radius_y,
                               c.count, dial_pi);
            }
        });
        const sf::Image seen     = offscreen.render(
                black, [&](sf::RenderTarget& t) { draw_dial_calls(t, sprite, picture, labels, angle, c.show_time); });
        EXPECT_TRUE(same_pixels(seen, expected)) << c.name;
    }
}

// With fewer flashes the first three calls draw their copies at half their light (green 128 of 255) and the fourth as
// made; the sprite keeps its own colour after each.
TEST(SineDialRender, FewerFlashesDrawsTheFirstThreeCallsAtHalfLight) {
    const struct {
        float show_time;
        int green_level;
    } cases[] = {{4.0f, 128}, {7.0f, 128}, {8.5f, 128}, {16.0f, 255}};
    OffscreenTarget offscreen;
    sf::Texture& picture = const_cast<sf::Texture&>(flat_dial_picture());
    sf::Sprite sprite(picture);
    const sf::Font no_glyphs;
    sf::Text labels = make_text(no_glyphs);
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.show_time) + " s");
        const sf::Image seen = offscreen.render(black, [&](sf::RenderTarget& t) {
            draw_dial_calls(t, sprite, picture, labels, 33, c.show_time, Flashing::reduced);
        });
        EXPECT_EQ(pixel_at(seen, 960, 540),
                  sf::Color(0, static_cast<std::uint8_t>(c.green_level), 0));  // the centre copy
        EXPECT_EQ(sprite.getColor(), sf::Color::White);
    }
}

}  // namespace
