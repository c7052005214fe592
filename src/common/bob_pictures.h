#pragma once

// The pictures a bob can show: a face's picture selector (1 up) names one of them; selector 0, and any beyond
// the table, draws the plain circle. The rows are in common/bob_pictures.def.

#include <array>

namespace sf {
class Sprite;
}

struct BobPicture {
    const char* name;          // the picture's catalogue name; null for the circle
    float origin_x, origin_y;  // pixels, the point of the picture its sprite is placed by
    float bob_factor;          // times the bob scale, on a bob
    float single_bob_factor;   // times the bob scale, on a single bob; 0 draws the circle there instead
    bool whole_pixels;         // a bob (not a single bob) puts the picture on whole pixels
};

// By selector; row 0 stands for the circle.
constexpr BobPicture bob_pictures[] = {
    {nullptr, 0, 0, 0, 0, false},
#define BOB_PICTURE(name, origin_x, origin_y, bob_factor, single_bob_factor, whole_pixels) \
    {#name, origin_x, origin_y, bob_factor, single_bob_factor, whole_pixels},
#include "common/bob_pictures.def"
#undef BOB_PICTURE
};

constexpr int bob_picture_count = sizeof bob_pictures / sizeof bob_pictures[0] - 1;  // selectors 1 to this

// The bob pictures' sprites by selector, handed to the face drawing by whoever holds the pictures; entry 0 is
// null. Only their position, scale and colour are changed by the drawing.
using BobSprites = std::array<sf::Sprite*, bob_picture_count + 1>;
