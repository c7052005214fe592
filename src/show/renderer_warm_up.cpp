#include "show/renderer_warm_up.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "common/sfml_compat.h"
#include "effects/bar_layout.h"
#include "effects/dial_layout.h"
#include "engine3d/object_scenes.h"
#include "sprites/picture_catalogue.h"
#include "sprites/picture_drawing.h"
#include "sprites/sprite_schedule.h"
#include "text/show_script.h"

namespace {

// A moment well inside `window`: its middle, in the show's single precision.
float inside(const TimeWindow& window) {
    return static_cast<float>((window.from + window.to) / 2);
}

// The first cue of each character size, in table order.
template <std::size_t N>
void add_cue_moments(std::vector<WarmUpMoment>& moments, Block block, const std::array<TextCue, N>& cues) {
    std::vector<unsigned> sizes;
    for (const TextCue& cue : cues) {
        if (std::find(sizes.begin(), sizes.end(), cue.character_size) == sizes.end()) {
            sizes.push_back(cue.character_size);
            moments.push_back({block, inside(cue.window)});
        }
    }
}

// The side of the corner of a picture drawn in the warm-up, in texels: small enough to cost nothing to fill.
constexpr int corner_texels = 16;

// Draws a corner of every picture at whole pixels, as a gliding or standing picture is drawn, and scaled, as a bob
// or the dial is, each half translucent and opaque: the opaque draws of an opaque picture go without blending.
void draw_every_picture(sf::RenderTarget& target, PictureCatalogue& pictures) {
    for (int row = 0; row < picture_count; ++row) {
        const PictureSource source = picture_source(pictures, row);
        const sf::Vector2u size    = source.texture->getSize();
        sf::Sprite corner(*source.texture,
                          sf::IntRect({0, 0}, {std::min<int>(corner_texels, static_cast<int>(size.x)),
                                               std::min<int>(corner_texels, static_cast<int>(size.y))}));
        for (const float scale : {1.0f, 0.5f}) {
            for (const std::uint8_t alpha : {std::uint8_t{128}, std::uint8_t{255}}) {
                corner.setScale({scale, scale});
                corner.setColor(sf::Color(255, 255, 255, alpha));
                draw_picture(target, corner, source, PictureCopy::never);
            }
        }
    }
}

}  // namespace

std::vector<WarmUpMoment> warm_up_moments() {
    std::vector<WarmUpMoment> moments;
    for (const ObjectScene& scene : object_scenes) {
        moments.push_back({Block::objects, inside(scene.window)});
    }
    moments.push_back({Block::bars, inside(sweep_bars_window)});
    moments.push_back({Block::bars, inside(cross_bars_window)});
    for (const DialCall& call : dial_calls) {
        moments.push_back({Block::dial, inside(call.window)});
    }
    add_cue_moments(moments, Block::words, title_and_beat_cues);
    add_cue_moments(moments, Block::credits, end_credit_cues);
    return moments;
}

void warm_up_renderer(sf::RenderTarget& target, const ShowAssets& show) {
    // What the blocks set on the show's long-lived objects, kept to be put back.
    const BobSprites bobs = bob_sprites(show.pictures);
    std::array<std::optional<sf::Sprite>, bob_picture_count + 1> kept_bobs;
    for (std::size_t i = 0; i < bobs.size(); ++i) {
        if (bobs[i] != nullptr) {
            kept_bobs[i] = *bobs[i];
        }
    }
    const sf::Sprite kept_spectrum = show.pictures.sprite_spectrum;
    const sf::Text kept_dial_text  = show.dial_text;
    const sf::Text kept_caption    = show.caption_text;
    const sf::View kept_view       = target.getView();

    draw_every_picture(target, show.pictures);

    // The blocks draw their shapes, outlines, bobs and lines as in the show, shrunk into a corner. The lines are
    // drawn with the glyphs of the show's own sizes, rendered at loading, so that no glyph is added to the font.
    sf::View corner               = kept_view;
    const sf::FloatRect& viewport = kept_view.getViewport();
    corner.setViewport({rect_position(viewport), rect_size(viewport) / 8.0f});
    target.setView(corner);
    ShowAssets quiet   = show;
    quiet.play_cq      = [] {};
    quiet.glyph_sizing = GlyphSizing::show;
    for (const WarmUpMoment& moment : warm_up_moments()) {
        ShowState state;
        state.cq_played = true;
        for (const TimelineBlock& block : timeline_blocks) {
            if (block.block == moment.block) {
                block.run(target, quiet, state, moment.show_time);
            }
        }
    }

    target.setView(kept_view);
    // The one-pass cross-fade of two pictures, at the frame's own size and view, for its shader's code depends on
    // how the pictures are filtered. It comes last: drawn before the blocks' shapes and lines, its code was built
    // again at the fade's first frame.
    if (show.cross_fade != nullptr) {
        warm_up_cross_fade(target, show.pictures, *show.cross_fade);
    }
    target.clear(sf::Color::Black);
    for (std::size_t i = 0; i < bobs.size(); ++i) {
        if (bobs[i] != nullptr) {
            *bobs[i] = *kept_bobs[i];
        }
    }
    show.pictures.sprite_spectrum = kept_spectrum;
    show.dial_text                = kept_dial_text;
    show.caption_text             = kept_caption;
}
