/*
 * Draws the rehearsal overlay and keeps the ring of frame times that it graphs. FrameTimes is a
 * fixed ring: add writes at next_ and wraps round, at maps an index counted from the oldest time
 * to its slot, and mean and worst walk the ring through at. draw_overlay builds the status lines
 * and the shortened cues, measures the widest of them to size the box, then draws the box, the
 * status lines, the graph and the cues in that order, all through one shared sf::Text.
 */
#include "overlay.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cstdio>

#include "common/sfml_compat.h"

namespace {

constexpr float margin          = 10;  // px, from the window's corner to the box, and inside the box
constexpr float line_height     = 20;  // px
constexpr unsigned text_size    = 16;  // px
constexpr float graph_height    = 60;  // px
constexpr float bar_width       = 2;   // px per frame in the graph
// One bar per kept time, so with steady_fps at 60 this is 180 bars of 2 px, a 360 px graph.
constexpr float graph_width     = frame_times_kept * bar_width;
constexpr float budget_ms       = static_cast<float>(frame_budget_ms);  // the one-frame line across the graph
constexpr std::size_t cue_chars = 48;  // a longer cue (an end-credit line) is cut to this many characters

const sf::Color box_colour(0, 0, 0, 200);
const sf::Color text_colour(230, 230, 230);
const sf::Color cue_colour(160, 220, 255);
const sf::Color on_time(90, 200, 90);  // a frame within its budget
const sf::Color late(230, 80, 60);     // a frame that took longer
const sf::Color budget_line(255, 230, 90);

// A cue of up to 48 characters stays whole; a longer one keeps its first 45 and gains "...", which
// brings it to exactly 48.
std::string cut_to_fit(const std::string& cue) {
    return cue.size() <= cue_chars ? cue : cue.substr(0, cue_chars - 3) + "...";
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

void draw_line(sf::RenderTarget& target, sf::Text& text, const std::string& line, float y, sf::Color colour) {
    text.setString(line);
    text.setFillColor(colour);
    text.setPosition({2 * margin, y});
    target.draw(text);
}

void draw_graph(sf::RenderTarget& target, const FrameTimes& times, float top) {
    const float left   = 2 * margin;
    const float bottom = top + graph_height;
    // Each bar is two triangles that share its diagonal: together they cover the pixels its quad covered.
    sf::VertexArray bars(sf::PrimitiveType::Triangles);
    for (int i = 0; i < times.count(); ++i) {
        const float ms         = times.at(i);
        // Times are clamped at graph_ceiling_ms: a 30 ms frame stands 36 px of the 60, and a 70 ms
        // frame fills the whole height.
        const float height     = std::min(ms, graph_ceiling_ms) / graph_ceiling_ms * graph_height;
        // Bars are right-aligned: while fewer than frame_times_kept times are held, the first one
        // starts that many slots in, so the newest bar always ends at the graph's right edge.
        const float x          = left + static_cast<float>(frame_times_kept - times.count() + i) * bar_width;
        // A frame that takes exactly the budget counts as on time.
        const sf::Color colour = ms <= budget_ms ? on_time : late;
        const sf::Vertex top_left{{x, bottom - height}, colour};
        const sf::Vertex top_right{{x + bar_width, bottom - height}, colour};
        const sf::Vertex bottom_right{{x + bar_width, bottom}, colour};
        const sf::Vertex bottom_left{{x, bottom}, colour};
        for (const sf::Vertex& corner : {top_left, top_right, bottom_right, top_left, bottom_right, bottom_left}) {
            bars.append(corner);
        }
    }
    target.draw(bars);
    sf::RectangleShape line({graph_width, 2});
    // The budget line uses the same scale as the bars, budget_ms / graph_ceiling_ms of the height
    // above the bottom.
    line.setPosition({left, bottom - budget_ms / graph_ceiling_ms * graph_height});
    line.setFillColor(budget_line);
    target.draw(line);
}

}  // namespace

// Once the ring is full, each add overwrites the oldest time; count_ stops at frame_times_kept,
// and from then on next_ points at the oldest slot.
void FrameTimes::add(float ms) {
    ms_[static_cast<std::size_t>(next_)] = ms;
    next_                                = (next_ + 1) % frame_times_kept;
    count_                               = std::min(count_ + 1, frame_times_kept);
}

float FrameTimes::at(int i) const {
    // Until the ring is full the oldest time is in slot 0; after that it is the slot add will
    // write next. For example, with 180 kept and 200 adds, next_ is 20, so at(0) reads slot 20 and
    // at(179) reads slot 19.
    const int oldest = count_ < frame_times_kept ? 0 : next_;
    return ms_[static_cast<std::size_t>((oldest + i) % frame_times_kept)];
}

float FrameTimes::mean() const {
    float sum = 0;
    for (int i = 0; i < count_; ++i) {
        sum += at(i);
    }
    // An empty ring gives 0 instead of dividing by zero.
    return count_ > 0 ? sum / static_cast<float>(count_) : 0.0f;
}

float FrameTimes::worst() const {
    // Starting at 0 makes an empty ring report 0.
    float worst = 0;
    for (int i = 0; i < count_; ++i) {
        worst = std::max(worst, at(i));
    }
    return worst;
}

std::vector<std::string> overlay_status_lines(const OverlayReading& reading, const FrameTimes& times) {
    const Playhead& head = reading.head;
    char frame_times[96];
    std::snprintf(frame_times, sizeof frame_times, "frames %.1f ms mean, %.1f ms worst (line: %.1f ms)", times.mean(),
                  times.worst(), budget_ms);
    // Four lines: the time and frame with the play state; the loop span and whether it is on; the
    // two sound positions, with "ended" when there is no music position and "-" when the call is
    // not sounding; and the frame-time summary.
    return {
        seconds_text(head.time) + " s   frame " + std::to_string(nearest_frame(head.time)) +
            (head.paused ? "   paused" : "   playing"),
        "loop " + seconds_text(head.loop.from) + " - " + seconds_text(head.loop.to) + (head.loop.on ? "  on" : "  off"),
        "music " + (reading.music_at ? seconds_text(*reading.music_at) + " s" : std::string("ended")) +
            "   radio call " + (reading.cq_offset ? seconds_text(*reading.cq_offset) + " s" : std::string("-")),
        frame_times,
    };
}

void draw_overlay(sf::RenderTarget& target, sf::Text& text, const OverlayReading& reading, const FrameTimes& times) {
    const std::vector<std::string> status = overlay_status_lines(reading, times);
    std::vector<std::string> cues;
    for (const std::string& cue : reading.cues) {
        cues.push_back(cut_to_fit(cue));
    }
    // The size is set before measuring, so the widths match what is drawn.
    text.setCharacterSize(text_size);
    // The box is never narrower than the graph, and it widens to fit the longest status or cue
    // line.
    float widest = graph_width;
    for (const std::vector<std::string>& lines : {status, cues}) {
        for (const std::string& line : lines) {
            text.setString(line);
            widest = std::max(widest, rect_size(text.getLocalBounds()).x);
        }
    }
    // The graph begins half a margin below the last status line and the cues a full margin below
    // the graph. Because cues_top is measured from the target's edge and the box starts at margin,
    // the box ends one margin below the last cue.
    const float graph_top = 2 * margin + static_cast<float>(status.size()) * line_height + margin / 2;
    const float cues_top  = graph_top + graph_height + margin;
    sf::RectangleShape box({widest + 2 * margin, cues_top + static_cast<float>(cues.size()) * line_height});
    box.setPosition({margin, margin});
    box.setFillColor(box_colour);
    target.draw(box);

    // Lines start at 2 * margin, one margin inside the box.
    float y = 2 * margin;
    for (const std::string& line : status) {
        draw_line(target, text, line, y, text_colour);
        y += line_height;
    }
    draw_graph(target, times, graph_top);
    y = cues_top;
    for (const std::string& cue : cues) {
        draw_line(target, text, cue, y, cue_colour);
        y += line_height;
    }
}
