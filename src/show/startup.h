#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "common/load_failure.h"
#include "common/sfml_compat.h"
#include "common/show_files.h"
#include "engine3d/model_store.h"
#include "show/show.h"
#include "show/sound_files.h"
#include "sprites/cross_fade.h"
#include "sprites/picture_catalogue.h"

// The files start-up reads itself, under the working directory; the pictures and the models name theirs in their
// own tables.
constexpr const char* radio_call_file = SHOW_FILE("CQ.wav");
constexpr const char* font_file       = SHOW_FILE("commodore.ttf");
constexpr const char* music_file      = SHOW_FILE("IGNITION_VAVAR-fine.ogg");

// Everything the show loads after its window, as members in creation order, so that they are released in
// reverse order of creation. The model store is kept here to the end with the rest, rather than left for the
// system to take back at exit, so that the show ends having let go of everything it took.
struct ShowResources {
    SoundFiles sound;  // read without a sound device: only a program that plays sound opens one
    std::unique_ptr<ModelStore> models;
    sf::Font show_font;
    sf::Text dial_text = make_text(show_font);
    PictureCatalogue pictures;
    CrossFadeShader cross_fade;  // compiled with the pictures; not ready where the renderer has no shaders
    sf::Text caption_text    = make_text(show_font);
    GlyphSizing glyph_sizing = GlyphSizing::show;   // set by whoever draws the show at another size than its own
    PictureCopy picture_copy = PictureCopy::never;  // set by whoever draws the show into an offscreen target
};

enum class StartupOutcome {
    ready,            // everything is loaded; no sound device has been opened
    cq_missing,       // the radio call did not load; nothing is said
    store_exhausted,  // a model store allocation failed; its line is said
    asset_missing,    // the font, a picture or the music did not load; its line is said and its wait waited
};

// How start-up went and what is to be said about it.
struct StartupResult {
    StartupOutcome outcome = StartupOutcome::ready;
    LoadFailure failure;       // what stopped it, when the outcome is not ready
    std::string model_faults;  // one line for each malformed model, as the model reader words it
};

// Runs the loading steps of start-up, from the radio call to the ten models, from "filez/" under the working
// directory, then renders the glyphs of the timed lines. Stops at the first failure. Writes nothing and waits for
// nothing: that is left to report_startup.
StartupResult load_show(ShowResources& show);

// What every program that loads the show says about it: the malformed models' lines, or the line of the failure
// that stopped it, each flushed, on `out`; then the failure's wait.
void report_startup(const StartupResult& result, std::ostream& out);

// load_show and report_startup in one, for the programs that report at once.
StartupOutcome load_show(ShowResources& show, std::ostream& out);

// The process exit status that ends a start-up with this outcome.
int exit_status(StartupOutcome outcome);

// Loads the show for a program that plays it in a window, as the show does: its lines on standard output, then
// nothing when it is ready, or else the exit status to end with. A model store that cannot be had ends the process
// at once, releasing nothing in order.
std::optional<int> load_show_or_end(ShowResources& show);

// The frame loop's view of the loaded show, whose radio call starts nothing until the program that plays it says
// how.
ShowAssets show_assets(ShowResources& show);
