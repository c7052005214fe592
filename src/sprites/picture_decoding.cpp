#include "sprites/picture_decoding.h"

#include <cstdlib>
#include <cstring>

// The decoder is compiled here, its functions private to this file. Its failure reason, the one thing it keeps
// between calls, is thread-local in a C++ build (STBI_THREAD_LOCAL); the flags it could be given (flipping,
// premultiplied alpha, iPhone PNGs) are never set, so every thread reads their defaults. Its blocks come from the
// C library's heap, as ReleasePixels gives them back.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_MALLOC(size) std::malloc(size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#include <stb/stb_image.h>

void ReleasePixels::operator()(std::uint8_t* pixels) const {
    std::free(pixels);
}

DecodedPicture decode_picture(const char* path) {
    int width    = 0;
    int height   = 0;
    int channels = 0;
    DecodedPicture picture;
    picture.pixels.reset(stbi_load(path, &width, &height, &channels, STBI_rgb_alpha));
    if (picture.pixels) {
        picture.width  = static_cast<unsigned>(width);
        picture.height = static_cast<unsigned>(height);
    }
    return picture;
}

DecodedPicture copy_pixels(const sf::Image& image) {
    DecodedPicture picture;
    const std::size_t bytes = std::size_t{image.getSize().x} * image.getSize().y * 4;
    picture.pixels.reset(static_cast<std::uint8_t*>(std::malloc(bytes)));
    if (picture.pixels) {
        std::memcpy(picture.pixels.get(), image.getPixelsPtr(), bytes);
        picture.width  = image.getSize().x;
        picture.height = image.getSize().y;
    }
    return picture;
}
