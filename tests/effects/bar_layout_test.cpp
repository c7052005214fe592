#include "effects/bar_layout.h"
#include "common/sfml_compat.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RectangleShape.hpp>
#include <array>

namespace {

struct SweepCase {
    int spin_angle;
    std::array<int, 8> x;  // left edges of bars 1 to 8
};

const SweepCase sweep_cases[] = {
    {359, {1795, 1077, 718, 1436, 843, 1202, 484, 125}},
    {1, {5, 3, 2, 4, 1917, 1918, 1916, 1915}},
    {0, {0, 0, 0, 0, 1920, 1920, 1920, 1920}},  // the right-hand four stand just past the edge
};

TEST(SweepBars, StandAtTheirRowsPlacesForTheAngle) {
    for (const SweepCase& c : sweep_cases) {
        for (std::size_t bar = 0; bar < sweep_bar_rows.size(); ++bar) {
            const SweepBarPlace place = sweep_bar_place(sweep_bar_rows[bar], c.spin_angle);
            EXPECT_EQ(place.x, c.x[bar]) << "bar " << bar + 1 << " at angle " << c.spin_angle;
            EXPECT_EQ(place.y, bar == 0 ? 10 : 0) << "bar " << bar + 1 << " at angle " << c.spin_angle;
        }
    }
}

TEST(SweepBars, OnlyTheFirstIsBrighter) {
    for (std::size_t bar = 0; bar < sweep_bar_rows.size(); ++bar) {
        EXPECT_EQ(sweep_bar_rows[bar].alpha, bar == 0 ? 66 : 46) << "bar " << bar + 1;
    }
}

struct CrossCase {
    int spin_angle;
    std::array<float, 3> drawn;       // degrees each bar is drawn at, turns added up
    std::array<float, 3> normalised;  // the same as the rectangle keeps them, in [0, 360)
};

const CrossCase cross_cases[] = {
    {7, {-7, -10, 4}, {353, 350, 4}},
    {1, {-1, -1, 1}, {359, 359, 1}},  // 1 / 2 truncates to 0
    {0, {0, 0, 0}, {0, 0, 0}},
    {359, {-359, -538, 180}, {1, 182, 180}},
};

// Each bar's turn is added to the one before; the sum, wrapped, is the rotation a rectangle is drawn at and keeps.
TEST(CrossBars, TurnsAddUpToTheirDrawnRotations) {
    for (const CrossCase& c : cross_cases) {
        const std::array<float, 3> turns     = cross_bar_turns(c.spin_angle);
        const std::array<float, 3> rotations = cross_bar_rotations(c.spin_angle);
        float drawn                          = 0;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            drawn += turns[i];
            EXPECT_EQ(drawn, c.drawn[i]) << "bar " << i + 1 << " at angle " << c.spin_angle;
            EXPECT_EQ(rotations[i], c.normalised[i]) << "bar " << i + 1 << " at angle " << c.spin_angle;
            sf::RectangleShape bar;
            set_rotation_degrees(bar, rotations[i]);
            EXPECT_FLOAT_EQ(rotation_degrees(bar), c.normalised[i]) << "bar " << i + 1 << " at angle " << c.spin_angle;
        }
    }
}

}  // namespace
