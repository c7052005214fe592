/*
 * Fills the script table with one lambda per block, each handing the fields of ShowAssets and
 * ShowState its effect needs to that effect's draw call. A frame clears to black and runs the rows
 * in table order, skipping any row whose layer is not in the set.
 */
#include "effects/bars.h"
#include "effects/sine_dial.h"
#include "effects/spin_angle.h"
#include "engine3d/object_scenes.h"
#include "show/show.h"
#include "sprites/picture_catalogue.h"
#include "sprites/sprite_schedule.h"
#include "text/end_credits.h"
#include "text/title_words.h"

// clang-format off
const TimelineBlock timeline_blocks[timeline_block_count] = {
    {Block::sprites, "A sprites", Layer::pictures,
     [](sf::RenderTarget& target, ShowAssets& show, ShowState&, float show_time) {
         draw_sprite_schedule(target, show.pictures, show_time, show.picture_copy, show.cross_fade);
     }},
    {Block::objects, "B objects", Layer::objects,
     [](sf::RenderTarget& target, ShowAssets& show, ShowState&, float show_time) {
         run_object_scenes(target, show.models, bob_sprites(show.pictures), show_time, show.flashing);
     }},
    // The spin angle steps in every frame, whatever the time, before the bars and the dial read it; a steady run
    // counts on this order (shell/steady_run.h).
    {Block::angle_step, "angle step", Layer::effects,
     [](sf::RenderTarget&, ShowAssets&, ShowState& state, float) {
         // Being in the effects layer, this step is skipped along with the bars and dial when a
         // frame leaves effects out, so the angle then holds still.
         state.spin_angle = step_spin_angle(state.spin_angle);
     }},
    {Block::bars, "D bars", Layer::effects,
     [](sf::RenderTarget& target, ShowAssets&, ShowState& state, float show_time) {
         draw_bars(target, state.spin_angle, show_time);
     }},
    {Block::dial, "E dial", Layer::effects,
     [](sf::RenderTarget& target, ShowAssets& show, ShowState& state, float show_time) {
         draw_dial_calls(target, show.pictures.sprite_spectrum, show.pictures.texture_spectrum, show.dial_text,
                         state.spin_angle, show_time, show.flashing);
     }},
    {Block::words, "F words", Layer::text,
     [](sf::RenderTarget& target, ShowAssets& show, ShowState&, float show_time) {
         draw_title_and_beat_words(target, show.caption_text, show_time, show.glyph_sizing);
     }},
    {Block::credits, "G credits", Layer::text,
     [](sf::RenderTarget& target, ShowAssets& show, ShowState& state, float show_time) {
         // The only block handed the radio call and the flag that records its start.
         draw_end_credits(target, show.caption_text, show_time, state.cq_played, show.play_cq,
                          show.glyph_sizing);
     }},
};
// clang-format on

char block_letter(Block block) {
    for (const TimelineBlock& row : timeline_blocks) {
        if (row.block == block) {
            // The letter is the name's first character, so Block::angle_step, named "angle step",
            // gives 'a'.
            return row.name[0];
        }
    }
    // Reached only for a value matching none of the seven rows.
    return '?';
}

void draw_show_frame(sf::RenderTarget& target, ShowAssets& show, ShowState& state, float show_time, LayerSet layers) {
    // No block clears, so each frame starts from black and the rows layer back to front.
    target.clear(sf::Color::Black);
    for (const TimelineBlock& block : timeline_blocks) {
        // For example, all_layers without layer_bit(Layer::text) (bit 8) skips the words and
        // credits rows but runs the other five.
        if (layers & layer_bit(block.layer)) {
            block.run(target, show, state, show_time);
        }
    }
}
