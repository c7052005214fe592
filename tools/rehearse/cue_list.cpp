#include "cue_list.h"

#include "effects/bar_layout.h"
#include "effects/dial_layout.h"
#include "engine3d/object_scenes.h"
#include "sprites/sprite_schedule.h"
#include "text/show_script.h"

namespace {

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

template <typename Cues>
void add_text_cues(std::vector<std::string>& cues, const char* block, const Cues& table, float show_time) {
    for (const TextCue& cue : table) {
        if (cue.window.contains(show_time)) {
            cues.push_back(std::string(block) + cue.text);
        }
    }
}

}  // namespace

std::vector<std::string> cues_drawing_at(float show_time) {
    std::vector<std::string> cues;
    for (const SpriteCue& cue : sprite_cues) {
        if (sprite_cue_runs(cue, show_time) && timed_sprite_frame(cue.timing, show_time).drawn) {
            cues.push_back(std::string("A: sprite_") + picture_name(cue.sprite) + " (" +
                           phase_name(timed_sprite_phase(cue.timing, show_time)) + ")");
        }
    }
    for (int i = 0; i < object_scene_count; ++i) {
        if (object_scenes[i].window.contains(show_time)) {
            cues.push_back("B: scene " + std::to_string(i + 1) + " " + scene_model_name(object_scenes[i]));
        }
    }
    if (sweep_bars_window.contains(show_time)) {
        cues.push_back("D: sweep bars");
    }
    if (cross_bars_window.contains(show_time)) {
        cues.push_back("D: cross bars");
    }
    for (const DialCall& call : dial_calls) {
        if (call.window.contains(show_time)) {
            cues.push_back("E: dial, " + std::to_string(call.count) + (call.count == 1 ? " copy" : " copies"));
        }
    }
    add_text_cues(cues, "F: ", title_and_beat_cues, show_time);
    add_text_cues(cues, "G: ", end_credit_cues, show_time);
    return cues;
}
