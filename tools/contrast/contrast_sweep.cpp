#include "contrast_sweep.h"

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "text/show_script.h"

namespace {

constexpr double show_length = 172.0;  // seconds; no frame is drawn after it

// A number of the command line, whole text only; nothing for anything else.
std::optional<double> number_of(const std::string& text) {
    char* end          = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The frames the request covers, as frame numbers of a steady run.
std::vector<long> planned_frames(const SweepRequest& request) {
    const long first = std::lround(request.from * capture_fps);
    const long last  = std::lround(request.to * capture_fps);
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

}  // namespace

std::optional<std::string> read_sweep_request(const std::vector<std::string>& args, SweepRequest& request) {
    bool from_given = false, to_given = false;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (flag != "--from" && flag != "--to" && flag != "--every" && flag != "--under") {
            return "unknown option " + flag;
        }
        if (i + 1 >= args.size()) {
            return "missing value after " + flag;
        }
        const std::string& value = args[i + 1];
        if (flag == "--under") {
            if (value != "pictures") {
                return "--under takes only pictures, to measure against the picture layer alone";
            }
            request.under = layer_bit(Layer::pictures);
            continue;
        }
        const std::optional<double> number = number_of(value);
        if (flag == "--every") {
            if (!number || *number != std::floor(*number) || *number < 1 || *number > 600) {
                return "--every takes a whole number of frames from 1 to 600";
            }
            request.every = static_cast<int>(*number);
            continue;
        }
        if (!number || *number < 0 || *number > show_length) {
            return flag + " takes a number of seconds from 0 to 172";
        }
        (flag == "--from" ? request.from : request.to) = *number;
        (flag == "--from" ? from_given : to_given)     = true;
    }
    if (!from_given || !to_given) {
        return "--from and --to are required";
    }
    if (request.to < request.from) {
        return "--to must not come before --from";
    }
    return std::nullopt;
}

SweepResult sweep_contrast(sf::RenderTexture& target, ShowAssets& show, const SweepRequest& request) {
    std::vector<const TextCue*> cues;
    for (const TextCue& cue : title_and_beat_cues) {
        cues.push_back(&cue);
    }
    for (const TextCue& cue : end_credit_cues) {
        cues.push_back(&cue);
    }
    std::map<const TextCue*, std::vector<std::size_t>> glyphs;  // each line's pixels, found when first drawn
    std::map<const TextCue*, LineFigures> figures;
    std::vector<std::uint8_t> under_glyphs(std::size_t{capture_width} * capture_height);

    SweepResult result;
    for (const long frame : planned_frames(request)) {
        const double seconds  = static_cast<double>(frame) / capture_fps;
        const float show_time = frame_show_time(seconds);
        std::vector<const TextCue*> drawn;
        for (const TextCue* cue : cues) {
            if (cue->window.contains(show_time)) {
                drawn.push_back(cue);
                if (glyphs.count(cue) == 0) {
                    glyphs[cue] = glyph_pixels(target, show.caption_text, *cue, show_time);
                }
            }
        }
        const int angle = steady_spin_angle(seconds);
        render_frame(target, show, show_time, angle, request.under | layer_bit(Layer::text));
        const sf::Image with_text = target.getTexture().copyToImage();
        render_frame(target, show, show_time, angle, request.under);
        const sf::Image without_text = target.getTexture().copyToImage();
        const std::uint8_t* above    = with_text.getPixelsPtr();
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
        for (std::size_t pixel = 0; pixel < under_glyphs.size(); ++pixel) {
            if (!under_glyphs[pixel] && std::memcmp(above + pixel * 4, below + pixel * 4, 4) != 0) {
                if (result.stray_pixels == 0) {
                    result.stray_seconds = seconds;
                }
                ++result.stray_pixels;
            }
        }
        ++result.frames;
    }
    for (const TextCue* cue : cues) {
        if (figures.count(cue)) {
            result.lines.push_back(figures[cue]);
        }
    }
    return result;
}
