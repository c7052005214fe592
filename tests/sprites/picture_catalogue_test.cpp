#include "sprites/picture_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/sfml_compat.h"
#include "sprites/picture_drawing.h"

namespace {

namespace fs = std::filesystem;
using P      = PictureCatalogue;

struct PictureFile {
    const char* name;
    sf::Texture P::*texture;
};

// Every picture file with the texture it must end up in, in load order.
const PictureFile picture_files[] = {
    {"morse_code.png", &P::texture_morse_code},
    {"dance_tree.png", &P::texture_dance_tree},
    {"gizmo.png", &P::texture_gizmo},
    {"vortan_19.png", &P::texture_vortan_19},
    {"vortan_20.png", &P::texture_vortan_20},
    {"qbx_1.png", &P::texture_qbx_1},
    {"qbx_2.png", &P::texture_qbx_2},
    {"qbx_3.png", &P::texture_qbx_3},
    {"qbx_4.png", &P::texture_qbx_4},
    {"qbx_5.png", &P::texture_qbx_5},
    {"qbx_6.png", &P::texture_qbx_6},
    {"qbx_7.png", &P::texture_qbx_7},
    {"qbx_8.png", &P::texture_qbx_8},
    {"karate_01.png", &P::texture_karate_01},
    {"karate_02.png", &P::texture_karate_02},
    {"karate_03.png", &P::texture_karate_03},
    {"karate_04.png", &P::texture_karate_04},
    {"QBX_kurczak.png", &P::texture_qbx_kurczak},
    {"qbx_9.png", &P::texture_qbx_9},
    {"QBX_bramblet.png", &P::texture_qbx_bramblet},
    {"QBX_beatbitch.png", &P::texture_qbx_beatbitch},
    {"qbx_PWML.png", &P::texture_qbx_pwml},
    {"vortan_cow.png", &P::texture_vortan_cow},
    {"Amiga500PLUS.png", &P::texture_amiga500plus},
    {"vortan.png", &P::texture_vortan},
    {"C64.png", &P::texture_c64},
    {"Atari_Falcon.png", &P::texture_atari_falcon},
    {"Amiga_ball.png", &P::texture_amiga_ball},
    {"1920x2261.png", &P::texture_background1},
    {"spectrum.png", &P::texture_spectrum},
};

// A working folder whose filez/ holds a small picture for every row, each one a different width
// (row n is n pixels wide), so that a texture shows which file it was loaded from.
class PictureFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ignite-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir / "filez");
        unsigned width = 1;
        for (const PictureFile& file : picture_files) {
            sf::Image image;
            resize(image, {width++, 2}, sf::Color(90, 120, 150));
            ASSERT_TRUE(image.saveToFile((dir / "filez" / file.name).string()));
        }
        previous = fs::current_path();
        fs::current_path(dir);
    }

    void TearDown() override {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    fs::path previous;
    PictureCatalogue pictures;
};

// A picture of random pixels, translucent ones among them, the same for the same seed.
sf::Image noise_picture(unsigned width, unsigned height, unsigned seed) {
    std::mt19937 random(seed);
    sf::Image image;
    resize(image, {width, height});
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const auto channel = [&] { return static_cast<std::uint8_t>(random() & 0xff); };
            set_pixel(image, x, y, sf::Color(channel(), channel(), channel(), channel()));
        }
    }
    return image;
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What SFML writes on its error stream while it lives.
class SfmlErrors {
public:
    SfmlErrors() : previous_(sf::err().rdbuf(written_.rdbuf())) {}
    SfmlErrors(const SfmlErrors&)            = delete;
    SfmlErrors& operator=(const SfmlErrors&) = delete;
    ~SfmlErrors() { sf::err().rdbuf(previous_); }
    std::string text() const { return written_.str(); }

private:
    std::ostringstream written_;
    std::streambuf* previous_;
};

using PictureCatalogueTest = PictureFolder;

TEST_F(PictureCatalogueTest, LoadsEveryPictureIntoItsOwnTexture) {
    ASSERT_EQ(load_picture_catalogue(pictures), std::nullopt);
    unsigned width = 1;
    for (const PictureFile& file : picture_files) {
        EXPECT_EQ((pictures.*file.texture).getSize(), sf::Vector2u(width++, 2)) << file.name;
    }
}

// A picture counts as opaque only when every pixel is: one translucent pixel, even the last, makes it not.
TEST_F(PictureCatalogueTest, NotesWhichPicturesAreOpaqueAndFindsEachSpritesSource) {
    struct Case {
        const char* file;
        sf::Texture P::*texture;
        sf::Sprite P::*sprite;
        std::uint8_t last_alpha;  // of the last pixel; the rest are opaque
    };
    const Case cases[] = {
        {"dance_tree.png", &P::texture_dance_tree, &P::sprite_dance_tree, 255},
        {"morse_code.png", &P::texture_morse_code, &P::sprite_morse_code, 254},
        {"1920x2261.png", &P::texture_background1, &P::sprite_background1, 0},
    };
    for (const Case& c : cases) {
        sf::Image image;
        resize(image, {3, 2}, sf::Color(90, 120, 150));
        set_pixel(image, 2, 1, sf::Color(90, 120, 150, c.last_alpha));
        ASSERT_TRUE(image.saveToFile((dir / "filez" / c.file).string()));
    }
    ASSERT_EQ(load_picture_catalogue(pictures), std::nullopt);
    for (const Case& c : cases) {
        const PictureSource source = picture_source(pictures, pictures.*c.sprite);
        EXPECT_EQ(source.texture, &(pictures.*c.texture)) << c.file;
        EXPECT_EQ(source.opaque, c.last_alpha == 255) << c.file;
    }
    const sf::Texture elsewhere;
    const sf::Sprite stranger(elsewhere);
    EXPECT_EQ(picture_source(pictures, stranger).texture, nullptr);
    EXPECT_FALSE(picture_source(pictures, stranger).opaque);
}

// A picture the size of the screen is kept bottom row first and shown upright through the upward rectangle, and
// so is the background, whatever its size; any other picture is kept as SFML keeps it.
TEST_F(PictureCatalogueTest, KeepsScreenSizedPicturesBottomRowFirst) {
    struct Case {
        const char* file;
        sf::Vector2u size;
        sf::Texture P::*texture;
        sf::Sprite P::*sprite;
        bool bottom_up;
    };
    const Case cases[] = {
        {"dance_tree.png", {1920, 1080}, &P::texture_dance_tree, &P::sprite_dance_tree, true},
        {"morse_code.png", {1920, 1080}, &P::texture_morse_code, &P::sprite_morse_code, true},
        {"vortan_19.png", {1920, 1081}, &P::texture_vortan_19, &P::sprite_vortan_19, false},
        {"1920x2261.png", {1920, 1081}, &P::texture_background1, &P::sprite_background1, true},
    };
    const sf::Color top(200, 10, 10);
    const sf::Color bottom(10, 10, 200);
    for (const Case& c : cases) {
        sf::Image image;
        resize(image, {c.size.x, c.size.y}, top);
        for (unsigned x = 0; x < c.size.x; ++x) {
            set_pixel(image, x, c.size.y - 1, bottom);
        }
        ASSERT_TRUE(image.saveToFile((dir / "filez" / c.file).string()));
    }
    ASSERT_EQ(load_picture_catalogue(pictures), std::nullopt);
    for (const Case& c : cases) {
        const sf::Image kept = (pictures.*c.texture).copyToImage();
        EXPECT_EQ(pixel_at(kept, 0, 0), c.bottom_up ? bottom : top) << c.file;
        const sf::IntRect whole({0, 0}, {static_cast<int>(c.size.x), static_cast<int>(c.size.y)});
        EXPECT_EQ((pictures.*c.sprite).getTextureRect(), c.bottom_up ? upward_rect(c.size) : whole) << c.file;
    }
}

TEST_F(PictureCatalogueTest, SmoothsEveryTextureButTheKarateFrames) {
    ASSERT_EQ(load_picture_catalogue(pictures), std::nullopt);
    for (const PictureFile& file : picture_files) {
        const bool karate = std::string(file.name).rfind("karate_", 0) == 0;
        EXPECT_EQ((pictures.*file.texture).isSmooth(), !karate) << file.name;
    }
}

struct SpriteSetUp {
    sf::Sprite P::*sprite;
    sf::Texture P::*texture;
    sf::Color colour;
    sf::Vector2f origin;
    float scale;
    bool upward = false;  // shows a texture kept bottom row first
};

TEST_F(PictureCatalogueTest, SetsUpTheSpritesOfEachKind) {
    ASSERT_EQ(load_picture_catalogue(pictures), std::nullopt);
    const SpriteSetUp kinds[] = {
        {&P::sprite_morse_code, &P::texture_morse_code, {11, 11, 11, 200}, {960, 540}, 1.0f},
        {&P::sprite_gizmo, &P::texture_gizmo, {255, 255, 255, 200}, {247, 235}, 0.3f},
        {&P::sprite_qbx_8, &P::texture_qbx_8, {255, 255, 255, 200}, {360, 284}, 1.0f},
        // The karate frames have no origin: their top-left corner is their position.
        {&P::sprite_karate_03, &P::texture_karate_03, {255, 255, 255, 200}, {0, 0}, 1.0f},
        {&P::sprite_vortan_cow, &P::texture_vortan_cow, {255, 255, 255, 255}, {746, 473}, 2.0f},
        {&P::sprite_amiga500plus, &P::texture_amiga500plus, {255, 255, 255, 200}, {547, 367}, 0.2f},
        {&P::sprite_amiga_ball, &P::texture_amiga_ball, {255, 255, 255, 255}, {746, 473}, 2.0f},
        // The background keeps the default white and also gets a place and a rotation; its origin stands half a row
        // above 1130.5, as its texture holds the picture half a row down.
        {&P::sprite_background1, &P::texture_background1, {255, 255, 255, 255}, {960, 1130}, 5.5f, true},
    };
    for (const SpriteSetUp& kind : kinds) {
        const sf::Sprite& sprite   = pictures.*kind.sprite;
        const sf::Texture& texture = pictures.*kind.texture;
        SCOPED_TRACE(testing::Message() << "sprite of the " << texture.getSize().x << "-pixel-wide picture");
        EXPECT_EQ(texture_of(sprite), &texture);
        const sf::IntRect whole({0, 0}, {static_cast<int>(texture.getSize().x), static_cast<int>(texture.getSize().y)});
        EXPECT_EQ(sprite.getTextureRect(), kind.upward ? upward_rect(texture.getSize()) : whole);
        EXPECT_EQ(sprite.getColor(), kind.colour);
        EXPECT_EQ(sprite.getOrigin(), kind.origin);
        EXPECT_EQ(sprite.getScale(), sf::Vector2f(kind.scale, kind.scale));
    }
    EXPECT_EQ(pictures.sprite_background1.getPosition(), sf::Vector2f(960, 540));
    EXPECT_EQ(rotation_degrees(pictures.sprite_background1), 0.0f);
}

TEST_F(PictureCatalogueTest, LeavesTheDialSpriteBare) {
    ASSERT_EQ(load_picture_catalogue(pictures), std::nullopt);
    EXPECT_EQ(pictures.sprite_spectrum.getTextureRect(), sf::IntRect());  // none of the picture until the dial sets it
    EXPECT_EQ(pictures.sprite_spectrum.getOrigin(), sf::Vector2f(0, 0));
    EXPECT_EQ(pictures.sprite_spectrum.getScale(), sf::Vector2f(1, 1));
    EXPECT_EQ(pictures.sprite_spectrum.getColor(), sf::Color::White);
    EXPECT_TRUE(pictures.texture_spectrum.isSmooth());
}

// The last two pictures stop start-up without a wait; the wait of the others is measured on the real program.
struct FailureCase {
    const char* what;
    const char* file;
    std::optional<std::string> content;  // nothing: the file is missing
    const char* line;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.what;
}

class PictureCatalogueFailureTest : public PictureFolder, public testing::WithParamInterface<FailureCase> {};

TEST_P(PictureCatalogueFailureTest, NamesTheRowsLineAndStopsAtOnce) {
    const FailureCase& c = GetParam();
    const fs::path path  = dir / "filez" / c.file;
    fs::remove(path);
    if (c.content) {
        std::ofstream(path, std::ios::binary) << *c.content;
    }
    const auto started                       = std::chrono::steady_clock::now();
    const std::optional<LoadFailure> failure = load_picture_catalogue(pictures);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->line, c.line);
    EXPECT_EQ(failure->pause_ms, 0);
    // The rows before it were loaded; no texture is made for the dial's picture after a failed background.
    EXPECT_EQ(pictures.texture_amiga_ball.getSize(), sf::Vector2u(28, 2));
    EXPECT_EQ(pictures.texture_spectrum.getSize(), sf::Vector2u(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    LastRows, PictureCatalogueFailureTest,
    testing::Values(
        // The background's line says that it was not loaded.
        FailureCase{"background missing", "1920x2261.png", std::nullopt, "BACKGROUND1 1920x2261 NOT LOADED"},
        FailureCase{"background not a picture", "1920x2261.png", std::string("this is not a picture"),
                    "BACKGROUND1 1920x2261 NOT LOADED"},
        FailureCase{"background cut short", "1920x2261.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                    "BACKGROUND1 1920x2261 NOT LOADED"},
        FailureCase{"dial picture missing", "spectrum.png", std::nullopt, "KOT NOT LOADED"},
        FailureCase{"dial picture empty", "spectrum.png", std::string(), "KOT NOT LOADED"}));

// The textures hold SFML's own pixels of their files, each in its own row's texture, however many threads decode.
TEST_F(PictureCatalogueTest, EveryTextureHoldsSfmlsPixelsOfItsOwnFile) {
    for (const unsigned threads : {1U, 2U}) {
        SCOPED_TRACE(testing::Message() << threads << " decoding threads");
        unsigned seed = 1;
        for (const PictureFile& file : picture_files) {
            const sf::Image image = noise_picture(seed + 2, 3, seed + 100 * threads);
            ++seed;
            ASSERT_TRUE(image.saveToFile((dir / "filez" / file.name).string()));
        }
        PictureCatalogue loaded;
        ASSERT_EQ(load_picture_catalogue(loaded, threads), std::nullopt);
        for (const PictureFile& file : picture_files) {
            // The background is kept as it is shown, rows mixed and turned over (see
            // KeepsScreenSizedPicturesBottomRowFirst).
            if (file.texture == &P::texture_background1) {
                continue;
            }
            sf::Image sfml;
            ASSERT_TRUE(sfml.loadFromFile((dir / "filez" / file.name).string()));
            const sf::Image kept = (loaded.*file.texture).copyToImage();
            ASSERT_EQ(kept.getSize(), sfml.getSize()) << file.name;
            const std::size_t bytes = std::size_t{kept.getSize().x} * kept.getSize().y * 4;
            EXPECT_EQ(std::memcmp(kept.getPixelsPtr(), sfml.getPixelsPtr(), bytes), 0) << file.name;
        }
    }
}

// A picture file in another format that SFML reads, though named .png, is loaded as SFML loads it.
TEST_F(PictureCatalogueTest, LoadsAPictureInAnotherFormatSfmlReads) {
    const fs::path bitmap = dir / "qbx_5.bmp";
    ASSERT_TRUE(noise_picture(6, 3, 7).saveToFile(bitmap.string()));
    sf::Image sfml;
    ASSERT_TRUE(sfml.loadFromFile(bitmap.string()));
    fs::rename(bitmap, dir / "filez" / "qbx_5.png");
    SfmlErrors errors;
    ASSERT_EQ(load_picture_catalogue(pictures), std::nullopt);
    const sf::Image kept = pictures.texture_qbx_5.copyToImage();
    ASSERT_EQ(kept.getSize(), sf::Vector2u(6, 3));
    EXPECT_EQ(std::memcmp(kept.getPixelsPtr(), sfml.getPixelsPtr(), 6 * 3 * 4), 0);
    EXPECT_EQ(errors.text(), "");
}

// One or two broken pictures: the result is the failure of the first in catalogue order, with its line, its pause
// and SFML's own message for that file alone, even when a later one fails first; the pictures before it are
// loaded, and no texture is made for it or any after it.
struct BrokenFile {
    const char* file;
    enum { missing, not_a_picture, empty, a_row_short } how;
};

struct BrokenPicturesCase {
    const char* what;
    std::vector<BrokenFile> broken;
    std::size_t first_broken_row;
    const char* line;
    int pause_ms;
};

std::ostream& operator<<(std::ostream& out, const BrokenPicturesCase& c) {
    return out << c.what;
}

class PictureCatalogueBrokenTest : public PictureFolder,
                                   public testing::WithParamInterface<std::tuple<BrokenPicturesCase, unsigned>> {
protected:
    // A picture whose header claims one row more than its pixels fill: decoding reads and inflates all of it before
    // it fails, which takes far longer than finding a file missing.
    std::string a_row_short() {
        const fs::path whole = dir / "whole.png";
        EXPECT_TRUE(noise_picture(600, 400, 3).saveToFile(whole.string()));
        std::string bytes = file_bytes(whole);
        bytes[23]         = static_cast<char>(bytes[23] + 1);  // the low byte of the height, 400 = 0x190
        return bytes;
    }
};

TEST_P(PictureCatalogueBrokenTest, FailsWithTheFirstBrokenRowInCatalogueOrder) {
    const auto& [c, threads] = GetParam();
    for (const BrokenFile& broken : c.broken) {
        const fs::path path = dir / "filez" / broken.file;
        fs::remove(path);
        if (broken.how != BrokenFile::missing) {
            std::ofstream(path, std::ios::binary)
                << (broken.how == BrokenFile::not_a_picture ? std::string("this is not a picture")
                    : broken.how == BrokenFile::a_row_short ? a_row_short()
                                                            : std::string());
        }
    }
    SfmlErrors errors;
    const std::optional<LoadFailure> failure = load_picture_catalogue(pictures, threads);
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->line, c.line);
    EXPECT_EQ(failure->pause_ms, c.pause_ms);
    for (std::size_t r = 0; r < std::size(picture_files); ++r) {
        const sf::Vector2u loaded = r < c.first_broken_row ? sf::Vector2u(r + 1, 2) : sf::Vector2u(0, 0);
        EXPECT_EQ((pictures.*picture_files[r].texture).getSize(), loaded) << picture_files[r].name;
    }
    // SFML's own report, of the first broken picture and no other: one line naming it in SFML 2, a few in SFML 3.
    EXPECT_EQ(errors.text().rfind("Failed to load image", 0), 0u) << errors.text();
    EXPECT_EQ(errors.text().find("Failed to load image", 1), std::string::npos) << errors.text();
    for (const BrokenFile& broken : c.broken) {
        const bool named = errors.text().find(std::string("filez/") + broken.file) != std::string::npos;
        EXPECT_EQ(named, &broken == &c.broken.front()) << broken.file << " in\n" << errors.text();
    }
}

constexpr int long_pause_ms = 13234;

INSTANTIATE_TEST_SUITE_P(
    Rows, PictureCatalogueBrokenTest,
    testing::Combine(
        testing::Values(
            BrokenPicturesCase{
                "first missing", {{"morse_code.png", BrokenFile::missing}}, 0, "morse_code NOT LOADED", long_pause_ms},
            BrokenPicturesCase{"middle not a picture",
                               {{"qbx_3.png", BrokenFile::not_a_picture}},
                               7,
                               "qbx_3 NOT LOADED",
                               long_pause_ms},
            BrokenPicturesCase{"last empty", {{"spectrum.png", BrokenFile::empty}}, 29, "KOT NOT LOADED", 0},
            BrokenPicturesCase{"two, the later missing",
                               {{"QBX_kurczak.png", BrokenFile::a_row_short}, {"qbx_9.png", BrokenFile::missing}},
                               17,
                               "QBX_kurczak NOT LOADED",
                               long_pause_ms},
            BrokenPicturesCase{"two, the later empty",
                               {{"qbx_PWML.png", BrokenFile::a_row_short}, {"vortan_cow.png", BrokenFile::empty}},
                               21,
                               "texture_qbx_PWML NOT LOADED",
                               long_pause_ms}),
        testing::Values(1U, 2U)),
    [](const testing::TestParamInfo<std::tuple<BrokenPicturesCase, unsigned>>& info) {
        std::string name = std::string(std::get<0>(info.param).what) + "_" + std::to_string(std::get<1>(info.param));
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name + "_threads";
    });

}  // namespace
