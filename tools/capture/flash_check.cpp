/*
 * Drives the flash check. Each planned frame of the span is rendered offscreen and read back from
 * OpenGL. Its pixels are reduced to blocks of linear colour and fed to a FlashCounter. Each
 * second's counts are printed as soon as that second is complete. At the end it prints the
 * stretches of seconds over the threshold and returns 1 when there are any.
 */
#include "flash_check.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <cstdio>
#include <vector>

#include "flashes.h"
#include "offscreen/frame_plan.h"
#include "offscreen/offscreen.h"
#include "show/startup.h"

namespace {

// A second's line. The busiest field's centre is given in screen pixels from the top left: the analysed blocks are
// `shrink` wide, and the frames are read bottom row first.
void print_second(const FlashSecond& s, int most, int shrink) {
    char busiest[32] = "-";
    if (s.busiest_x >= 0) {
        // glReadPixels rows start at the bottom, so y is flipped against capture_height; with
        // shrink 2, block row 100 lies 200 pixels up from the bottom.
        std::snprintf(busiest, sizeof busiest, "%d,%d", s.busiest_x * shrink,
                      static_cast<int>(capture_height) - s.busiest_y * shrink);
    }
    std::printf("%5ld-%ld s %9d %5d %8.0f%% %14s%s\n", s.second, s.second + 1, s.general, s.red, 100 * s.worst_share,
                busiest, s.fails(most) ? "  over" : "");
    std::fflush(stdout);
}

}  // namespace

int check_flashes(const FlashRequest& request) {
    ShowResources show;
    sf::RenderTexture target;
    if (const auto status = load_show_offscreen(show, target, "ignite-capture")) {
        return *status;
    }
    ShowAssets assets    = show_assets(show);
    // A no-op play_cq, so that drawing frames for analysis triggers nothing through it.
    assets.play_cq       = [] {};
    assets.flashing      = request.flashing;
    const FrameSpan span = plan_frames(request.from, request.to, steady_fps);
    ShowState state;
    // Starting the spin at the angle it has on entering the first frame makes a span that begins
    // mid-show look as it does in a full run.
    state.spin_angle = spin_angle_entering(span.first);

    const int width = static_cast<int>(capture_width), height = static_cast<int>(capture_height);
    std::vector<std::uint8_t> pixels(capture_width * capture_height * 4);
    FlashCounter counter((width + request.shrink - 1) / request.shrink, (height + request.shrink - 1) / request.shrink,
                         steady_fps, span.first, request.field_scale);
    std::printf("second     general   red  worst field  busiest field\n");
    std::size_t printed = 0;
    for (long frame = span.first; frame <= span.last; ++frame) {
        draw_show_frame(target, assets, state, planned_show_time(frame));
        target.display();
        // The render texture's context must be active for glReadPixels to read from it.
        static_cast<void>(target.setActive(true));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        counter.add(linear_frame(pixels.data(), width, height, request.shrink));
        // A second is done once the next has begun.
        for (; printed + 1 < counter.seconds().size(); ++printed) {
            print_second(counter.seconds()[printed], request.threshold, request.shrink);
        }
    }
    // After the last frame, the unfinished second is printed too.
    for (; printed < counter.seconds().size(); ++printed) {
        print_second(counter.seconds()[printed], request.threshold, request.shrink);
    }
    const auto stretches = failing_stretches(counter.seconds(), request.threshold);
    std::printf("over the threshold (more than %d general or red flashes in a second):", request.threshold);
    for (const auto& [first, last] : stretches) {
        // Printed as half-open ranges: a stretch of seconds 5 to 7 reads 5-8 s.
        std::printf(" %ld-%ld s", first, last + 1);
    }
    std::printf("%s\n", stretches.empty() ? " none" : "");
    return stretches.empty() ? 0 : 1;
}
