/*
 * Builds the list of what draws at a show time by asking, in a fixed order, the sprite cues, the
 * object scenes, the two bar windows, the dial calls and the two text tables, so the list comes
 * out in that order. Each entry starts with its block's letter and a colon. Every source except
 * the sprites is listed only when the time falls inside its window.
 */
#include "cue_list.h"

#include "effects/bar_layout.h"
#include "effects/dial_layout.h"
#include "engine3d/object_scenes.h"
#include "show/show.h"
#include "sprites/sprite_schedule.h"
#include "text/show_script.h"

namespace {

// For a value that matches none of the three phases, the empty string after the switch is
// returned.
const char* phase_name(SpritePhase phase) {
    switch (phase) {
        case SpritePhase::fade_in:
            return "fade-in";
        case SpritePhase::hold:
            return "hold";
        case SpritePhase::fade_out:
            return "fade-out";
    }
    return "";
}

// How a cue of `block` starts: the block's letter in the timeline, then a colon.
std::string cue_of(Block block) {
    return std::string(1, block_letter(block)) + ": ";
}

// A template, so both text tables can be walked by range-for whatever their container type. Every
// cue whose window holds the time is added in table order, so overlapping cues each get an entry.
template <typename Cues>
void add_text_cues(std::vector<std::string>& cues, Block block, const Cues& table, float show_time) {
    for (const TextCue& cue : table) {
        if (cue.window.contains(show_time)) {
            cues.push_back(cue_of(block) + cue.text);
        }
    }
}

}  // namespace

std::vector<std::string> cues_drawing_at(float show_time) {
    std::vector<std::string> cues;
    for (const SpriteCue& cue : sprite_cues) {
        // A running sprite cue is listed only when its timed frame is actually drawn at this
        // moment.
        if (sprite_cue_runs(cue, show_time) && timed_sprite_frame(cue.timing, show_time).drawn) {
            cues.push_back(cue_of(Block::sprites) + "sprite_" + picture_name(cue.sprite) + " (" +
                           phase_name(timed_sprite_phase(cue.timing, show_time)) + ")");
        }
    }
    for (int i = 0; i < object_scene_count; ++i) {
        if (object_scenes[i].window.contains(show_time)) {
            // Scenes are numbered from 1 here, so index 3 is shown as "scene 4".
            cues.push_back(cue_of(Block::objects) + "scene " + std::to_string(i + 1) + " " +
                           scene_model_name(object_scenes[i]));
        }
    }
    if (sweep_bars_window.contains(show_time)) {
        cues.push_back(cue_of(Block::bars) + "sweep bars");
    }
    if (cross_bars_window.contains(show_time)) {
        cues.push_back(cue_of(Block::bars) + "cross bars");
    }
    for (const DialCall& call : dial_calls) {
        if (call.window.contains(show_time)) {
            // The count picks the word: 1 gives "1 copy", 6 gives "6 copies".
            cues.push_back(cue_of(Block::dial) + "dial, " + std::to_string(call.count) +
                           (call.count == 1 ? " copy" : " copies"));
        }
    }
    add_text_cues(cues, Block::words, title_and_beat_cues, show_time);
    add_text_cues(cues, Block::credits, end_credit_cues, show_time);
    return cues;
}
