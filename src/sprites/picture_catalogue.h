#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <array>
#include <optional>

#include "common/bob_pictures.h"
#include "common/load_failure.h"

constexpr int picture_count = 30;  // pictures in the catalogue

// The thirty pictures of the show, each a texture and one sprite bound to it, reachable by name: texture_MEMBER and
// sprite_MEMBER for each row of sprites/picture_catalogue.def. Members stand in load order, so they are released in
// reverse order of creation.
struct PictureCatalogue {
#define PICTURE(member, ...)      \
    sf::Texture texture_##member; \
    sf::Sprite sprite_##member{texture_##member};
#include "sprites/picture_catalogue.def"
#undef PICTURE

    std::array<bool, picture_count> opaque{};  // by catalogue row: every pixel of the picture is fully opaque
};

// A picture as the drawing sees it: the catalogue's texture behind a sprite, and whether that texture is opaque
// through and through.
struct PictureSource {
    sf::Texture* texture;  // null for a sprite that is not one of the catalogue's
    bool opaque;
};

// The source of one of the catalogue's sprites.
PictureSource picture_source(PictureCatalogue& pictures, const sf::Sprite& sprite);

// The source of the picture in catalogue row `row`, 0 to picture_count - 1.
PictureSource picture_source(PictureCatalogue& pictures, int row);

// The name of the picture behind one of the catalogue's sprites, as its file is called ("qbx_3" for sprite_qbx_3,
// "C64" for sprite_c64), or null for a member that is not one of its sprites.
const char* picture_name(sf::Sprite PictureCatalogue::*sprite);

// The sprites of the bob pictures, by picture selector.
BobSprites bob_sprites(PictureCatalogue& pictures);

// Loads the thirty pictures, notes which are opaque and sets up their sprites. The files are read and decoded on
// `decoding_threads` threads, the calling one among them, a few pictures ahead of the one being made into a
// texture; the textures are made on the calling thread, which must own the GL context, in catalogue order. The
// first picture in that order that fails stops it: it returns that picture's line and pause, and SFML has said why
// on its error stream, as its own loading of that file says it; no texture after it is made. Pictures after it may
// have been opened and decoded by then; that work is finished or dropped, and every thread it started has ended,
// before it returns.
std::optional<LoadFailure> load_picture_catalogue(PictureCatalogue& pictures, unsigned decoding_threads);

// The same, on as many threads as the machine has cores, up to four.
std::optional<LoadFailure> load_picture_catalogue(PictureCatalogue& pictures);

// Turns on smooth filtering for every picture, as drawing the show at another size than its own asks: each picture
// is then scaled, and one filtered by its nearest texel would show its texels as blocks.
void smooth_all_pictures(PictureCatalogue& pictures);
