#pragma once

// Counting flashes the way the web's accessibility guidelines (WCAG 2.3.1, "three flashes or below threshold")
// define them, over a run of frames. Plain arithmetic over pixels, with no SFML, so that every threshold can be
// checked on small made-up frames.
//
// - A pixel's general transition is a change of its relative luminance by 0.1 or more, the darker end below 0.8.
//   The change may build up over several frames: it is measured from the extreme the pixel reached since its last
//   transition, and a transition the other way starts from there.
// - A pixel's red transition is a change to or from saturated red (red at least 0.8 of the sum of the linear
//   red, green and blue) by more than 0.2 in the CIE 1976 u'v' chromaticity diagram. Black, which has no
//   chromaticity, counts as the white point.
// - A field, a third of the frame's width by a third of its height (what a 10-degree field of vision covers
//   of a screen seen from a usual distance) unless a smaller one is asked for, makes a transition when more than a
//   quarter of its pixels made one in the same direction within the last three frames, and the field's last transition
//   went the other way.
// - A flash is a pair of opposing transitions. Any field making more than three flashes (eight transitions)
//   within one second fails; a stricter check may allow fewer.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr double flash_luminance_step = 0.1;   // relative luminance change of a general transition
constexpr double flash_darker_below   = 0.8;   // the darker end of a general transition lies below this
constexpr double red_share            = 0.8;   // red / (red + green + blue), linear, of a saturated red
constexpr double red_chroma_step      = 0.2;   // u'v' distance of a red transition
constexpr double field_share          = 0.25;  // a field makes a transition when more than this much of it does
constexpr int together_frames         = 3;     // the frames within which a field's pixels count as changing together
constexpr int most_flashes            = 3;     // flashes a field may make in any one second

// A frame in linear light, row by row: red, green and blue from 0 to 1.
struct LinearFrame {
    int width  = 0;
    int height = 0;
    std::vector<float> rgb;  // 3 floats a pixel
};

// The linear-light frame of `rgba` (4 bytes a pixel of 8-bit sRGB, row by row, `width` x `height`), each pixel
// of it the mean light of a `shrink` x `shrink` block (the last column or row of blocks may be narrower).
LinearFrame linear_frame(const std::uint8_t* rgba, int width, int height, int shrink = 1);

// What one second of the run held: the most flashes any field made within a second that ended in it, and the
// largest share of one field that changed together in it.
struct FlashSecond {
    long second        = 0;  // whole seconds from frame 0
    int general        = 0;
    int red            = 0;
    double worst_share = 0;  // 0 to 1
    // The centre of the field that made the most flashes of either kind (the first such field, row by row), in the
    // frame's pixels; -1 when no field flashed.
    int busiest_x = -1;
    int busiest_y = -1;

    // Over the threshold of `most` flashes of either kind in a second.
    bool fails(int most = most_flashes) const { return general > most || red > most; }
};

class FlashCounter {
public:
    // Frames of `width` x `height` pixels at `fps` frames a second, the first of them frame number `first_frame`;
    // the fields are `field_scale` times a third of the frame's width and height.
    FlashCounter(int width, int height, int fps, long first_frame, double field_scale = 1);

    // Takes the next frame, of the size given.
    void add(const LinearFrame& frame);

    // Every second the frames so far reached, in order.
    const std::vector<FlashSecond>& seconds() const { return seconds_; }

private:
    struct Pixel {
        float low     = 0;               // least luminance since the last transition (or the start)
        float high    = 0;               // greatest luminance since then
        int direction = 0;               // of the last transition: +1 lighter, -1 darker, 0 none yet
        bool red      = false;           // whether the last red transition went to red
        float red_u = 0, red_v = 0;      // chromaticity when last saturated red
        float other_u = 0, other_v = 0;  // chromaticity when last not saturated red
        bool seen_red = false, seen_other = false;
    };
    struct Field {
        int x = 0, y = 0;
        int general_direction = 0, red_direction = 0;
        std::vector<long> general_frames, red_frames;  // transitions within the last second
    };
    enum Change : std::uint8_t { lighter = 1, darker = 2, to_red = 4, from_red = 8 };

    FlashSecond& second_of(long frame);
    void count_fields(long frame);
    int record(long frame, int direction, int& last_direction, std::vector<long>& frames) const;

    int width_, height_, fps_;
    long next_frame_;
    int field_w_, field_h_;
    std::vector<Pixel> pixels_;
    std::vector<std::vector<std::uint8_t>> recent_;  // each pixel's Change bits in the last together_frames frames
    std::vector<Field> fields_;
    std::vector<FlashSecond> seconds_;
};

// The stretches of whole seconds over the threshold of `most` flashes, as (first second, last second) pairs.
std::vector<std::pair<long, long>> failing_stretches(const std::vector<FlashSecond>& seconds, int most = most_flashes);
