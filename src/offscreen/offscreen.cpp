/*
 * Prepares an offscreen render texture for capture and renders single show frames into it.
 * load_show_offscreen loads the show, then makes the target, then warms the renderer on it. It
 * returns an exit status at the first step that fails.
 */
#include "offscreen/offscreen.h"

#include <iostream>

#include "common/sfml_compat.h"
#include "show/renderer_warm_up.h"
#include "show/screen_fit.h"
#include "show/startup.h"
#include "sprites/picture_catalogue.h"

void render_frame(sf::RenderTexture& target, ShowAssets& show, float show_time, int spin_angle, LayerSet layers) {
    ShowState state;
    // The timeline steps the angle once before the bars read it.
    state.spin_angle = spin_angle_before(spin_angle);
    state.cq_played  = true;  // a single frame makes no sound
    draw_show_frame(target, show, state, show_time, layers);
    target.display();
}

bool make_capture_target(sf::RenderTexture& target, ShowResources& show, CaptureSize size, const char* program) {
    // When the resize fails, the show's picture and glyph settings are left as they were.
    if (!resize(target, {size.width, size.height})) {
        std::cerr << program << ": cannot create a " << size.width << "x" << size.height << " render texture"
                  << std::endl;
        return false;
    }
    show.picture_copy = PictureCopy::allowed;
    // At the native size nothing is fitted or smoothed, so the show draws pixel for pixel as it
    // does on the live screen.
    if (!size.native()) {
        fit_show_to(target);
        smooth_all_pictures(show.pictures);
        show.glyph_sizing = GlyphSizing::target;
    }
    return true;
}

std::optional<int> load_show_or_status(ShowResources& show) {
    const StartupOutcome outcome = load_show(show, std::cout);
    if (outcome != StartupOutcome::ready) {
        return exit_status(outcome);
    }
    return std::nullopt;
}

std::optional<int> load_show_offscreen(ShowResources& show, sf::RenderTexture& target, const char* program,
                                       CaptureSize size) {
    if (const auto status = load_show_or_status(show)) {
        return status;
    }
    if (!make_capture_target(target, show, size, program)) {
        return 1;
    }
    // Warming up draws into the target, so it can only run once the target has been made.
    warm_up_renderer(target, show_assets(show));
    return std::nullopt;
}
