#include "show/startup.h"

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "common/sfml_compat.h"
#include "engine3d/model_store.h"
#include "show/startup_trace.h"
#include "text/glyph_preload.h"

namespace {

constexpr int font_pause_ms = 3000;  // the wait after a font that did not load

// The bytes the model store may take: no limit, unless the environment variable IGNITE_STORE_MEMORY_LIMIT gives
// one, so that a test can run the very program that ships out of store memory.
std::size_t store_memory_limit() {
    if (const char* bytes = std::getenv("IGNITE_STORE_MEMORY_LIMIT")) {
        return static_cast<std::size_t>(std::strtoull(bytes, nullptr, 10));
    }
    return StoreMemory::unlimited;
}

}  // namespace

StartupResult load_show(ShowResources& show) {
    if (!read_radio_call(radio_call_file, show.sound)) {
        return StartupResult{StartupOutcome::cq_missing, {}, {}};
    }
    mark_startup_step("sound");

    MadeStore made = make_model_store(store_memory_limit());
    if (made.store == nullptr) {
        return StartupResult{StartupOutcome::store_exhausted, {made.failure, 0}, {}};
    }
    show.models = std::move(made.store);
    mark_startup_step("store");

    if (!open_font(show.show_font, font_file)) {
        return StartupResult{StartupOutcome::asset_missing, {"FONT NOT LOADED", font_pause_ms}, {}};
    }
    show.dial_text.setFont(show.show_font);
    show.dial_text.setString("Hello world");
    show.dial_text.setCharacterSize(24);
    show.dial_text.setFillColor(sf::Color::White);
    mark_startup_step("font");

    if (const std::optional<LoadFailure> failure = load_picture_catalogue(show.pictures)) {
        return StartupResult{StartupOutcome::asset_missing, *failure, {}};
    }
    // Compiled here rather than at its first frame; a renderer without shaders draws the fade as two pictures.
    show.cross_fade.load();
    mark_startup_step("pictures");

    show.caption_text.setFont(show.show_font);

    if (!check_music(music_file, show.sound)) {
        return StartupResult{StartupOutcome::asset_missing, {"NOT LOADED", 0}, {}};
    }
    mark_startup_step("music");

    std::ostringstream model_faults;
    load_show_models(*show.models, model_faults);
    mark_startup_step("models");

    preload_show_glyphs(show.caption_text);
    // The pictures' decoding buffers are free again; what the heap keeps of them goes back to the system, and the
    // frames' own blocks, far smaller, are taken and kept from here on.
    malloc_trim(0);
    mark_startup_step("glyphs");
    return StartupResult{StartupOutcome::ready, {}, model_faults.str()};
}

void report_startup(const StartupResult& result, std::ostream& out) {
    out << result.model_faults << std::flush;
    if (result.failure.line != nullptr) {
        out << result.failure.line << std::endl;
    }
    if (result.failure.pause_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(result.failure.pause_ms));
    }
}

StartupOutcome load_show(ShowResources& show, std::ostream& out) {
    const StartupResult result = load_show(show);
    report_startup(result, out);
    return result.outcome;
}

int exit_status(StartupOutcome outcome) {
    switch (outcome) {
        case StartupOutcome::ready:
            return 0;
        case StartupOutcome::cq_missing:
            // Seen as 255 by whoever started the show: the one failure that says nothing is told by its status.
            return -1;
        case StartupOutcome::store_exhausted:
        case StartupOutcome::asset_missing:
            return 1;
    }
    return 1;
}

std::optional<int> load_show_or_end(ShowResources& show) {
    const StartupOutcome outcome = load_show(show, std::cout);
    if (outcome == StartupOutcome::store_exhausted) {
        std::exit(exit_status(outcome));
    }
    if (outcome != StartupOutcome::ready) {
        return exit_status(outcome);
    }
    return std::nullopt;
}

ShowAssets show_assets(ShowResources& show) {
    ShowAssets assets{show.pictures, *show.models, show.dial_text, show.caption_text, [] {}};
    assets.glyph_sizing = show.glyph_sizing;
    assets.picture_copy = show.picture_copy;
    assets.cross_fade   = &show.cross_fade;
    return assets;
}
