#include "sprites/picture_catalogue.h"

#include <SFML/Graphics/Image.hpp>
#include <cstring>
#include <optional>

#include "common/screen.h"
#include "sprites/picture_drawing.h"
#include "sprites/picture_rows.h"

namespace {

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

const PictureRow catalogue_rows[] = {
#define PICTURE(member, name, file, smooth, colour, origin, scale, line, pause, setup)                             \
    {#name, "filez/" #file ".png", &P::texture_##member, &P::sprite_##member, smooth, colour, origin, scale, line, \
     pause, Setup::setup},
#include "sprites/picture_catalogue.def"
#undef PICTURE
};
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
            if (row.origin) {
                sprite.setOrigin(row.origin->x, row.origin->y);
            }
            sprite.setScale(row.scale, row.scale);
            break;
        case Setup::background:
            // The origin is set before the texture is bound; the colour keeps its opaque white default. The texture
            // holds the picture as smooth drawing shows it half a row down (see half_row_lower), so the sprite's
            // origin moves up by that half row, onto whole pixels.
            sprite.setOrigin(row.origin->x, row.origin->y - 0.5f);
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
