#pragma once

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <memory>

// A picture file's pixels, read and decoded off the renderer's thread: the catalogue decodes its pictures on every
// core and hands them to the renderer in order.

struct ReleasePixels {
    void operator()(std::uint8_t* pixels) const;
};

// RGBA pixels, four bytes each, top row first, as SFML's sf::Image holds them.
struct DecodedPicture {
    std::unique_ptr<std::uint8_t[], ReleasePixels> pixels;  // null when the file could not be read or decoded
    unsigned width  = 0;
    unsigned height = 0;
};

// Reads and decodes a PNG file, with the decoder SFML's own image loading is built on (Debian's stb_image), so the
// pixels are SFML's. Safe on any thread, several at once: it keeps no state between calls and says nothing on
// failure. Only PNG is read; SFML reads other formats too, so where this fails, the catalogue gives the file to
// SFML, which either reads it or says why not on its error stream.
DecodedPicture decode_picture(const char* path);

// A copy of an image's pixels, held as a decoded picture's are.
DecodedPicture copy_pixels(const sf::Image& image);
