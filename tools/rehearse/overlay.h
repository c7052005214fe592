#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rehearsal.h"
#include "show/steady_run.h"

constexpr int frame_times_kept   = 3 * steady_fps;  // frames in the strip graph, three seconds of a steady run
constexpr float graph_ceiling_ms = 50.0f;           // frame time at the top of the graph; longer frames are cut there

// The time each of the last frames took from one presentation to the next, oldest first once full.
class FrameTimes {
public:
    void add(float ms);
    int count() const { return count_; }
    // The i-th time from the oldest kept.
    float at(int i) const;
    float mean() const;
    float worst() const;

private:
    std::array<float, frame_times_kept> ms_{};
    int next_  = 0;
    int count_ = 0;
};

// What the overlay shows besides the frame times.
struct OverlayReading {
    Playhead head;
    std::optional<double> music_at;   // seconds into the music, while it has not ended
    std::optional<double> cq_offset;  // seconds into the radio call, while it sounds
    std::vector<std::string> cues;    // what drew in this frame
};

// The overlay's lines of text, top to bottom, before the graph and the cues.
std::vector<std::string> overlay_status_lines(const OverlayReading& reading, const FrameTimes& times);

// Draws the overlay into the top-left corner of `target`, in the target's own pixels: a dark box with the status
// lines, the strip graph of frame times against the one-frame line, and the cues of this frame. `text` is the
// overlay's own text object, with its font set.
void draw_overlay(sf::RenderTarget& target, sf::Text& text, const OverlayReading& reading, const FrameTimes& times);
