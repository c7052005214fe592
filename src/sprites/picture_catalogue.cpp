#include "sprites/picture_catalogue.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

#include "common/screen.h"
#include "common/sfml_compat.h"
#include "common/show_files.h"
#include "sprites/ordered_work.h"
#include "sprites/picture_decoding.h"
#include "sprites/picture_drawing.h"
#include "sprites/picture_rows.h"

namespace {

constexpr unsigned most_decoding_threads = 4;  // decoding threads at most, the calling one included
constexpr std::size_t pictures_waiting   = 4;  // pictures decoded or being decoded, not yet made into textures

enum class Setup { ordinary, background, spectrum };

struct PictureRow {
    const char* name;  // the picture's own name
    const char* path;
    sf::Texture PictureCatalogue::*texture;
    sf::Sprite PictureCatalogue::*sprite;
    bool smooth;
    sf::Color colour;
    std::optional<sf::Vector2f> origin;  // none: the sprite keeps its default origin
    float scale;
    const char* failure_message;
    int pause_ms;
    Setup setup;
};

// The names the table's rows are written in.
constexpr int long_pause = 13234;  // milliseconds, the wait after most failed pictures
const sf::Color dim{11, 11, 11, 200};
const sf::Color soft{255, 255, 255, 200};
const sf::Color opaque{255, 255, 255, 255};
const sf::Vector2f middle{screen_centre_x, screen_centre_y};  // of a full-screen picture, which lands on the screen's
const sf::Vector2f glide{360, 284};                           // of the gliding pictures
const std::optional<sf::Vector2f> corner;

sf::Vector2f at(float x, float y) {
    return {x, y};
}

// The point a bob picture's sprite is placed by, from the bob table.
sf::Vector2f bob_origin(int selector) {
    return at(bob_pictures[selector].origin_x, bob_pictures[selector].origin_y);
}

using P = PictureCatalogue;

// clang-format off
const PictureRow catalogue_rows[] = {
#define PICTURE(member, name, file, smooth, colour, origin, scale, line, pause, setup)                             \
    {#name, SHOW_FILE(#file ".png"), &P::texture_##member, &P::sprite_##member, smooth, colour, origin, scale, line, \
     pause, Setup::setup},
#include "sprites/picture_catalogue.def"
#undef PICTURE
};
// clang-format on
static_assert(sizeof catalogue_rows / sizeof catalogue_rows[0] == picture_count, "one row per picture");

// Whether every pixel's alpha is 255; stops at the first that is not.
bool fully_opaque(const DecodedPicture& picture) {
    const std::size_t pixel_count = std::size_t{picture.width} * picture.height;
    for (std::size_t i = 0; i < pixel_count; ++i) {
        if (picture.pixels[4 * i + 3] != 255) {
            return false;
        }
    }
    return true;
}

// A picture made ready for its texture: decoded, its rows laid out as the texture keeps them, its opacity noted.
struct PreparedPicture {
    DecodedPicture decoded;  // no pixels when the file could not be decoded
    bool bottom_up = false;
    bool opaque    = false;
};

// The pixel work of a decoded picture, on whichever thread decoded it.
PreparedPicture prepare(const PictureRow& row, DecodedPicture decoded) {
    PreparedPicture picture{std::move(decoded)};
    DecodedPicture& image = picture.decoded;
    if (!image.pixels) {
        return picture;
    }
    // A picture the size of the screen is kept bottom row first, as offscreen targets keep their pixels, so that
    // when it stands opaque on the whole screen it is copied there row for row. So is the background, made once
    // as it is always shown: half a row down. The pixels are rewritten where they lie, so that start-up needs no
    // second copy of the largest picture.
    const bool screen_sized = image.width == show_width && image.height == show_height;
    picture.bottom_up       = row.setup == Setup::background || (row.setup == Setup::ordinary && screen_sized);
    if (row.setup == Setup::background) {
        half_row_lower(image.pixels.get(), image.width, image.height);
    }
    if (picture.bottom_up) {
        turn_rows_over(image.pixels.get(), image.width, image.height);
    }
    picture.opaque = fully_opaque(image);
    return picture;
}

void set_up_sprite(const PictureRow& row, sf::Texture& texture, bool bottom_up, sf::Sprite& sprite) {
    switch (row.setup) {
        case Setup::ordinary:
            sprite.setTexture(texture, true);
            if (bottom_up) {
                sprite.setTextureRect(upward_rect(texture.getSize()));
            }
            sprite.setColor(row.colour);
            if (row.origin) {
                sprite.setOrigin({row.origin->x, row.origin->y});
            }
            sprite.setScale({row.scale, row.scale});
            break;
        case Setup::background:
            // The origin is set before the texture is bound; the colour keeps its opaque white default. The texture
            // holds the picture as smooth drawing shows it half a row down (see half_row_lower), so the sprite's
            // origin moves up by that half row, onto whole pixels.
            sprite.setOrigin({row.origin->x, row.origin->y - 0.5f});
            sprite.setTexture(texture, true);
            sprite.setTextureRect(upward_rect(texture.getSize()));
            sprite.setPosition({screen_centre_x, screen_centre_y});
            sprite.setScale({row.scale, row.scale});
            break;
        case Setup::spectrum:
            // The dial binds the texture and sets everything else each time it draws.
            break;
    }
}

}  // namespace

std::optional<LoadFailure> load_picture_catalogue(PictureCatalogue& pictures, unsigned decoding_threads) {
    std::optional<LoadFailure> failure;
    const auto decode = [](std::size_t r) {
        return prepare(catalogue_rows[r], decode_picture(catalogue_rows[r].path));
    };
    // On the calling thread, which owns the GL context, in catalogue order: the first picture that fails is the one
    // reported, whichever failed first in time, and no texture is made after it.
    const auto upload = [&](std::size_t r, PreparedPicture& picture) {
        const PictureRow& row = catalogue_rows[r];
        if (!picture.decoded.pixels) {
            // SFML's own loading tries the file again, here, so that a broken picture is reported on its error
            // stream as it always was; should it read a format the decoder does not, its pixels are taken.
            sf::Image image;
            if (!image.loadFromFile(row.path)) {
                failure = LoadFailure{row.failure_message, row.pause_ms};
                return false;
            }
            picture = prepare(row, copy_pixels(image));
        }
        const DecodedPicture& decoded = picture.decoded;
        sf::Texture& texture          = pictures.*row.texture;
        // As the texture's own loading from an image does it.
        if (!decoded.pixels || !resize(texture, {decoded.width, decoded.height})) {
            failure = LoadFailure{row.failure_message, row.pause_ms};
            return false;
        }
        texture.update(decoded.pixels.get());
        pictures.opaque[r] = picture.opaque;
        texture.setSmooth(row.smooth);
        set_up_sprite(row, texture, picture.bottom_up, pictures.*row.sprite);
        return true;
    };
    make_in_order<PreparedPicture>(picture_count, decoding_threads, pictures_waiting, decode, upload);
    return failure;
}

std::optional<LoadFailure> load_picture_catalogue(PictureCatalogue& pictures) {
    return load_picture_catalogue(pictures, std::clamp(std::thread::hardware_concurrency(), 1U, most_decoding_threads));
}

void smooth_all_pictures(PictureCatalogue& pictures) {
    for (const PictureRow& row : catalogue_rows) {
        (pictures.*row.texture).setSmooth(true);
    }
}

PictureSource picture_source(PictureCatalogue& pictures, const sf::Sprite& sprite) {
    for (int row = 0; row < picture_count; ++row) {
        if (&(pictures.*catalogue_rows[row].sprite) == &sprite) {
            return picture_source(pictures, row);
        }
    }
    return PictureSource{nullptr, false};
}

PictureSource picture_source(PictureCatalogue& pictures, int row) {
    return PictureSource{&(pictures.*catalogue_rows[row].texture), pictures.opaque[static_cast<std::size_t>(row)]};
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
