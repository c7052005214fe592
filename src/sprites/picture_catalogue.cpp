#include "sprites/picture_catalogue.h"

#include <SFML/Graphics/Image.hpp>
#include <cstring>

#include "common/screen.h"
#include "sprites/picture_drawing.h"
#include "sprites/picture_rows.h"

namespace {

enum class Setup { ordinary, background, spectrum };

struct PictureRow {
    const char* name;  // the picture's own name, as its file is called; its members are texture_ and sprite_ with the
                       // name in lower case
    const char* path;
    sf::Texture PictureCatalogue::*texture;
    sf::Sprite PictureCatalogue::*sprite;
    bool smooth;
    sf::Color colour;
    bool has_origin;
    sf::Vector2f origin;
    float scale;
    const char* failure_message;
    int pause_ms;
    Setup setup;
};

constexpr int long_pause_ms = 13234;  // the wait after most failed pictures
const sf::Color dim{11, 11, 11, 200};
const sf::Color soft{255, 255, 255, 200};
const sf::Color opaque{255, 255, 255, 255};
const sf::Vector2f middle{screen_centre_x, screen_centre_y};  // of a full-screen picture, which lands on the screen's
const sf::Vector2f glide_origin{360, 284};

using P = PictureCatalogue;

// The point a bob picture's sprite is placed by, from the bob table.
sf::Vector2f bob_origin(int selector) {
    return {bob_pictures[selector].origin_x, bob_pictures[selector].origin_y};
}

// The failure lines are the show's own, word for word as it has always written them, so several rows share one
// (the karate frames, the round bob pictures) and some name a neighbour (qbx_8 says qbx_7, vortan_cow says C64):
// whoever reads them knows a picture failed and roughly where, and filez/ tells which.
// clang-format off
const PictureRow catalogue_rows[] = {
    {"morse_code",      "filez/morse_code.png",    &P::texture_morse_code,    &P::sprite_morse_code,    true,  dim,    true,  middle,        1.0f, "morse_code NOT LOADED",          long_pause_ms, Setup::ordinary},
    {"dance_tree",      "filez/dance_tree.png",    &P::texture_dance_tree,    &P::sprite_dance_tree,    true,  dim,    true,  middle,        1.0f, "sprite_dance_tree NOT LOADED",   long_pause_ms, Setup::ordinary},
    {"gizmo",           "filez/gizmo.png",         &P::texture_gizmo,         &P::sprite_gizmo,         true,  soft,   true,  {247, 235},    0.3f, "texture_gizmo NOT LOADED",       long_pause_ms, Setup::ordinary},
    {"vortan_19",       "filez/vortan_19.png",     &P::texture_vortan_19,     &P::sprite_vortan_19,     true,  soft,   true,  {300, 467},    1.0f, "texture_vortan_19 NOT LOADED",   long_pause_ms, Setup::ordinary},
    {"vortan_20",       "filez/vortan_20.png",     &P::texture_vortan_20,     &P::sprite_vortan_20,     true,  soft,   true,  {300, 467},    1.0f, "texture_vortan_20 NOT LOADED",   long_pause_ms, Setup::ordinary},
    {"qbx_1",           "filez/qbx_1.png",         &P::texture_qbx_1,         &P::sprite_qbx_1,         true,  soft,   true,  glide_origin,  1.0f, "qbx_1 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"qbx_2",           "filez/qbx_2.png",         &P::texture_qbx_2,         &P::sprite_qbx_2,         true,  soft,   true,  glide_origin,  1.0f, "qbx_2 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"qbx_3",           "filez/qbx_3.png",         &P::texture_qbx_3,         &P::sprite_qbx_3,         true,  soft,   true,  glide_origin,  1.0f, "qbx_3 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"qbx_4",           "filez/qbx_4.png",         &P::texture_qbx_4,         &P::sprite_qbx_4,         true,  soft,   true,  glide_origin,  1.0f, "qbx_4 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"qbx_5",           "filez/qbx_5.png",         &P::texture_qbx_5,         &P::sprite_qbx_5,         true,  soft,   true,  glide_origin,  1.0f, "qbx_5 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"qbx_6",           "filez/qbx_6.png",         &P::texture_qbx_6,         &P::sprite_qbx_6,         true,  soft,   true,  glide_origin,  1.0f, "qbx_6 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"qbx_7",           "filez/qbx_7.png",         &P::texture_qbx_7,         &P::sprite_qbx_7,         true,  soft,   true,  glide_origin,  1.0f, "qbx_7 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"qbx_8",           "filez/qbx_8.png",         &P::texture_qbx_8,         &P::sprite_qbx_8,         true,  soft,   true,  glide_origin,  1.0f, "qbx_7 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"karate_01",       "filez/karate_01.png",     &P::texture_karate_01,     &P::sprite_karate_01,     false, soft,   false, {0, 0},        1.0f, "WKC NOT LOADED",                 long_pause_ms, Setup::ordinary},
    {"karate_02",       "filez/karate_02.png",     &P::texture_karate_02,     &P::sprite_karate_02,     false, soft,   false, {0, 0},        1.0f, "WKC NOT LOADED",                 long_pause_ms, Setup::ordinary},
    {"karate_03",       "filez/karate_03.png",     &P::texture_karate_03,     &P::sprite_karate_03,     false, soft,   false, {0, 0},        1.0f, "WKC NOT LOADED",                 long_pause_ms, Setup::ordinary},
    {"karate_04",       "filez/karate_04.png",     &P::texture_karate_04,     &P::sprite_karate_04,     false, soft,   false, {0, 0},        1.0f, "WKC NOT LOADED",                 long_pause_ms, Setup::ordinary},
    {"QBX_kurczak",     "filez/QBX_kurczak.png",   &P::texture_qbx_kurczak,   &P::sprite_qbx_kurczak,   true,  soft,   true,  glide_origin,  1.0f, "QBX_kurczak NOT LOADED",         long_pause_ms, Setup::ordinary},
    {"qbx_9",           "filez/qbx_9.png",         &P::texture_qbx_9,         &P::sprite_qbx_9,         true,  soft,   true,  glide_origin,  1.0f, "qbx_9 NOT LOADED",               long_pause_ms, Setup::ordinary},
    {"QBX_bramblet",    "filez/QBX_bramblet.png",  &P::texture_qbx_bramblet,  &P::sprite_qbx_bramblet,  true,  soft,   true,  glide_origin,  1.0f, "qbx_10 NOT LOADED",              long_pause_ms, Setup::ordinary},
    {"QBX_beatbitch",   "filez/QBX_beatbitch.png", &P::texture_qbx_beatbitch, &P::sprite_qbx_beatbitch, true,  soft,   true,  glide_origin,  1.0f, "qbx_11 NOT LOADED",              long_pause_ms, Setup::ordinary},
    {"qbx_PWML",        "filez/qbx_PWML.png",      &P::texture_qbx_pwml,      &P::sprite_qbx_pwml,      true,  soft,   true,  glide_origin,  1.0f, "texture_qbx_PWML NOT LOADED",    long_pause_ms, Setup::ordinary},
    {"vortan_cow",      "filez/vortan_cow.png",    &P::texture_vortan_cow,    &P::sprite_vortan_cow,    true,  opaque, true,  bob_origin(1), 2.0f, "C64 NOT LOADED",                 long_pause_ms, Setup::ordinary},
    {"Amiga500PLUS",    "filez/Amiga500PLUS.png",  &P::texture_amiga500plus,  &P::sprite_amiga500plus,  true,  soft,   true,  bob_origin(2), 0.2f, "Amiga500PLUS NOT LOADED",        long_pause_ms, Setup::ordinary},
    {"vortan",          "filez/vortan.png",        &P::texture_vortan,        &P::sprite_vortan,        true,  opaque, true,  bob_origin(3), 2.0f, "amiga_bob NOT LOADED",           long_pause_ms, Setup::ordinary},
    {"C64",             "filez/C64.png",           &P::texture_c64,           &P::sprite_c64,           true,  opaque, true,  bob_origin(4), 2.0f, "amiga_bob NOT LOADED",           long_pause_ms, Setup::ordinary},
    {"Atari_Falcon",    "filez/Atari_Falcon.png",  &P::texture_atari_falcon,  &P::sprite_atari_falcon,  true,  opaque, true,  bob_origin(5), 2.0f, "amiga_bob NOT LOADED",           long_pause_ms, Setup::ordinary},
    {"Amiga_ball",      "filez/Amiga_ball.png",    &P::texture_amiga_ball,    &P::sprite_amiga_ball,    true,  opaque, true,  bob_origin(6), 2.0f, "amiga_bob NOT LOADED",           long_pause_ms, Setup::ordinary},
    // The background's line reports the failure as such; the pause is left out for this row and the next. Its 5.5
    // is never drawn, since its cue sets the scale to 1 before each draw, but it is how start-up leaves the sprite
    // for anything that looks at the catalogue before the first frame.
    {"background1",     "filez/1920x2261.png",     &P::texture_background1,   &P::sprite_background1,   true,  opaque, true,  {960, 1130.5f},  5.5f, "BACKGROUND1 1920x2261 NOT LOADED", 0,           Setup::background},
    {"spectrum",        "filez/spectrum.png",      &P::texture_spectrum,      &P::sprite_spectrum,      true,  opaque, false, {0, 0},        1.0f, "KOT NOT LOADED",                 0,             Setup::spectrum},
};
// clang-format on
static_assert(sizeof catalogue_rows / sizeof catalogue_rows[0] == picture_count, "one row per picture");

// Whether every pixel's alpha is 255; stops at the first that is not.
bool fully_opaque(const sf::Image& image) {
    const sf::Uint8* pixels       = image.getPixelsPtr();
    const std::size_t pixel_count = std::size_t{image.getSize().x} * image.getSize().y;
    for (std::size_t i = 0; i < pixel_count; ++i) {
        if (pixels[4 * i + 3] != 255) {
            return false;
        }
    }
    return true;
}

void set_up_sprite(const PictureRow& row, sf::Texture& texture, bool bottom_up, sf::Sprite& sprite) {
    switch (row.setup) {
        case Setup::ordinary:
            sprite.setTexture(texture, false);
            if (bottom_up) {
                sprite.setTextureRect(upward_rect(texture.getSize()));
            }
            sprite.setColor(row.colour);
            if (row.has_origin) {
                sprite.setOrigin(row.origin.x, row.origin.y);
            }
            sprite.setScale(row.scale, row.scale);
            break;
        case Setup::background:
            // The origin is set before the texture is bound; the colour keeps its opaque white default. The texture
            // holds the picture as smooth drawing shows it half a row down (see half_row_lower), so the sprite's
            // origin moves up by that half row, onto whole pixels.
            sprite.setOrigin(row.origin.x, row.origin.y - 0.5f);
            sprite.setTexture(texture, false);
            sprite.setTextureRect(upward_rect(texture.getSize()));
            sprite.setPosition(screen_centre_x, screen_centre_y);
            sprite.setScale(row.scale, row.scale);
            break;
        case Setup::spectrum:
            // The dial binds the texture and sets everything else each time it draws.
            break;
    }
}

}  // namespace

std::optional<LoadFailure> load_picture_catalogue(PictureCatalogue& pictures) {
    for (std::size_t r = 0; r < picture_count; ++r) {
        const PictureRow& row = catalogue_rows[r];
        sf::Texture& texture  = pictures.*row.texture;
        // As the texture's own loading from a file does it, with the pixels kept in view a moment longer.
        sf::Image image;
        if (!image.loadFromFile(row.path)) {
            return LoadFailure{row.failure_message, row.pause_ms};
        }
        // A picture the size of the screen is kept bottom row first, as offscreen targets keep their pixels, so
        // that when it stands opaque on the whole screen it is copied there row for row. So is the background,
        // made once as it is always shown: half a row down.
        const bool screen_sized = image.getSize() == sf::Vector2u(show_width, show_height);
        const bool bottom_up    = row.setup == Setup::background || (row.setup == Setup::ordinary && screen_sized);
        // The pixels are rewritten where they lie, through the image's own pixel pointer, so that start-up needs
        // no second copy of the largest picture.
        auto* const pixels = const_cast<sf::Uint8*>(image.getPixelsPtr());
        if (row.setup == Setup::background) {
            half_row_lower(pixels, image.getSize().x, image.getSize().y);
        }
        if (bottom_up) {
            turn_rows_over(pixels, image.getSize().x, image.getSize().y);
        }
        if (!texture.loadFromImage(image, sf::IntRect())) {
            return LoadFailure{row.failure_message, row.pause_ms};
        }
        pictures.opaque[r] = fully_opaque(image);
        texture.setSmooth(row.smooth);
        set_up_sprite(row, texture, bottom_up, pictures.*row.sprite);
    }
    return std::nullopt;
}

void smooth_all_pictures(PictureCatalogue& pictures) {
    for (const PictureRow& row : catalogue_rows) {
        (pictures.*row.texture).setSmooth(true);
    }
}

PictureSource picture_source(PictureCatalogue& pictures, const sf::Sprite& sprite) {
    for (std::size_t r = 0; r < picture_count; ++r) {
        if (&(pictures.*catalogue_rows[r].sprite) == &sprite) {
            return PictureSource{&(pictures.*catalogue_rows[r].texture), pictures.opaque[r]};
        }
    }
    return PictureSource{nullptr, false};
}

const char* picture_name(sf::Sprite PictureCatalogue::*sprite) {
    for (const PictureRow& row : catalogue_rows) {
        if (row.sprite == sprite) {
            return row.name;
        }
    }
    return nullptr;
}

BobSprites bob_sprites(PictureCatalogue& pictures) {
    BobSprites sprites{};
    for (int selector = 1; selector <= bob_picture_count; ++selector) {
        for (const PictureRow& row : catalogue_rows) {
            if (std::strcmp(row.name, bob_pictures[selector].name) == 0) {
                sprites[selector] = &(pictures.*row.sprite);
            }
        }
    }
    return sprites;
}
