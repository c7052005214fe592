#include "sprites/picture_decoding.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sprites/ordered_work.h"
#include "sprites/picture_catalogue.h"

namespace {

namespace fs = std::filesystem;

// The decoder gives SFML's own pixels, byte for byte, for every picture the show reads; decoded on two threads at
// once, as start-up decodes them, while SFML reads the same files on the calling thread.
TEST(PictureDecoding, GivesSfmlsPixelsForEveryPictureOfTheShow) {
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(IGNITE_SOURCE_DIR) / "filez")) {
        if (entry.path().extension() == ".png") {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(paths.size(), std::size_t{picture_count}) << "pictures in filez/";
    make_in_order<DecodedPicture>(
        paths.size(), 2, 4, [&](std::size_t i) { return decode_picture(paths[i].c_str()); },
        [&](std::size_t i, const DecodedPicture& decoded) {
            SCOPED_TRACE(paths[i]);
            sf::Image sfml;
            EXPECT_TRUE(sfml.loadFromFile(paths[i]));
            EXPECT_NE(decoded.pixels, nullptr);
            EXPECT_EQ(sf::Vector2u(decoded.width, decoded.height), sfml.getSize());
            if (decoded.pixels && sf::Vector2u(decoded.width, decoded.height) == sfml.getSize()) {
                const std::size_t bytes = std::size_t{decoded.width} * decoded.height * 4;
                EXPECT_EQ(std::memcmp(decoded.pixels.get(), sfml.getPixelsPtr(), bytes), 0);
            }
            return true;
        });
}

}  // namespace
