#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <iosfwd>
#include <memory>

#include "engine3d/model_store.h"
#include "shell/show.h"
#include "sprites/picture_catalogue.h"

// The files start-up reads itself, under the working directory; the pictures and the models name theirs in their
// own tables.
constexpr const char* radio_call_file = "filez/CQ.wav";
constexpr const char* font_file       = "filez/commodore.ttf";
constexpr const char* music_file      = "filez/IGNITION_VAVAR-fine.ogg";

// Everything the show loads after its window, as members in creation order, so that they are released in
// reverse order of creation, the model store with the rest.
struct ShowResources {
    sf::SoundBuffer cq_buffer;
    sf::Sound cq_sound;
    std::unique_ptr<ModelStore> models;
    sf::Font show_font;
    sf::Text dial_text;
    PictureCatalogue pictures;
    sf::Text caption_text;
    sf::Music music;
};

enum class StartupOutcome {
    ready,            // everything is loaded; the music is opened but not started
    cq_missing,       // the radio call did not load; nothing was written
    store_exhausted,  // a model store allocation failed; its message was written
    asset_missing,    // the font, a picture or the music did not load; its message was written, its wait done
};

// Sets up the heap for the way the show uses it, before anything is loaded: large blocks (the pictures' decoding
// buffers at start-up, the renderer's vertex and scene buffers in every frame) come from the heap and stay with
// it when freed, instead of being mapped and unmapped each time, which cost fresh zeroed pages again and again.
// Once the show is loaded, load_show hands the heap's free memory back.
void set_up_heap();

// Runs the loading steps of start-up, from the radio call to the ten models, from "filez/" under the working
// directory, then renders the glyphs of the timed lines. Failure lines go to `out`, each flushed. Stops at the
// first failure.
StartupOutcome load_show(ShowResources& show, std::ostream& out);

// The process exit status that ends a start-up with this outcome.
int exit_status(StartupOutcome outcome);

// The frame loop's view of the loaded show.
ShowAssets show_assets(ShowResources& show);
