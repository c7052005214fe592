// Where the show lands on screens of other sizes.

#include <gtest/gtest.h>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "common/sfml_compat.h"
#include "show/screen_fit.h"

namespace {

struct FitCase {
    unsigned width, height;
    float left, top, fit_width, fit_height;
};

TEST(LetterboxViewport, ScalesTheShowToTheLargestCentredFit) {
    const FitCase cases[] = {
        {1920, 1080, 0, 0, 1, 1},                       // the show's own mode
        {2560, 1440, 0, 0, 1, 1},                       // its shape, larger
        {1280, 720, 0, 0, 1, 1},                        // its shape, smaller
        {1280, 1024, 0, 0.1484375f, 1, 0.703125f},      // 5:4: 720 rows, 152 rows of bar above and below
        {2560, 1600, 0, 0.05f, 1, 0.9f},                // 16:10: 1440 rows, 80 of bar each side
        {1080, 1920, 0, 0.341796875f, 1, 0.31640625f},  // turned on its side
        {2560, 1080, 0.125f, 0, 0.75f, 1},              // 21:9 at the show's height: 1920 columns in the middle
        {0, 0, 0, 0, 1, 1},                             // no size reported: nothing to fit
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ShowViewport fit = letterbox_viewport(c.width, c.height);
        EXPECT_FLOAT_EQ(fit.left, c.left);
        EXPECT_FLOAT_EQ(fit.top, c.top);
        EXPECT_FLOAT_EQ(fit.width, c.fit_width);
        EXPECT_FLOAT_EQ(fit.height, c.fit_height);
    }
}

TEST(FitShowTo, LeavesTheShowsOwnModeWithItsDefaultView) {
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {show_width, show_height}));
    fit_show_to(target);
    const sf::View& view = target.getView();
    EXPECT_EQ(view.getSize(), sf::Vector2f(1920, 1080));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(960, 540));
    EXPECT_EQ(view.getViewport(), sf::FloatRect({0, 0}, {1, 1}));
}

// A 5:4 target: the whole show drawn white lands in the middle 720 of 1024 rows, and the clear's black stays
// above and below it.
TEST(FitShowTo, DrawsTheWholeShowBetweenBlackBars) {
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {1280, 1024}));
    fit_show_to(target);
    target.clear(sf::Color::Black);
    sf::RectangleShape whole_show(sf::Vector2f(1920, 1080));
    whole_show.setFillColor(sf::Color::White);
    target.draw(whole_show);
    target.display();
    const sf::Image frame = target.getTexture().copyToImage();
    for (unsigned x : {0u, 640u, 1279u}) {
        EXPECT_EQ(pixel_at(frame, x, 151), sf::Color::Black) << x;
        EXPECT_EQ(pixel_at(frame, x, 152), sf::Color::White) << x;
        EXPECT_EQ(pixel_at(frame, x, 871), sf::Color::White) << x;
        EXPECT_EQ(pixel_at(frame, x, 872), sf::Color::Black) << x;
    }
}

}  // namespace
