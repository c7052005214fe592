#include "sprites/cross_fade.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/sfml_compat.h"
#include "renderer_rounding.h"
#include "sprites/cross_fade_plan.h"
#include "sprites/picture_drawing.h"
#include "sprites/sprite_schedule.h"

// Found by the comparisons of std::vector, outside the anonymous namespace.
bool operator==(const FadePiece& a, const FadePiece& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.under == b.under;
}

std::ostream& operator<<(std::ostream& out, const FadePiece& piece) {
    return out << (piece.under ? "under " : "black ") << piece.left << "," << piece.top << " to " << piece.right << ","
               << piece.bottom;
}

namespace {

// The show's fade as a frame near 110 s places it: the tall background, kept bottom row first and climbing, its
// lowest rows short of the screen's bottom, under the full-screen tree picture, also kept bottom row first.
const FadePicture background{0, -1215, 1, 1, 0, 0, 2261, 1920, -2261, 1920, 2261, true, true, 150};
const FadePicture tree{0, 0, 1, 1, 0, 0, 1080, 1920, -1080, 1920, 1080, true, true, 80};
const ShowArea screen{0, 0, 1920, 1080, 0};

template <typename Change>
FadePicture changed(FadePicture picture, Change change) {
    change(picture);
    return picture;
}

struct PlanCase {
    const char* what;
    FadePicture under;
    FadePicture over;
    ShowArea view;
    bool one_pass;
};

TEST(CrossFadePlan, DrawsInOnePassOnlyWhenEveryPixelGetsTheSameArithmetic) {
    const PlanCase cases[] = {
        {"the show's fade", background, tree, screen, true},
        {"the upper picture larger than the view", background,
         changed(tree, [](FadePicture& p) { p.left = -960, p.top = -540, p.scale_x = 2, p.scale_y = 2; }), screen,
         true},
        {"the lower picture anywhere, scaled", changed(background, [](FadePicture& p) { p.scale_x = 0.25f; }), tree,
         screen, true},
        {"at full and at no alpha", changed(background, [](FadePicture& p) { p.alpha = 0; }),
         changed(tree, [](FadePicture& p) { p.alpha = 255; }), screen, true},
        {"the upper picture a pixel short of the right edge", background,
         changed(tree, [](FadePicture& p) { p.rect_width = 1919; }), screen, false},
        {"the upper picture half a pixel down", background, changed(tree, [](FadePicture& p) { p.top = 0.5f; }), screen,
         false},
        {"a view wider than the upper picture", background, tree, ShowArea{-10, 0, 1940, 1080, 0}, false},
        {"a turned view", background, tree, ShowArea{0, 0, 1920, 1080, 90}, false},
        {"a view turned upside down by its height", background, tree, ShowArea{0, 1080, 1920, -1080, 0}, false},
        {"the lower picture with translucent texels", changed(background, [](FadePicture& p) { p.opaque = false; }),
         tree, screen, false},
        {"the upper picture tinted", background, changed(tree, [](FadePicture& p) { p.white = false; }), screen, false},
        {"the lower picture turned", changed(background, [](FadePicture& p) { p.rotation = 1; }), tree, screen, false},
        {"the upper picture mirrored by its scale", background,
         changed(tree, [](FadePicture& p) { p.left = 1920, p.scale_x = -1; }), screen, false},
        {"the lower picture with no texture", changed(background, [](FadePicture& p) { p.texture_height = 0; }), tree,
         screen, false},
        {"the upper picture showing no texel", background, changed(tree, [](FadePicture& p) { p.rect_height = 0; }),
         screen, false},
    };
    for (const PlanCase& c : cases) {
        EXPECT_EQ(plan_cross_fade(c.under, c.over, c.view).has_value(), c.one_pass) << c.what;
    }
}

// The renderer's product of a level and an alpha, in whole numbers, as measured on llvmpipe: for all 65536 pairs the
// share in float gives the same level, the few that round down included.
TEST(CrossFadePlan, BlendSharesGiveTheRenderersLevels) {
    int differing = 0;
    for (int alpha = 0; alpha <= 255; ++alpha) {
        for (int level = 0; level <= 255; ++level) {
            const int v        = level * alpha;
            const int renderer = (v + (v >> 8) + 128) >> 8;
            differing +=
                static_cast<int>(std::floor(static_cast<float>(level) * blend_share(alpha) + 0.5f)) != renderer;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(std::floor(229.0f * blend_share(152) + 0.5f), 136.0f);
}

// The texel of a `width` x `height` texture that the map samples, unfiltered, at the pixel whose centre is (x, y).
sf::Vector2i texel(const TextureMap& map, float x, float y, unsigned width, unsigned height) {
    return {static_cast<int>(std::floor((x * map.scale_x + map.offset_x) * static_cast<float>(width))),
            static_cast<int>(std::floor((y * map.scale_y + map.offset_y) * static_cast<float>(height)))};
}

struct TexelCase {
    const char* what;
    sf::Vector2f pixel_centre;
    bool under;  // the lower picture's texel, or else the upper one's
    sf::Vector2i expected;
};

TEST(CrossFadePlan, SamplesEachPictureWhereItsDrawWould) {
    const std::optional<CrossFadePlan> plan = plan_cross_fade(background, tree, screen);
    ASSERT_TRUE(plan);
    // Bottom row first: the top of the screen shows the tree's last row, and the background's row 2260 stands 1215
    // rows above the screen's top.
    const TexelCase cases[] = {
        {"the tree's top-left pixel", {0.5f, 0.5f}, false, {0, 1079}},
        {"the tree's bottom-right pixel", {1919.5f, 1079.5f}, false, {1919, 0}},
        {"the background at the screen's top", {0.5f, 0.5f}, true, {0, 2261 - 1 - 1215}},
        {"the background's lowest row", {1919.5f, 1045.5f}, true, {1919, 0}},
    };
    for (const TexelCase& c : cases) {
        const sf::Vector2i got = c.under ? texel(plan->under, c.pixel_centre.x, c.pixel_centre.y, 1920, 2261)
                                         : texel(plan->over, c.pixel_centre.x, c.pixel_centre.y, 1920, 1080);
        EXPECT_EQ(got, c.expected) << c.what;
    }
    EXPECT_EQ(plan->under_alpha, 150);
    EXPECT_EQ(plan->over_alpha, 80);

    // Kept top row first and doubled from the middle of the screen.
    const FadePicture doubled{-960, -540, 2, 2, 0, 0, 0, 1920, 1080, 1920, 1080, true, true, 80};
    const std::optional<CrossFadePlan> doubled_plan = plan_cross_fade(background, doubled, screen);
    ASSERT_TRUE(doubled_plan);
    EXPECT_EQ(texel(doubled_plan->over, 0.5f, 0.5f, 1920, 1080), sf::Vector2i(480, 270));
    EXPECT_EQ(texel(doubled_plan->over, 1919.5f, 1079.5f, 1920, 1080), sf::Vector2i(1439, 809));
}

struct PiecesCase {
    const char* what;
    FadePicture under;
    std::vector<FadePiece> pieces;
};

// The view is cut into the part the lower picture covers and the pieces around it, which together tile the view.
TEST(CrossFadePlan, CutsTheViewWhereTheLowerPictureEnds) {
    const auto at = [](float left, float top, float scale) {
        return changed(background, [&](FadePicture& p) { p.left = left, p.top = top, p.scale_x = p.scale_y = scale; });
    };
    const PiecesCase cases[] = {
        {"short of the bottom, as at 110 s", background, {{0, 0, 1920, 1046, true}, {0, 1046, 1920, 1080, false}}},
        {"over all of it", at(0, -1000, 1), {{0, 0, 1920, 1080, true}}},
        {"a quarter of its size in the middle",
         at(700, 200, 0.25f),
         {{700, 200, 1180, 765.25f, true},
          {0, 0, 1920, 200, false},
          {0, 765.25f, 1920, 1080, false},
          {0, 200, 700, 765.25f, false},
          {1180, 200, 1920, 765.25f, false}}},
        {"off the left edge and below the top",
         at(-1000, 100, 1),
         {{0, 100, 920, 1080, true}, {0, 0, 1920, 100, false}, {920, 100, 1920, 1080, false}}},
        {"wholly above the view", at(0, -3000, 1), {{0, 0, 1920, 1080, false}}},
        {"wholly right of the view", at(2000, 0, 1), {{0, 0, 1920, 1080, false}}},
    };
    for (const PiecesCase& c : cases) {
        const std::optional<CrossFadePlan> plan = plan_cross_fade(c.under, tree, screen);
        ASSERT_TRUE(plan) << c.what;
        const std::vector<FadePiece> pieces(plan->pieces.begin(), plan->pieces.begin() + plan->piece_count);
        EXPECT_EQ(pieces, c.pieces) << c.what;
    }
}

// Drawn on a small stand-in for the screen, 96 x 54, with pictures of hashed colours covering every level, the lower
// one tall and short of the bottom, both kept bottom row first as the catalogue keeps them.
constexpr unsigned show_w = 96;
constexpr unsigned show_h = 54;

sf::Image hashed_picture(unsigned width, unsigned height, unsigned seed) {
    sf::Image image;
    resize(image, {width, height});
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            unsigned h = (x * 73856093u) ^ (y * 19349663u) ^ (seed * 83492791u);
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            set_pixel(image, x, y,
                      sf::Color(static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                                static_cast<std::uint8_t>(h >> 16), 255));
        }
    }
    return image;
}

struct Picture {
    sf::Texture texture;
    sf::Sprite sprite{texture};
};

void keep_bottom_up(Picture& picture, unsigned width, unsigned height, unsigned seed) {
    sf::Image image = hashed_picture(width, height, seed);
    image.flipVertically();
    ASSERT_TRUE(picture.texture.loadFromImage(image));
    picture.texture.setSmooth(true);
    picture.sprite.setTexture(picture.texture, true);
    picture.sprite.setTextureRect(upward_rect(picture.texture.getSize()));
}

class CrossFadeDraw : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shader.load());
        slack = renderer_rounding_slack();
        keep_bottom_up(under, show_w, 113, 1);
        keep_bottom_up(over, show_w, show_h, 2);
        under.sprite.setOrigin({48, 56});
        under.sprite.setPosition({48, -14});  // top -70, its last row at 42: rows 43 to 53 show the frame's black
        over.sprite.setOrigin({48, 27});
        over.sprite.setPosition({48, 27});
    }

    void fade(int under_alpha, int over_alpha) {
        under.sprite.setColor(sf::Color(255, 255, 255, static_cast<std::uint8_t>(under_alpha)));
        over.sprite.setColor(sf::Color(255, 255, 255, static_cast<std::uint8_t>(over_alpha)));
    }

    // The frame as the two pictures' own draws leave it on black.
    sf::Image two_draws(sf::RenderTexture& target) {
        target.clear(sf::Color::Black);
        draw_picture(target, under.sprite, PictureSource{&under.texture, true}, PictureCopy::never);
        draw_picture(target, over.sprite, PictureSource{&over.texture, true}, PictureCopy::never);
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::Image one_pass(sf::RenderTexture& target, bool& drawn) {
        target.clear(sf::Color::Black);
        drawn = shader.draw(target, under.sprite, PictureSource{&under.texture, true}, over.sprite,
                            PictureSource{&over.texture, true});
        target.display();
        return target.getTexture().copyToImage();
    }

    CrossFadeShader shader;
    Picture under;
    Picture over;
    int slack = 0;  // what the renderer's own rounding may leave between one pass and two draws
};

// 152 and 169 take a few products of the hashed levels just above a half, which the renderer rounds down.
const int alpha_pairs[][2] = {{255, 0},   {254, 1},   {255, 128}, {200, 60}, {152, 169},
                              {128, 128}, {127, 255}, {1, 254},   {0, 200}};

std::string fading(int under_alpha, int over_alpha) {
    return "alpha " + std::to_string(under_alpha) + " under " + std::to_string(over_alpha);
}

// On whole pixels at the show's own size, the pass leaves exactly the pixels of the two draws, at every alpha of
// either picture, the frame's black beside the lower picture included, and each texture keeps its smoothing.
TEST_F(CrossFadeDraw, LeavesThePixelsOfTheTwoDrawsAtTheShowsSize) {
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {show_w, show_h}));
    for (int alpha = 0; alpha <= 255; ++alpha) {
        const int over_alpha = alpha * 97 % 256;  // every alpha once, against another
        fade(alpha, over_alpha);
        bool drawn            = false;
        const sf::Image mixed = one_pass(target, drawn);
        EXPECT_TRUE(drawn) << fading(alpha, over_alpha);
        EXPECT_LE(largest_difference(two_draws(target), mixed), slack) << fading(alpha, over_alpha);
    }
    EXPECT_TRUE(under.texture.isSmooth() && over.texture.isSmooth());
}

// Wherever the lower picture lies, scaled or not, with black on any side of it.
TEST_F(CrossFadeDraw, LeavesThePixelsOfTheTwoDrawsWhereverTheLowerPictureLies) {
    struct Placement {
        const char* what;
        sf::Vector2f position;  // of its origin, the middle of the picture
        float scale;
    };
    const Placement placements[] = {
        {"right and below the corner, cut off right", {68, 66}, 1},
        {"at half its size, inside", {40, 30}, 0.5f},
        {"at half its size, half a pixel off", {40.5f, 30.25f}, 0.5f},
    };
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {show_w, show_h}));
    for (const Placement& p : placements) {
        under.sprite.setPosition(p.position);
        under.sprite.setScale({p.scale, p.scale});
        for (const auto& alphas : alpha_pairs) {
            fade(alphas[0], alphas[1]);
            bool drawn            = false;
            const sf::Image mixed = one_pass(target, drawn);
            EXPECT_TRUE(drawn) << p.what << ", " << fading(alphas[0], alphas[1]);
            EXPECT_LE(largest_difference(two_draws(target), mixed), slack)
                << p.what << ", " << fading(alphas[0], alphas[1]);
        }
    }
}

// Through a view that scales, letterboxed or not, the pictures are filtered as their draws filter them. The pass works
// out where to sample from the point of the show, the draws from their own corners, so a filter's weights may round
// differently here and there, by a level at most.
TEST_F(CrossFadeDraw, FiltersAsTheTwoDrawsThroughAScalingView) {
    const sf::Vector2u sizes[] = {{64, 36}, {80, 36}, {150, 90}};
    for (const sf::Vector2u size : sizes) {
        sf::RenderTexture target;
        ASSERT_TRUE(resize(target, {size.x, size.y}));
        // Letterboxed as the capture tool fits the show to a size of another shape.
        const float width  = std::min(1.0f, static_cast<float>(size.y * show_w) / static_cast<float>(size.x * show_h));
        const float height = std::min(1.0f, static_cast<float>(size.x * show_h) / static_cast<float>(size.y * show_w));
        sf::View view(sf::FloatRect({0, 0}, {show_w, show_h}));
        view.setViewport(sf::FloatRect({(1 - width) / 2, (1 - height) / 2}, {width, height}));
        target.setView(view);
        for (const auto& alphas : alpha_pairs) {
            fade(alphas[0], alphas[1]);
            bool drawn            = false;
            const sf::Image mixed = one_pass(target, drawn);
            const std::string what =
                std::to_string(size.x) + "x" + std::to_string(size.y) + ", " + fading(alphas[0], alphas[1]);
            EXPECT_TRUE(drawn) << what;
            EXPECT_LE(largest_difference(two_draws(target), mixed), 1) << what;
        }
    }
}

TEST_F(CrossFadeDraw, DrawsNothingWhenTheUpperPictureLeavesAPixelUncovered) {
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {show_w, show_h}));
    fade(200, 60);
    over.sprite.setPosition({49, 27});
    bool drawn            = true;
    const sf::Image frame = one_pass(target, drawn);
    EXPECT_FALSE(drawn);
    sf::Image black;
    resize(black, {show_w, show_h}, sf::Color::Black);
    EXPECT_EQ(largest_difference(frame, black), 0);
}

// The show's own fade, through the schedule, with pictures of the catalogue's sizes set up as it sets them up: with
// the shader, every frame of it has the pixels of the frame the two draws make, and the warm-up draws its middle
// frame and leaves the catalogue's sprites as they were.
class CrossFadeSchedule : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resize(target, {1920, 1080}));
        ASSERT_TRUE(shader.load());
        load(pictures.texture_background1, pictures.sprite_background1, 2261, 3);
        load(pictures.texture_dance_tree, pictures.sprite_dance_tree, 1080, 4);
        pictures.sprite_background1.setOrigin({960, 1130});
        pictures.sprite_background1.setScale({5.5f, 5.5f});
        pictures.sprite_dance_tree.setOrigin({960, 540});
        pictures.sprite_dance_tree.setColor(sf::Color(11, 11, 11, 200));
        pictures.opaque.fill(true);  // of the two pictures drawn; the rest have no texture
    }

    static void load(sf::Texture& texture, sf::Sprite& sprite, unsigned height, unsigned seed) {
        sf::Image image = hashed_picture(1920, height, seed);
        image.flipVertically();
        ASSERT_TRUE(texture.loadFromImage(image));
        texture.setSmooth(true);
        sprite.setTexture(texture, true);
        sprite.setTextureRect(upward_rect(texture.getSize()));
    }

    sf::Image frame(float show_time, CrossFadeShader* cross_fade) {
        target.clear(sf::Color::Black);
        draw_sprite_schedule(target, pictures, show_time, PictureCopy::allowed, cross_fade);
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    CrossFadeShader shader;
    PictureCatalogue pictures;
};

TEST_F(CrossFadeSchedule, DrawsEveryFrameOfTheFadeWithThePixelsOfTheTwoDraws) {
    for (const float show_time : {110.0f, 110.25f, 110.5f, 110.99f, 111.0f}) {
        const sf::Image two_draws = frame(show_time, nullptr);
        EXPECT_LE(largest_difference(two_draws, frame(show_time, &shader)), renderer_rounding_slack())
            << "at " << show_time;
    }
    // A renderer that could not compile the shader has the two pictures drawn.
    CrossFadeShader not_loaded;
    EXPECT_EQ(largest_difference(frame(cross_fade_middle, nullptr), frame(cross_fade_middle, &not_loaded)), 0);
}

TEST_F(CrossFadeSchedule, WarmsUpWithTheMiddleFrameAndLeavesTheSpritesAsTheyWere) {
    const sf::Image middle = frame(cross_fade_middle, nullptr);
    pictures.sprite_background1.setScale({5.5f, 5.5f});
    pictures.sprite_dance_tree.setColor(sf::Color(11, 11, 11, 200));
    pictures.sprite_dance_tree.setPosition({3, 4});

    target.clear(sf::Color::Black);
    EXPECT_TRUE(warm_up_cross_fade(target, pictures, shader));
    target.display();
    EXPECT_EQ(largest_difference(middle, target.getTexture().copyToImage()), 0);
    EXPECT_EQ(pictures.sprite_background1.getScale(), sf::Vector2f(5.5f, 5.5f));
    EXPECT_EQ(pictures.sprite_dance_tree.getColor(), sf::Color(11, 11, 11, 200));
    EXPECT_EQ(pictures.sprite_dance_tree.getPosition(), sf::Vector2f(3, 4));

    CrossFadeShader not_loaded;
    EXPECT_FALSE(warm_up_cross_fade(target, pictures, not_loaded));
}

}  // namespace
