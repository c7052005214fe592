/*
 * Builds a contact sheet of the show. After the show is loaded offscreen, it is rendered at
 * regular times into a capture-sized texture. Each frame is scaled to a 320 by 180 thumbnail on a
 * six-column sheet, with its time written below. The sheet is saved as one image, and the function
 * returns the status the tool exits with, 0 on success.
 */
#include "contact_sheet.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <sstream>

#include "capture_failure.h"
#include "common/sfml_compat.h"
#include "offscreen/offscreen.h"
#include "show/startup.h"

int capture_sheet(const SheetRequest& request) {
    ShowResources show;
    sf::RenderTexture frame, sheet;
    if (const auto status = load_show_offscreen(show, frame, "ignite-capture")) {
        return *status;
    }
    constexpr unsigned columns = 6, thumb_w = 320, thumb_h = 180, label_h = 28, gap = 8;
    // One thumbnail for each multiple of every up to show_end_time, counting 0; a 120 s show at
    // every 4 gives 31 thumbnails, which need six rows.
    const long thumbs   = static_cast<long>(show_end_time / request.every) + 1;
    const unsigned rows = static_cast<unsigned>((thumbs + columns - 1) / columns);
    // Each cell is a thumbnail plus its label strip and a gap, with one more gap at the far edge:
    // six columns give 6 * 328 + 8 = 1976 pixels across.
    if (!resize(sheet, {columns * (thumb_w + gap) + gap, rows * (thumb_h + label_h + gap) + gap})) {
        return capture_failure("cannot create the render textures");
    }
    frame.setSmooth(true);
    sheet.clear(sf::Color(24, 24, 28));
    sf::Text label = make_text(show.show_font, "", 16);
    label.setFillColor(sf::Color(200, 212, 211));
    ShowAssets assets = show_assets(show);
    for (long i = 0; i < thumbs; ++i) {
        const double seconds = static_cast<double>(i) * request.every;
        // Each thumbnail is drawn from scratch at its own time, so the sheet does not depend on
        // the frames in between.
        render_frame(frame, assets, frame_show_time(seconds), steady_spin_angle(seconds));
        // Without mipmaps the thumbnail is sampled from the full frame: rougher, but still there.
        static_cast<void>(frame.generateMipmap());
        const float x = static_cast<float>(gap + (i % columns) * (thumb_w + gap));
        const float y = static_cast<float>(gap + (i / columns) * (thumb_h + label_h + gap));
        sf::Sprite thumb(frame.getTexture());
        // The factors shrink a full capture-sized frame to the thumbnail size.
        thumb.setScale({static_cast<float>(thumb_w) / capture_width, static_cast<float>(thumb_h) / capture_height});
        thumb.setPosition({x, y});
        sheet.draw(thumb);
        std::ostringstream text;
        text.precision(1);
        text << std::fixed << seconds << " s";
        label.setString(text.str());
        label.setPosition({x, y + thumb_h + 6});
        sheet.draw(label);
    }
    // display completes the sheet's drawing before its texture is copied into an image.
    sheet.display();
    if (!sheet.getTexture().copyToImage().saveToFile(request.out)) {
        return capture_failure("cannot write " + request.out);
    }
    return 0;
}
