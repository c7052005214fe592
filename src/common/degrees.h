#pragma once

#include <cmath>

// A turn in degrees brought into [0, 360), as SFML 2 keeps the rotation of a drawable or a view.
inline float wrapped_degrees(float degrees) {
    const float wrapped = std::fmod(degrees, 360.f);
    return wrapped < 0 ? wrapped + 360.f : wrapped;
}
