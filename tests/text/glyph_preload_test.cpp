// The glyph pages the preload builds against those the frames of a steady run build on their own, with the
// show's font from the repository's filez/ (needs a display for the pages' textures).

#include "text/glyph_preload.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/sfml_compat.h"
#include "scratch_show.h"
#include "text/end_credits.h"
#include "text/show_script.h"
#include "text/title_words.h"

namespace {

constexpr unsigned character_sizes[] = {21, 41, 241};  // every size a cue uses
constexpr int frames_of_the_show     = 172 * 60;       // a steady 60 fps run, first frame at 0 s

// Blocks F and G of every frame of a steady run, in order, into a small target: all that matters here is
// which glyphs the lines ask for, and when.
void run_the_words_of_every_frame(sf::Text& caption_text) {
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {16, 16}));
    for (int frame = 0; frame <= frames_of_the_show; ++frame) {
        const float show_time = static_cast<float>(frame) / 60.0f;
        bool cq_played        = true;
        draw_title_and_beat_words(target, caption_text, show_time);
        draw_end_credits(target, caption_text, show_time, cq_played, [] {});
    }
}

::testing::AssertionResult same_page(const sf::Font& seen, const sf::Font& expected, unsigned size) {
    const sf::Image a = seen.getTexture(size).copyToImage();
    const sf::Image b = expected.getTexture(size).copyToImage();
    if (a.getSize() != b.getSize()) {
        return ::testing::AssertionFailure() << "the pages of size " << size << " differ in size";
    }
    if (std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t{a.getSize().x} * a.getSize().y * 4) != 0) {
        return ::testing::AssertionFailure() << "the pages of size " << size << " differ in their pixels";
    }
    return ::testing::AssertionSuccess();
}

class GlyphPreload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(open_font(by_frames_font, repository_assets() + "/commodore.ttf"));
        ASSERT_TRUE(open_font(preloaded_font, repository_assets() + "/commodore.ttf"));
        by_frames.setFont(by_frames_font);
        preloaded.setFont(preloaded_font);
    }

    sf::Font by_frames_font;
    sf::Font preloaded_font;
    sf::Text by_frames = make_text(by_frames_font);
    sf::Text preloaded = make_text(preloaded_font);
};

// Same pages, pixel for pixel, and every glyph of every line in the same place on them.
TEST_F(GlyphPreload, BuildsThePagesTheFramesWouldBuild) {
    run_the_words_of_every_frame(by_frames);
    preload_show_glyphs(preloaded);
    for (const unsigned size : character_sizes) {
        EXPECT_TRUE(same_page(preloaded_font, by_frames_font, size));
    }
    auto same_places = [&](const TextCue& cue) {
        for (const char* c = cue.text; *c != '\0'; ++c) {
            const auto code = static_cast<std::uint32_t>(static_cast<unsigned char>(*c));
            EXPECT_EQ(preloaded_font.getGlyph(code, cue.character_size, false).textureRect,
                      by_frames_font.getGlyph(code, cue.character_size, false).textureRect)
                << "'" << *c << "' of \"" << cue.text << "\"";
        }
    };
    for (const TextCue& cue : title_and_beat_cues) {
        same_places(cue);
    }
    for (const TextCue& cue : end_credit_cues) {
        same_places(cue);
    }
}

// After the preload the frames find every glyph they need: no page changes as the show runs.
TEST_F(GlyphPreload, LeavesNothingForTheFramesToRender) {
    preload_show_glyphs(preloaded);
    sf::Font untouched;
    ASSERT_TRUE(open_font(untouched, repository_assets() + "/commodore.ttf"));
    sf::Text again(preloaded);
    again.setFont(untouched);
    preload_show_glyphs(again);
    run_the_words_of_every_frame(preloaded);
    for (const unsigned size : character_sizes) {
        EXPECT_TRUE(same_page(preloaded_font, untouched, size));
    }
}

}  // namespace
