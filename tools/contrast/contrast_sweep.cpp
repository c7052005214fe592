#include "contrast_sweep.h"

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "text/show_script.h"

namespace {

// The frames the request covers, as frame numbers of a steady run.
std::vector<long> planned_frames(const SweepRequest& request) {
    const long first = nearest_frame(request.from);
    const long last  = nearest_frame(request.to);
    std::vector<long> frames;
    for (long n = first; n <= last; n += request.every) {
        frames.push_back(n);
    }
    if (frames.back() != last) {
        frames.push_back(last);
    }
    return frames;
}

// The pixels a line's glyphs cover on the screen: the line drawn alone, opaque white on black, through the same
// cue drawing as the show, at a time inside its window. Every pixel it touches at all counts.
std::vector<std::size_t> glyph_pixels(sf::RenderTexture& target, sf::Text& caption_text, const TextCue& cue,
                                      float show_time) {
    TextCue white     = cue;
    white.fill_colour = sf::Color::White;
    target.clear(sf::Color::Black);
    draw_text_cue(target, caption_text, white, show_time);
    target.display();
    const sf::Image image    = target.getTexture().copyToImage();
    const std::uint8_t* rgba = image.getPixelsPtr();
    const std::size_t count  = std::size_t{image.getSize().x} * image.getSize().y;
    std::vector<std::size_t> covered;
    for (std::size_t i = 0; i < count; ++i) {
        if (rgba[i * 4] != 0) {
            covered.push_back(i);
        }
    }
    return covered;
}

LineColour line_colour(const TextCue& cue) {
    return {cue.fill_colour.r, cue.fill_colour.g, cue.fill_colour.b, cue.fill_colour.a};
}

// Every timed line of the show, in the order of its text tables.
std::vector<const TextCue*> show_lines() {
    std::vector<const TextCue*> cues;
    cues.reserve(std::size(title_and_beat_cues) + std::size(end_credit_cues));
    for (const TextCue& cue : title_and_beat_cues) {
        cues.push_back(&cue);
    }
    for (const TextCue& cue : end_credit_cues) {
        cues.push_back(&cue);
    }
    return cues;
}

// The lines drawn at `show_time`; the glyph pixels of a line drawn for the first time are found and kept in
// `glyphs`.
std::vector<const TextCue*> lines_drawn(const std::vector<const TextCue*>& cues, float show_time,
                                        sf::RenderTexture& target, sf::Text& caption_text,
                                        std::map<const TextCue*, std::vector<std::size_t>>& glyphs) {
    std::vector<const TextCue*> drawn;
    for (const TextCue* cue : cues) {
        if (cue->window.contains(show_time)) {
            drawn.push_back(cue);
            if (glyphs.count(cue) == 0) {
                glyphs[cue] = glyph_pixels(target, caption_text, *cue, show_time);
            }
        }
    }
    return drawn;
}

// Counts into `result` the pixels outside every measured line's glyphs that differ between the frame with the
// text layer (`above`) and the one without it (`below`), and notes the first frame that had any.
void count_stray_pixels(const std::vector<std::uint8_t>& under_glyphs, const std::uint8_t* above,
                        const std::uint8_t* below, double seconds, SweepResult& result) {
    for (std::size_t pixel = 0; pixel < under_glyphs.size(); ++pixel) {
        if (!under_glyphs[pixel] && std::memcmp(above + pixel * 4, below + pixel * 4, 4) != 0) {
            if (result.stray_pixels == 0) {
                result.stray_seconds = seconds;
            }
            ++result.stray_pixels;
        }
    }
}

}  // namespace

void describe_sweep_command_line(CLI::App& app, SweepRequest& request) {
    set_up_command_line(app);
    take_seconds(app.add_option("--from", request.from, "Show time of the first frame measured")->required(), 0,
                 show_end_time);
    take_seconds(app.add_option("--to", request.to, "Show time of the last frame measured")->required(), 0,
                 show_end_time);
    take_whole_number(app.add_option("--every", request.every,
                                     "Measure every N-th frame of a steady 60 fps run, "
                                     "and always the last"),
                      1, 600)
        ->type_name("N")
        ->capture_default_str();
    app.add_option_function<std::string>(
           "--under", [&request](const std::string&) { request.under = layer_bit(Layer::pictures); },
           "Measure against the picture layer alone instead of every layer but the text")
        ->check(CLI::IsMember({"pictures"}))
        ->type_name("pictures");
    app.callback([&request] {
        if (request.to < request.from) {
            throw CLI::ValidationError("--to", "must not come before --from");
        }
    });
}

SweepResult sweep_contrast(sf::RenderTexture& target, ShowAssets& show, const SweepRequest& request) {
    const std::vector<const TextCue*> cues = show_lines();
    std::map<const TextCue*, std::vector<std::size_t>> glyphs;  // each line's pixels, found when first drawn
    std::map<const TextCue*, LineFigures> figures;
    std::vector<std::uint8_t> under_glyphs(std::size_t{capture_width} * capture_height);

    SweepResult result;
    for (const long frame : planned_frames(request)) {
        const double seconds                    = frame_seconds(frame);
        const float show_time                   = frame_show_time(seconds);
        const std::vector<const TextCue*> drawn = lines_drawn(cues, show_time, target, show.caption_text, glyphs);
        const int angle                         = steady_spin_angle(seconds);
        render_frame(target, show, show_time, angle, request.under | layer_bit(Layer::text));
        const sf::Image with_text = target.getTexture().copyToImage();
        render_frame(target, show, show_time, angle, request.under);
        const sf::Image without_text = target.getTexture().copyToImage();
        const std::uint8_t* below    = without_text.getPixelsPtr();

        std::fill(under_glyphs.begin(), under_glyphs.end(), 0);
        for (const TextCue* cue : drawn) {
            LineFigures& line = figures[cue];
            line.cue          = cue;
            ++line.frames;
            measure_under_glyphs(glyphs[cue], below, line_colour(*cue), seconds, line.worst);
            for (const std::size_t pixel : glyphs[cue]) {
                under_glyphs[pixel] = 1;
            }
        }
        count_stray_pixels(under_glyphs, with_text.getPixelsPtr(), below, seconds, result);
        ++result.frames;
    }
    for (const TextCue* cue : cues) {
        if (figures.count(cue)) {
            result.lines.push_back(figures[cue]);
        }
    }
    return result;
}
