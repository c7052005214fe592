#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <array>
#include <optional>

#include "common/bob_pictures.h"
#include "common/load_failure.h"

constexpr int picture_count = 30;  // pictures in the catalogue

// The thirty pictures of the show, each a texture and one sprite bound to it, reachable by name.
// Members stand in load order, so they are released in reverse order of creation.
struct PictureCatalogue {
    sf::Texture texture_morse_code;
    sf::Sprite sprite_morse_code;
    sf::Texture texture_dance_tree;
    sf::Sprite sprite_dance_tree;
    sf::Texture texture_gizmo;
    sf::Sprite sprite_gizmo;
    sf::Texture texture_vortan_19;
    sf::Sprite sprite_vortan_19;
    sf::Texture texture_vortan_20;
    sf::Sprite sprite_vortan_20;
    sf::Texture texture_qbx_1;
    sf::Sprite sprite_qbx_1;
    sf::Texture texture_qbx_2;
    sf::Sprite sprite_qbx_2;
    sf::Texture texture_qbx_3;
    sf::Sprite sprite_qbx_3;
    sf::Texture texture_qbx_4;
    sf::Sprite sprite_qbx_4;
    sf::Texture texture_qbx_5;
    sf::Sprite sprite_qbx_5;
    sf::Texture texture_qbx_6;
    sf::Sprite sprite_qbx_6;
    sf::Texture texture_qbx_7;
    sf::Sprite sprite_qbx_7;
    sf::Texture texture_qbx_8;
    sf::Sprite sprite_qbx_8;
    sf::Texture texture_karate_01;
    sf::Sprite sprite_karate_01;
    sf::Texture texture_karate_02;
    sf::Sprite sprite_karate_02;
    sf::Texture texture_karate_03;
    sf::Sprite sprite_karate_03;
    sf::Texture texture_karate_04;
    sf::Sprite sprite_karate_04;
    sf::Texture texture_qbx_kurczak;
    sf::Sprite sprite_qbx_kurczak;
    sf::Texture texture_qbx_9;
    sf::Sprite sprite_qbx_9;
    sf::Texture texture_qbx_bramblet;
    sf::Sprite sprite_qbx_bramblet;
    sf::Texture texture_qbx_beatbitch;
    sf::Sprite sprite_qbx_beatbitch;
    sf::Texture texture_qbx_pwml;
    sf::Sprite sprite_qbx_pwml;
    sf::Texture texture_vortan_cow;
    sf::Sprite sprite_vortan_cow;
    sf::Texture texture_amiga500plus;
    sf::Sprite sprite_amiga500plus;
    sf::Texture texture_vortan;
    sf::Sprite sprite_vortan;
    sf::Texture texture_c64;
    sf::Sprite sprite_c64;
    sf::Texture texture_atari_falcon;
    sf::Sprite sprite_atari_falcon;
    sf::Texture texture_amiga_ball;
    sf::Sprite sprite_amiga_ball;
    sf::Texture texture_background1;
    sf::Sprite sprite_background1;
    sf::Texture texture_spectrum;
    sf::Sprite sprite_spectrum;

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

// The name of the picture behind one of the catalogue's sprites, as its file is called ("qbx_3" for sprite_qbx_3,
// "C64" for sprite_c64), or null for a member that is not one of its sprites.
const char* picture_name(sf::Sprite PictureCatalogue::*sprite);

// The sprites of the bob pictures, by picture selector.
BobSprites bob_sprites(PictureCatalogue& pictures);

// Loads the thirty pictures in catalogue order, notes which are opaque and sets up their sprites. The first picture
// that fails stops it: the pictures after it are not opened, and it returns that picture's line and pause.
std::optional<LoadFailure> load_picture_catalogue(PictureCatalogue& pictures);

// Turns on smooth filtering for every picture, as drawing the show at another size than its own asks: each picture
// is then scaled, and one filtered by its nearest texel would show its texels as blocks.
void smooth_all_pictures(PictureCatalogue& pictures);
