/*
 * Renders single frames of the show offscreen. steady_spin_angle gives the spin angle a live 60
 * fps run has at a time, render_frame rolls that angle back one step before drawing so the
 * timeline's own step lands on it, and load_show_offscreen loads the show and the render texture
 * before any frame is drawn.
 */
#include "offscreen.h"

#include <cmath>
#include <iostream>

#include "shell/startup.h"

int steady_spin_angle(double seconds) {
    // Rounds to the nearest frame of a 60 fps run; for example, 30 s gives frame 1800 and angle
    // 1801 mod 360 = 1.
    const long frame = std::lround(seconds * capture_fps);
    return static_cast<int>((frame + 1) % 360);
}

float frame_show_time(double seconds) { return static_cast<float>(seconds); }

void render_frame(sf::RenderTexture& target, ShowAssets& show, float show_time, int spin_angle, LayerSet layers) {
    ShowState state;
    // The timeline steps the angle once before the bars read it.
    state.spin_angle = (spin_angle + 359) % 360;
    state.cq_played  = true;  // a single frame makes no sound
    draw_show_frame(target, show, state, show_time, layers);
    target.display();
}

std::optional<int> load_show_offscreen(ShowResources& show, sf::RenderTexture& target, const char* program) {
    const StartupOutcome outcome = load_show(show, std::cout);
    if (outcome != StartupOutcome::ready) {
        // Any start-up outcome other than ready ends the load with that outcome's exit status.
        return exit_status(outcome);
    }
    if (!target.create(capture_width, capture_height)) {
        std::cerr << program << ": cannot create a 1920x1080 render texture" << std::endl;
        return 1;
    }
    return std::nullopt;
}
