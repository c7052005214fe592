// ignite-rehearse: plays the show in a window under keys, to jump to any moment of it, pause, step and loop a
// stretch with the music in step. It loads the show exactly as the show does and draws with its timeline.

#include <SFML/Graphics/RenderWindow.hpp>
#include <filesystem>
#include <memory>
#include <optional>

#include "live/show_window.h"
#include "offscreen/show_folder.h"
#include "options.h"
#include "player.h"
#include "show/renderer_warm_up.h"
#include "show/startup.h"
#include "show/stop_signals.h"

namespace {

int rehearse(const RehearsalOptions& options) {
    std::unique_ptr<sf::RenderWindow> window;
    const auto open = [&options]() -> std::unique_ptr<sf::RenderWindow> {
        auto opened = std::make_unique<sf::RenderWindow>();
        if (!open_rehearsal_window(*opened, options.fullscreen, {rehearsal_width, rehearsal_height})) {
            return nullptr;
        }
        return opened;
    };
    if (const auto status = start_show_window(window, open)) {
        return *status;
    }

    ShowResources show;
    if (const auto status = load_show_or_end(show)) {
        return *status;
    }
    ShowAssets assets = show_assets(show);
    assets.flashing   = options.flashing;
    warm_up_renderer(*window, assets);
    run_rehearsal(*window, show, options);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    RehearsalOptions options;
    if (const std::optional<int> status = read_rehearsal_options(argc, argv, options)) {
        return *status;
    }
    // As the capture tool does: filez/ here, or else the installed show's beside the program.
    if (const auto folder = find_show_folder(std::filesystem::current_path(), this_program())) {
        std::filesystem::current_path(*folder);
    }
    // As in the show, INT, TERM and HUP end the rehearsal in order, giving a full screen its mode back.
    catch_stop_signals();
    const int status = rehearse(options);
    end_by_caught_signal();
    return status;
}
