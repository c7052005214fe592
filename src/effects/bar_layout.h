#pragma once

// Where the sweep bars stand and how far the cross bars turn, for one value of the spin angle.
// Plain integer arithmetic, no SFML: the bars move one step per frame with the angle, not with the clock.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/degrees.h"
#include "common/screen.h"
#include "common/time_window.h"

constexpr TimeWindow sweep_bars_window{10.0, 30.0};  // seconds; both bounds are whole, so float-exact
constexpr TimeWindow cross_bars_window{9.4, 10.0};   // seconds; 9.4 compares as the decimal, in double

constexpr float sweep_bar_width  = 10;           // px
constexpr float sweep_bar_height = show_height;  // px, the full screen height

// One row of the sweep bars: the bar stands at x = from_x + speed * angle, y fixed.
struct SweepBarRow {
    int from_x;          // px, the edge it starts from at angle 0
    int speed;           // px per degree of spin angle, so px per frame; negative moves left
    int y;               // px, top edge
    std::uint8_t alpha;  // of its white fill
};

// Four bars leave the left edge, four the right; the first is brighter and stands 10 px lower.
constexpr std::array<SweepBarRow, 8> sweep_bar_rows{{
    {0, 5, 10, 66},
    {0, 3, 0, 46},
    {0, 2, 0, 46},
    {0, 4, 0, 46},
    {show_width, -3, 0, 46},  // 3 * (640 - a)
    {show_width, -2, 0, 46},
    {show_width, -4, 0, 46},
    {show_width, -5, 0, 46},  // 5 * (384 - a)
}};

struct SweepBarPlace {
    int x;  // px, left edge
    int y;  // px, top edge
};

constexpr SweepBarPlace sweep_bar_place(const SweepBarRow& row, int spin_angle) {
    return {row.from_x + row.speed * spin_angle, row.y};
}

constexpr float cross_bar_length = 3840;             // px, twice the screen width, so it always reaches past the edges
constexpr float cross_bar_thick  = 20;               // px
constexpr float cross_bar_x      = screen_centre_x;  // px, where the bars cross
constexpr float cross_bar_y      = screen_centre_y;

// The three amounts the one cross-bar rectangle is turned by, in degrees, one before each draw. They add
// up on the rectangle: drawn at -a, then -a - a/2, then a - a/2 (a/2 truncates toward zero).
constexpr std::array<float, 3> cross_bar_turns(int spin_angle) {
    return {static_cast<float>(-spin_angle), static_cast<float>(-(spin_angle / 2)), static_cast<float>(2 * spin_angle)};
}

// The rotation each cross bar is drawn at, in [0, 360): each turn is added to the rotation of the bar before and
// the sum wrapped, as a drawable's rotate() keeps it.
inline std::array<float, 3> cross_bar_rotations(int spin_angle) {
    std::array<float, 3> rotations{};
    float rotation                   = 0;
    const std::array<float, 3> turns = cross_bar_turns(spin_angle);
    for (std::size_t i = 0; i < turns.size(); ++i) {
        rotation     = wrapped_degrees(rotation + turns[i]);
        rotations[i] = rotation;
    }
    return rotations;
}
