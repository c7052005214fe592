#include "effects/dial_layout.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <vector>

#include "common/sfml_compat.h"

namespace {

constexpr DialSettings show_settings{dial_width, dial_height, dial_radius_x, dial_radius_y};

std::vector<DialRingCopy> ring_of(int angle, int count) {
    std::vector<DialRingCopy> copies;
    for_each_ring_copy(show_settings, angle, count, dial_pi, [&](const DialRingCopy& copy) { copies.push_back(copy); });
    return copies;
}

TEST(DialLayout, ShowSettingsCentreTheDialOnTheScreenAtScale036) {
    EXPECT_EQ(dial_centre(show_settings).x, 960);
    EXPECT_EQ(dial_centre(show_settings).y, 540);
    EXPECT_EQ(dial_scale(dial_width), 0.36f);
}

TEST(DialLayout, CentreTruncatesAndScaleIsWidthTimes015Over800) {
    struct Case {
        DialSettings settings;
        int x, y;
        float scale;
    };
    const Case cases[] = {
        {{1921, 1081, 0, 0}, 960, 540, 0.36018750071525574f},
        {{800, 600, 0, 0}, 400, 300, 0.15f},
        {{0, 0, 0, 0}, 0, 0, 0.0f},  // all settings zero: every copy at (0, 0) with no extent
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dial_centre(c.settings).x, c.x) << "width " << c.settings.width;
        EXPECT_EQ(dial_centre(c.settings).y, c.y) << "height " << c.settings.height;
        EXPECT_EQ(dial_scale(c.settings.width), c.scale) << "width " << c.settings.width;
    }
}

// Half the ellipse radius out along the angle, truncated toward zero: at 1 and 359 degrees a floor would
// give 966 and 720.
TEST(DialLayout, HalfWayCopyStandsHalfTheRadiusOutAlongTheAngle) {
    struct Case {
        int angle;
        int x, y;
    };
    const Case cases[] = {
        {0, 960, 720},   {1, 965, 719},   {7, 998, 718},   {45, 1186, 667},
        {90, 1280, 540}, {180, 960, 360}, {270, 640, 540}, {359, 955, 719},
    };
    for (const Case& c : cases) {
        const DialPoint p = dial_half_way(show_settings, c.angle, dial_pi);
        EXPECT_EQ(p.x, c.x) << "angle " << c.angle;
        EXPECT_EQ(p.y, c.y) << "angle " << c.angle;
    }
}

struct RingCase {
    int angle;
    int count;
    std::vector<DialPoint> copies;  // in drawing order
};

const RingCase ring_cases[] = {
    // One copy, at the angle plus 360: the half-way copy's direction at twice its reach.
    {0, 1, {{960, 900}}},
    {1, 1, {{971, 899}}},
    {7, 1, {{1037, 897}}},
    {90, 1, {{1600, 540}}},
    {359, 1, {{949, 899}}},
    // Six copies 60 degrees apart, from angle + 60 to angle + 360; the float radians leave the ring
    // a pixel off its mirror image here and there (361 against 360, 719 against 720).
    {0, 6, {{1514, 719}, {1514, 360}, {960, 180}, {406, 361}, {406, 720}, {960, 900}}},
    {7, 6, {{1549, 680}, {1471, 324}, {883, 183}, {371, 400}, {449, 756}, {1037, 897}}},
    {359, 6, {{1508, 725}, {1519, 366}, {971, 181}, {412, 355}, {401, 714}, {949, 899}}},
    // No ring at all.
    {7, 0, {}},
    {7, -1, {}},
};

TEST(DialLayout, RingCopiesGoRoundTheEllipseFromAnglePlusOneStep) {
    for (const RingCase& c : ring_cases) {
        const std::vector<DialRingCopy> copies = ring_of(c.angle, c.count);
        ASSERT_EQ(copies.size(), c.copies.size()) << "angle " << c.angle << ", count " << c.count;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i].x, c.copies[i].x) << "copy " << i + 1 << ", angle " << c.angle << ", count " << c.count;
            EXPECT_EQ(copies[i].y, c.copies[i].y) << "copy " << i + 1 << ", angle " << c.angle << ", count " << c.count;
        }
    }
}

// The last copy lands at angle + 360 exactly, so it carries the sine and cosine of that float angle.
TEST(DialLayout, LastRingCopyIsAtTheAnglePlus360) {
    struct Case {
        int angle;
        int count;
    };
    const Case cases[] = {{7, 1}, {7, 2}, {7, 6}, {7, 4}, {250, 6}, {359, 4}};
    for (const Case& c : cases) {
        const DialRingCopy last     = ring_of(c.angle, c.count).back();
        const DialRingCopy expected = dial_ring_copy(show_settings, static_cast<float>(c.angle + 360), dial_pi);
        EXPECT_EQ(last.sine, expected.sine) << "angle " << c.angle << ", count " << c.count;
        EXPECT_EQ(last.cosine, expected.cosine) << "angle " << c.angle << ", count " << c.count;
        EXPECT_EQ(last.x, expected.x) << "angle " << c.angle << ", count " << c.count;
        EXPECT_EQ(last.y, expected.y) << "angle " << c.angle << ", count " << c.count;
    }
    EXPECT_EQ(ring_of(7, 6).back().sine, 0.12186930328607559f);
    EXPECT_EQ(ring_of(7, 6).back().cosine, 0.9925461411476135f);
}

TEST(DialLayout, RingStepIsAnIntDivisionOf360) {
    struct Case {
        int count;
        float step;
    };
    const Case cases[] = {{1, 360}, {2, 180}, {4, 90}, {6, 60}, {7, 51}, {400, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(dial_ring_step(c.count), c.step) << "count " << c.count;
    }
}

// The ring's sine comes from a float radian, the half-way copy's from a double one. At one degree they
// differ in the last digits: sin of the float radian of 1 degree is 0.017452405..., of the double
// radian 0.017452407...
TEST(DialLayout, RingSineComesFromAFloatRadian) {
    const DialRingCopy copy = dial_ring_copy(show_settings, 1.0f, dial_pi);
    EXPECT_EQ(copy.sine, 0.017452405765652657f);
    EXPECT_NE(copy.sine, 0.017452407628297806f);
    EXPECT_EQ(copy.cosine, 0.9998477101325989f);
}

// With the show's settings, every copy of every call lies wholly on the 1920 x 1080 screen, at every
// angle, however the picture is turned.
TEST(DialLayout, EveryCopyStaysOnScreenAtEveryAngle) {
    const float scale = dial_scale(dial_width);
    const sf::FloatRect picture({0, 0}, {800, 554});
    const sf::FloatRect screen({0, 0}, {1920, 1080});
    for (const DialCall& call : dial_calls) {
        for (int angle = 0; angle < 360; ++angle) {
            std::vector<DialPoint> places{dial_centre(show_settings), dial_half_way(show_settings, angle, dial_pi)};
            for (const DialRingCopy& copy : ring_of(angle, call.count)) {
                places.push_back({copy.x, copy.y});
            }
            for (const DialPoint& p : places) {
                sf::Transformable copy;
                copy.setOrigin({dial_origin_x, dial_origin_y});
                copy.setPosition({static_cast<float>(p.x), static_cast<float>(p.y)});
                copy.setScale({scale, scale});
                set_rotation_degrees(copy, static_cast<float>(angle));
                const sf::FloatRect box         = copy.getTransform().transformRect(picture);
                const sf::Vector2f first        = rect_position(box);
                const sf::Vector2f last         = first + rect_size(box);
                const sf::Vector2f screen_first = rect_position(screen);
                const sf::Vector2f screen_size  = rect_size(screen);
                ASSERT_TRUE(first.x >= screen_first.x && first.y >= screen_first.y && last.x <= screen_size.x &&
                            last.y <= screen_size.y)
                    << "count " << call.count << ", angle " << angle << ": copy at (" << p.x << ", " << p.y
                    << ") spans x " << first.x << " to " << last.x << ", y " << first.y << " to " << last.y;
            }
        }
    }
}

}  // namespace
