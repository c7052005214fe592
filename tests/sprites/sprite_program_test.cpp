// Runs the real show and capture tool with the repository's pictures: what a missing picture makes the show
// say, wait and open, and where a gliding picture lands in a rendered frame.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "open_watcher.h"
#include "scratch_show.h"

namespace {

constexpr double long_pause = 13.234;  // seconds the show waits after most failed pictures

const char* const picture_order[] = {
    "morse_code.png", "dance_tree.png",   "gizmo.png",         "vortan_19.png",  "vortan_20.png",  "qbx_1.png",
    "qbx_2.png",      "qbx_3.png",        "qbx_4.png",         "qbx_5.png",      "qbx_6.png",      "qbx_7.png",
    "qbx_8.png",      "karate_01.png",    "karate_02.png",     "karate_03.png",  "karate_04.png",  "QBX_kurczak.png",
    "qbx_9.png",      "QBX_bramblet.png", "QBX_beatbitch.png", "qbx_PWML.png",   "vortan_cow.png", "Amiga500PLUS.png",
    "vortan.png",     "C64.png",          "Atari_Falcon.png",  "Amiga_ball.png", "1920x2261.png",  "spectrum.png",
};

constexpr std::size_t pictures_decoded_ahead = 4;  // pictures start-up decodes ahead of the one it makes a texture of

// The files the show opens when the picture `missing` stops it: the radio call, the font and the pictures before
// the missing one (a missing file is never opened), and at most the few pictures after it that its decoding had
// taken up ahead; never anything that is loaded after the pictures.
struct OpenedUntil {
    std::set<std::string> always;
    std::set<std::string> perhaps;
};

OpenedUntil opened_until(const std::string& missing) {
    OpenedUntil opened{{"CQ.wav", "commodore.ttf"}, {}};
    const auto* const at = std::find(std::begin(picture_order), std::end(picture_order), missing);
    opened.always.insert(std::begin(picture_order), at);
    const std::size_t after = std::min<std::size_t>(pictures_decoded_ahead, std::end(picture_order) - at - 1);
    opened.perhaps.insert(at + 1, at + 1 + after);
    return opened;
}

struct MissingPictureCase {
    const char* file;
    const char* line;
    bool waits;
};

std::ostream& operator<<(std::ostream& out, const MissingPictureCase& c) {
    return out << c.file << " missing";
}

class MissingPictureTest : public testing::TestWithParam<MissingPictureCase> {};

TEST_P(MissingPictureTest, SaysItsLineWaitsOrNotAndOpensNoMoreThanTheFewPicturesAfterItDecodedAhead) {
    const MissingPictureCase& c = GetParam();
    ScratchShow show(ScratchShow::Assets::copied);
    show.remove_asset(c.file);
    OpenWatcher watcher(show.assets_dir());
    const ProgramResult result = run_program({IGNITE_BINARY}, show.dir(), long_pause + 30);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, std::string(c.line) + "\n");
    if (c.waits) {
        EXPECT_GE(result.seconds, long_pause);
        EXPECT_LT(result.seconds, long_pause + 8);
    } else {
        EXPECT_LT(result.seconds, long_pause);
    }
    const OpenedUntil expected         = opened_until(c.file);
    const std::set<std::string> opened = watcher.opened();
    std::set<std::string> beyond;
    std::set_difference(opened.begin(), opened.end(), expected.always.begin(), expected.always.end(),
                        std::inserter(beyond, beyond.end()));
    EXPECT_TRUE(std::includes(opened.begin(), opened.end(), expected.always.begin(), expected.always.end()));
    EXPECT_TRUE(std::includes(expected.perhaps.begin(), expected.perhaps.end(), beyond.begin(), beyond.end()))
        << "opened beyond the pictures after it that were decoded ahead: " << testing::PrintToString(beyond);
}

INSTANTIATE_TEST_SUITE_P(Show, MissingPictureTest,
                         testing::Values(
                             // The eighth small picture shares the seventh's line.
                             MissingPictureCase{"qbx_8.png", "qbx_7 NOT LOADED", true},
                             // The background's line says that it was not loaded.
                             MissingPictureCase{"1920x2261.png", "BACKGROUND1 1920x2261 NOT LOADED", false},
                             MissingPictureCase{"spectrum.png", "KOT NOT LOADED", false}));

// Renders the frame at `seconds` with the bars at `angle` into the scratch folder.
sf::Image capture(const ScratchShow& show, const char* seconds, const char* angle) {
    const std::string out = std::string("frame-") + angle + ".png";
    const ProgramResult result =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", seconds, "--angle", angle, "--out", out}, show.dir(), 60);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    sf::Image frame;
    EXPECT_TRUE(frame.loadFromFile(show.dir() + "/" + out));
    return frame;
}

// At 21.75 s the first small picture holds with its centre (360, 284) on (520, 905), fully opaque; only the
// sweep bars are drawn besides it. The bars only brighten, and they move with the angle: at angle 0 they all
// stand in columns 0 to 9 or past the right edge, at angle 45 none of them does, so the darker of the two
// frames shows the picture alone.
TEST(SpriteScheduleFrame, FirstSmallPictureHoldsOnItsPoint) {
    ScratchShow show;
    const sf::Image one = capture(show, "21.75", "0");
    const sf::Image two = capture(show, "21.75", "45");
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(repository_assets() + "/qbx_4.png"));
    ASSERT_EQ(picture.getSize(), sf::Vector2u(720, 568));
    ASSERT_EQ(one.getSize(), sf::Vector2u(1920, 1080));
    ASSERT_EQ(two.getSize(), sf::Vector2u(1920, 1080));

    auto darker = [&](unsigned x, unsigned y) {
        const sf::Color a = pixel_at(one, x, y);
        const sf::Color b = pixel_at(two, x, y);
        return sf::Color(std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b));
    };
    const unsigned left = 520 - 360;
    const unsigned top  = 905 - 284;
    int compared        = 0;
    int off             = 0;
    for (unsigned y = 0; top + y < 1080; ++y) {
        for (unsigned x = 0; x < 720; ++x) {
            const sf::Color texel = pixel_at(picture, x, y);
            const sf::Color seen  = darker(left + x, top + y);
            ++compared;
            off += std::abs(seen.r - texel.r * texel.a / 255) > 2 || std::abs(seen.g - texel.g * texel.a / 255) > 2 ||
                   std::abs(seen.b - texel.b * texel.a / 255) > 2;
        }
    }
    EXPECT_LT(off, compared / 100) << off << " of " << compared << " pixels differ from the picture";
    // Nothing of this layer lies outside the picture.
    for (unsigned y = top; y < 1080; ++y) {
        EXPECT_EQ(darker(left - 1, y), sf::Color::Black) << "left of the picture, row " << y;
        EXPECT_EQ(darker(left + 720, y), sf::Color::Black) << "right of the picture, row " << y;
    }
    for (unsigned x = left; x < left + 720; ++x) {
        EXPECT_EQ(darker(x, top - 1), sf::Color::Black) << "above the picture, column " << x;
    }
}

}  // namespace
