#include "effects/bars.h"
#include "effects/sine_dial.h"
#include "effects/spin_angle.h"
#include "engine3d/object_scenes.h"
#include "shell/show.h"
#include "sprites/picture_catalogue.h"
#include "sprites/sprite_schedule.h"
#include "text/end_credits.h"
#include "text/title_words.h"

void run_timeline(sf::RenderTarget& target, ShowAssets& show, ShowState& state, float show_time) {
    PictureCatalogue& pictures = show.pictures;
    draw_sprite_schedule(target, pictures, show_time);                  // A: pictures at the back
    run_object_scenes(target, show.models, pictures, show_time);       // B: 3D objects
    state.spin_angle = step_spin_angle(state.spin_angle);              // every frame, whatever the time
    draw_bars(target, state.spin_angle, show_time);                    // D: sweep and cross bars
    draw_dial_calls(target, pictures.sprite_spectrum, pictures.texture_spectrum, show.dial_text, state.spin_angle,
                    show_time);                                        // E: the sine-cosine dial
    draw_title_and_beat_words(target, show.caption_text, show_time);  // F: title and beat words
    draw_end_credits(target, show.caption_text, show_time, state.cq_played, show.play_cq);  // G: credits, radio call
}
