#include "text/glyph_preload.h"

#include <algorithm>
#include <array>

#include "text/show_script.h"

namespace {

constexpr std::size_t cue_count = title_and_beat_cues.size() + end_credit_cues.size();

}  // namespace

void preload_show_glyphs(sf::Text& caption_text) {
    std::array<const TextCue*, cue_count> order{};
    std::size_t n = 0;
    for (const TextCue& cue : title_and_beat_cues) {
        order[n++] = &cue;
    }
    for (const TextCue& cue : end_credit_cues) {
        order[n++] = &cue;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const TextCue* a, const TextCue* b) { return a->window.from < b->window.from; });
    for (const TextCue* cue : order) {
        // The same settings a draw makes, then the line's geometry, which asks the font for the glyphs.
        caption_text.setString(cue->text);
        caption_text.setCharacterSize(cue->character_size);
        static_cast<void>(caption_text.getLocalBounds());
    }
}
