#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <functional>

#include "common/flashing.h"
#include "sprites/picture_copy.h"
#include "text/text_cue.h"

struct PictureCatalogue;
class CrossFadeShader;
struct ModelStore;

// The long-lived objects every frame draws with; they are owned by whoever ran the start-up.
struct ShowAssets {
    PictureCatalogue& pictures;
    ModelStore& models;
    sf::Text& dial_text;
    sf::Text& caption_text;
    std::function<void()> play_cq;                     // starts the radio call; the live show plays it on the music
    GlyphSizing glyph_sizing    = GlyphSizing::show;   // whose pixels the captions' glyphs are rendered for
    PictureCopy picture_copy    = PictureCopy::never;  // whether the target takes pictures as copies
    CrossFadeShader* cross_fade = nullptr;             // draws a cross-fade of two pictures in one pass, when ready
    Flashing flashing           = Flashing::full;      // whether what flashes past the thresholds is drawn softer
};

// What the show carries from one frame to the next.
struct ShowState {
    int spin_angle = 0;      // degrees, 0 to 359, stepped once per frame
    bool cq_played = false;  // set when the radio call has been started
};

// What a block draws, so that a frame can be drawn with some layers left out (the text left off to see what lies
// under the lines, for one).
enum class Layer { pictures, objects, effects, text };

// The timeline's blocks, for whoever names one; the table says where each stands.
enum class Block { sprites, objects, angle_step, bars, dial, words, credits };

// One block of the show's script: everything of one layer that may draw at `show_time`.
struct TimelineBlock {
    Block block;
    const char* name;  // its letter, then what it draws
    Layer layer;
    void (*run)(sf::RenderTarget& target, ShowAssets& show, ShowState& state, float show_time);
};

// The blocks in the order a frame runs them, which is also their layering order, back to front.
constexpr int timeline_block_count = 7;
extern const TimelineBlock timeline_blocks[timeline_block_count];

constexpr float show_end_time = 172.0f;  // seconds; the first frame at or past it is the last

// The letter a block goes by, the first of its name in the table.
char block_letter(Block block);

// A set of the timeline's layers, one bit for each.
using LayerSet = unsigned;
constexpr LayerSet layer_bit(Layer layer) {
    return 1u << static_cast<unsigned>(layer);
}
constexpr LayerSet all_layers =
    layer_bit(Layer::pictures) | layer_bit(Layer::objects) | layer_bit(Layer::effects) | layer_bit(Layer::text);

// Draws one frame of the show at `show_time` into `target`, the same for the screen and for any offscreen copy:
// black, then every block of the layers in `layers`, in turn. Presenting it is left to the owner of the target.
void draw_show_frame(sf::RenderTarget& target, ShowAssets& show, ShowState& state, float show_time,
                     LayerSet layers = all_layers);
