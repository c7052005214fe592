// The show drawn with fewer flashes, through the real start-up and timeline from the repository's filez/ at
// 1920 x 1080: every frame outside the softened stretches (the dial's first three calls, 4.0-5.6, 6.0-7.6 and
// 7.9-9.4 s; the cows, 11.85-15.7 s; the Commodore object and the chequered ball, 43.0-44.9 and 45.0-50.9 s; the
// Atari computers, 85.0-100.5 s) is the show's own, byte for byte, and the softened chequered ball at 50 s is the one
// that was looked at when its colours were chosen.
//
// That ball is kept as fixtures/fewer_flashes_50s.png: the 480 x 480 square around the screen's centre that holds
// it, reduced to 60 x 60, each pixel the mean of a square of 8 x 8. To write it again after a change meant to alter
// the softened colours, look at the frame first (ignite-capture frame --at 50 --reduce-flashing), then run this test
// with IGNITE_FEWER_FLASHES_FIXTURE_OUT naming the file, under the same display as the other tests.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "common/sfml_compat.h"
#include "offscreen/offscreen.h"
#include "scratch_show.h"
#include "show/renderer_warm_up.h"
#include "show/startup.h"

namespace {

constexpr unsigned crop_side = 480;  // pixels of the square around the centre kept for the ball
constexpr unsigned reduction = 8;    // a fixture pixel stands for a square of this many frame pixels a side
// A pixel of the fixture may differ by this many levels in any channel: a renderer that rounds a few of the 64
// pixels of its square otherwise (an edge, a blend) moves it by a few levels; the ball drawn in its colours as made
// moves its checks by a hundred and more.
constexpr int most_levels_off = 16;

const std::string fixture_path = std::string(IGNITE_SOURCE_DIR) + "/tests/shell/fixtures/fewer_flashes_50s.png";

// The square of `crop_side` around the frame's centre, reduced `reduction` times.
sf::Image ball_square(const sf::Image& frame) {
    const unsigned left = frame.getSize().x / 2 - crop_side / 2, top = frame.getSize().y / 2 - crop_side / 2;
    constexpr unsigned side = crop_side / reduction, square = reduction * reduction;
    sf::Image out;
    resize(out, {side, side});
    for (unsigned y = 0; y < side; ++y) {
        for (unsigned x = 0; x < side; ++x) {
            unsigned sum[4] = {};
            for (unsigned v = 0; v < reduction; ++v) {
                for (unsigned u = 0; u < reduction; ++u) {
                    const sf::Color c = pixel_at(frame, left + x * reduction + u, top + y * reduction + v);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            }
            const auto mean = [](unsigned total) { return static_cast<std::uint8_t>((total + square / 2) / square); };
            set_pixel(out, x, y, sf::Color(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])));
        }
    }
    return out;
}

int largest_difference_of(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) {
        return 256;
    }
    const std::size_t bytes = std::size_t{a.getSize().x} * a.getSize().y * 4;
    int largest             = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        largest = std::max(largest, std::abs(a.getPixelsPtr()[i] - b.getPixelsPtr()[i]));
    }
    return largest;
}

// The show loaded once for every case: a frame drawn with or without fewer flashes.
class ShowFrames {
public:
    ShowFrames() {
        std::filesystem::current_path(std::filesystem::path(repository_assets()).parent_path());
        std::ostringstream said;
        loaded_ = load_show(show_, said) == StartupOutcome::ready &&
                  make_capture_target(target_, show_, CaptureSize{}, "fewer_flashes_tests");
        if (loaded_) {
            assets_ = std::make_unique<ShowAssets>(show_assets(show_));
            warm_up_renderer(target_, *assets_);
        }
    }
    bool loaded() const { return loaded_; }

    sf::Image at(double seconds, Flashing flashing) {
        assets_->flashing = flashing;
        render_frame(target_, *assets_, frame_show_time(seconds), steady_spin_angle(seconds));
        return target_.getTexture().copyToImage();
    }

private:
    ShowResources show_;
    sf::RenderTexture target_;
    std::unique_ptr<ShowAssets> assets_;
    bool loaded_ = false;
};

// Loads the show once for the cases of the suite, and lets it go before the program ends.
class FewerFlashes : public testing::Test {
protected:
    static void SetUpTestSuite() { frames_ = new ShowFrames; }
    static void TearDownTestSuite() {
        delete frames_;
        frames_ = nullptr;
    }
    static ShowFrames* frames_;
};

ShowFrames* FewerFlashes::frames_ = nullptr;

bool same_pixels(const sf::Image& a, const sf::Image& b) {
    return a.getSize() == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + std::size_t{a.getSize().x} * a.getSize().y * 4,
                      b.getPixelsPtr());
}

// Before, between and after the softened stretches, to the edges of their windows, every frame is the show's own;
// inside them, from their first frame to their last, it is not. The dial's fourth call (15.7-16.8 s) is drawn as made.
TEST_F(FewerFlashes, OnlyTheFramesOfTheSoftenedScenesChange) {
    ShowFrames& frames = *frames_;
    ASSERT_TRUE(frames.loaded());
    const struct {
        double seconds;
        bool changed;
    } cases[] = {{2, false},     {3.98, false}, {4.0, true},   {5.58, true},   {5.62, false},   {6.0, true},
                 {7.58, true},   {7.8, false},  {7.9, true},   {9.38, true},   {9.42, false},   {11.83, false},
                 {11.85, true},  {13.0, true},  {15.68, true}, {15.72, false}, {16.5, false},   {30, false},
                 {42.99, false}, {43.0, true},  {44.0, true},  {44.88, true},  {44.95, false},  {45.0, true},
                 {48.0, true},   {50.0, true},  {50.88, true}, {50.95, false}, {51.0, false},   {60, false},
                 {84.98, false}, {85.0, true},  {92.0, true},  {100.48, true}, {100.52, false}, {150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.seconds) + " s");
        const sf::Image full  = frames.at(c.seconds, Flashing::full);
        const sf::Image fewer = frames.at(c.seconds, Flashing::reduced);
        EXPECT_EQ(!same_pixels(full, fewer), c.changed);
    }
}

TEST_F(FewerFlashes, TheSoftenedBallAt50sIsTheOneLookedAt) {
    ShowFrames& frames = *frames_;
    ASSERT_TRUE(frames.loaded());
    const sf::Image softened = ball_square(frames.at(50, Flashing::reduced));
    if (const char* out = std::getenv("IGNITE_FEWER_FLASHES_FIXTURE_OUT")) {
        ASSERT_TRUE(softened.saveToFile(out));
    }
    sf::Image fixture;
    ASSERT_TRUE(fixture.loadFromFile(fixture_path)) << fixture_path;
    EXPECT_LE(largest_difference_of(fixture, softened), most_levels_off);
    // The ball as made stands far outside the bound, so the comparison can tell the two apart.
    EXPECT_GT(largest_difference_of(fixture, ball_square(frames.at(50, Flashing::full))), 4 * most_levels_off);
}

}  // namespace
