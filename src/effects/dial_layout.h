#pragma once

// Where the copies of the dial picture stand, for one call of the dial. No SFML: the drawing sets these
// figures on the sprite as they come.
//
// The precision of each step is part of the picture: the centre is int, the scale float, the half-way copy
// takes its sine and cosine from a double radian, the ring from a float radian widened to double, and
// every offset becomes whole pixels by truncation toward zero.

#include <array>
#include <cmath>

#include "common/screen.h"
#include "common/time_window.h"

// The dial's four settings, for the 1920 x 1080 screen. The centre is (width / 2, height / 2) and the
// picture is drawn at width * 0.15 / 800 of its size: 0.36, so the 800 x 554 picture becomes 288 x 199
// and, turned to any angle, reaches at most 175.2 px from its centre. The ring is an ellipse of the
// screen's own proportions (a third of each side), which keeps every copy wholly on screen: the ring's
// copies stand between x = 320 and 1600 and between y = 180 and 900.
constexpr int dial_width    = show_width;   // px
constexpr int dial_height   = show_height;  // px
constexpr int dial_radius_x = 640;          // px, the ring's horizontal radius
constexpr int dial_radius_y = 360;          // px, the ring's vertical radius

constexpr float dial_pi       = 3.1415927f;  // the float nearest to pi, as every call passes it
constexpr float dial_origin_x = 400;         // px, the centre of the 800 x 554 dial picture
constexpr float dial_origin_y = 277;

struct DialSettings {
    int width;
    int height;
    int radius_x;
    int radius_y;
};

// One timed call of the dial: its window, how many copies its ring has, and the light its copies are drawn
// with when the show flashes less (1 as made).
struct DialCall {
    TimeWindow window;
    int count;
    float softened_light;
};

// The four calls, in drawing order; the ring steps are 360, 180, 60 and 90 degrees.
//
// With fewer flashes the first three calls draw their copies at half their light for the whole of their windows.
// Their bright pictures sweep over the black screen a degree of the ring a frame, turning as they go, and fields
// half as wide and high as the 10-degree ones count 8 to 10 flashes a second in them; at half their light, fewer
// than two. The fourth call stays under as made.
constexpr std::array<DialCall, 4> dial_calls{{
    {{4.0, 5.6}, 1, 0.5f},
    {{6.0, 7.6}, 2, 0.5f},
    {{7.9, 9.4}, 6, 0.5f},  // the float nearest 9.4 lies below 9.4, so its frame still draws this call
    {{15.7, 16.8}, 4, 1.0f},
}};

struct DialPoint {
    int x;  // px
    int y;  // px
};

// A copy on the ring, with the sine and cosine that placed it.
struct DialRingCopy {
    int x;         // px
    int y;         // px
    float sine;    // of the copy's angle, x follows it
    float cosine;  // y follows it
};

// The centre of the dial; int divisions.
constexpr DialPoint dial_centre(const DialSettings& settings) {
    return {settings.width / 2, settings.height / 2};
}

// The scale of every copy, in float, left to right.
constexpr float dial_scale(int width) {
    return static_cast<float>(width) * 15 / 100 / 800;
}

// The copy half-way out along the angle: the centre plus half the ellipse radius in its direction.
inline DialPoint dial_half_way(const DialSettings& settings, int angle, float pi) {
    const DialPoint centre = dial_centre(settings);
    const double radian    = static_cast<double>(pi) * static_cast<double>(angle) / 180.0;
    const float reach_x    = static_cast<float>(std::sin(radian)) * static_cast<float>(settings.radius_x);
    const float reach_y    = static_cast<float>(std::cos(radian)) * static_cast<float>(settings.radius_y);
    return {centre.x - static_cast<int>(-0.5 * static_cast<double>(reach_x)),
            centre.y - static_cast<int>(-0.5 * static_cast<double>(reach_y))};
}

// The degrees between ring copies: 360 / count as an int division, then float. Only for count > 0.
constexpr float dial_ring_step(int count) {
    return static_cast<float>(360 / count);
}

// The ring copy at angle `degrees`, the running float angle of the ring.
inline DialRingCopy dial_ring_copy(const DialSettings& settings, float degrees, float pi) {
    const DialPoint centre = dial_centre(settings);
    const float radian     = (degrees * pi) / 180;
    const float sine       = static_cast<float>(std::sin(static_cast<double>(radian)));
    const float cosine     = static_cast<float>(std::cos(static_cast<double>(radian)));
    return {centre.x + static_cast<int>(static_cast<float>(settings.radius_x) * sine),
            centre.y + static_cast<int>(static_cast<float>(settings.radius_y) * cosine), sine, cosine};
}

// Hands each of the `count` ring copies to `visit`, in order of increasing angle: the running angle starts
// at `angle` and grows by one step, in float, before each copy, so the last lands at angle + 360.
// A count of 0 or less has no ring.
template <typename Visit>
void for_each_ring_copy(const DialSettings& settings, int angle, int count, float pi, Visit&& visit) {
    if (count <= 0) {
        return;
    }
    const float step = dial_ring_step(count);
    float degrees    = static_cast<float>(angle);
    for (int i = 0; i < count; ++i) {
        degrees = degrees + step;
        visit(dial_ring_copy(settings, degrees, pi));
    }
}
