/*
 * Counts flashes in a run of rendered frames. linear_frame turns RGBA bytes into blocks of average
 * linear-light colour. FlashCounter::add tracks each block's luminance and red state, and marks in
 * a ring of the last together_frames frames whether the block turned lighter, darker, to red or
 * from red. count_fields sums those marks over overlapping fields with summed-area tables, and
 * record keeps each field's transitions of the last second, two of which make one flash. Results
 * gather in one FlashSecond per second of frames, and failing_stretches joins consecutive seconds
 * over the limit.
 */
#include "flashes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// 8-bit sRGB to linear light.
const std::array<float, 256>& linear_table() {
    // Built once, on first use, with the sRGB transfer curve: linear below 0.04045, a 2.4 power
    // above.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double c = static_cast<double>(i) / 255.0;
            t[i]           = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

// CIE 1976 u'v' of a linear sRGB colour; the white point for black, which has none.
struct Chroma {
    float u, v;
};
Chroma chromaticity(float r, float g, float b) {
    // Linear sRGB to CIE XYZ, then u' = 4X / (X + 15Y + 3Z) and v' = 9Y / (X + 15Y + 3Z).
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double d = x + 15 * y + 3 * z;
    // Black is given the white point, so a change between black and red compares red with white.
    if (d < 1e-6) {
        return {0.1978F, 0.4683F};  // D65
    }
    return {static_cast<float>(4 * x / d), static_cast<float>(9 * y / d)};
}

bool far_apart(Chroma a, float u, float v) {
    return std::hypot(a.u - u, a.v - v) > red_chroma_step;
}

// The place of (x, y) in a row-by-row array `width` wide.
std::size_t place(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

constexpr float step_tolerance = 1e-6F;  // so that a change of exactly 0.1 counts, whatever the rounding

// A summed-area table of one kind of change: the count of pixels at or above and left of each place.
class AreaCounts {
public:
    // One more row and column than the area, held at zero, so count needs no edge cases: sums_
    // holds (width + 1) * (height + 1) values.
    AreaCounts(int width, int height) : width_(width), sums_(place(0, height + 1, width + 1)) {}

    template <typename Has>
    void fill(int height, Has has) {
        for (int y = 0; y < height; ++y) {
            long row = 0;
            for (int x = 0; x < width_; ++x) {
                row += has(place(x, y, width_)) ? 1 : 0;
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }
    // Four corners by inclusion-exclusion: for a 2x2 area all marked, at(2, 2) is 4 and the other
    // corners 0, giving 4.
    long count(int x, int y, int w, int h) const { return at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y); }

private:
    long& at(int x, int y) { return sums_[place(x, y, width_ + 1)]; }
    long at(int x, int y) const { return sums_[place(x, y, width_ + 1)]; }
    int width_;
    std::vector<long> sums_;
};

// Field origins along one side: every quarter field, and the last one flush with the far edge.
std::vector<int> field_origins(int side, int field) {
    std::vector<int> origins;
    // Side 100 and field 33 give step 8 and origins 0 to 64; 67 is then added so the last field
    // ends at the edge.
    const int step = std::max(1, field / 4);
    for (int at = 0; at + field <= side; at += step) {
        origins.push_back(at);
    }
    if (origins.empty() || origins.back() != side - field) {
        origins.push_back(side - field);
    }
    return origins;
}

}  // namespace

LinearFrame linear_frame(const std::uint8_t* rgba, int width, int height, int shrink) {
    const std::array<float, 256>& linear = linear_table();
    LinearFrame frame;
    // Edge blocks may hold fewer pixels: width 1919 with shrink 2 gives 960 blocks, the last one
    // pixel wide.
    frame.width  = (width + shrink - 1) / shrink;
    frame.height = (height + shrink - 1) / shrink;
    frame.rgb.assign(place(0, frame.height, frame.width) * 3, 0.0F);
    std::vector<int> counts(place(0, frame.height, frame.width), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + place(0, y, width) * 4;
        for (int x = 0; x < width; ++x) {
            const std::size_t cell = place(x / shrink, y / shrink, frame.width);
            // Only the first three bytes of each pixel are read, so alpha is ignored; the sums are
            // in linear light.
            for (std::size_t c = 0; c < 3; ++c) {
                frame.rgb[cell * 3 + c] += linear[row[static_cast<std::size_t>(x) * 4 + c]];
            }
            ++counts[cell];
        }
    }
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Dividing by the count of pixels actually summed keeps partial edge blocks at their
            // true average.
            frame.rgb[cell * 3 + c] /= static_cast<float>(counts[cell]);
        }
    }
    return frame;
}

FlashCounter::FlashCounter(int width, int height, int fps, long first_frame, double field_scale)
    : width_(width),
      height_(height),
      fps_(fps),
      next_frame_(first_frame),
      field_w_(std::max(1, static_cast<int>(std::lround(width * field_scale / 3.0)))),
      field_h_(std::max(1, static_cast<int>(std::lround(height * field_scale / 3.0)))),
      recent_(together_frames, std::vector<std::uint8_t>(place(0, height, width), 0)) {
    for (const int y : field_origins(height, field_h_)) {
        for (const int x : field_origins(width, field_w_)) {
            Field field;
            field.x = x;
            field.y = y;
            fields_.push_back(field);
        }
    }
}

void FlashCounter::add(const LinearFrame& frame) {
    const long number                 = next_frame_++;
    const bool first                  = pixels_.empty();
    // The frame number picks the ring slot, overwriting the marks of the frame together_frames
    // earlier; frames must match the block size the counter was built with.
    std::vector<std::uint8_t>& change = recent_[static_cast<std::size_t>(number % together_frames)];
    if (first) {
        pixels_.resize(change.size());
    }
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        Pixel& p      = pixels_[i];
        const float r = frame.rgb[i * 3], g = frame.rgb[i * 3 + 1], b = frame.rgb[i * 3 + 2];
        const float y      = 0.2126F * r + 0.7152F * g + 0.0722F * b;
        const float sum    = r + g + b;
        const bool red_now = sum > 0 && r >= static_cast<float>(red_share) * sum;
        const Chroma uv    = chromaticity(r, g, b);
        std::uint8_t bits  = 0;
        // The first frame only seeds each block's range and red state, so it never marks a change.
        if (first) {
            p.low = p.high = y;
            p.red          = red_now;
        }
        p.low            = std::min(p.low, y);
        p.high           = std::max(p.high, y);
        const float step = static_cast<float>(flash_luminance_step) - step_tolerance;
        const float dark = static_cast<float>(flash_darker_below);
        // A rise counts when the block was not already rising, climbed at least the step from its
        // lowest value, and that lowest value was below the dark limit; the range then restarts
        // here.
        if (p.direction <= 0 && y - p.low >= step && p.low < dark) {
            bits |= lighter;
            p.direction = 1;
            p.high = p.low = y;
        } else if (p.direction >= 0 && p.high - y >= step && y < dark) {
            bits |= darker;
            p.direction = -1;
            p.high = p.low = y;
        }
        if (red_now) {
            // Turning red needs a non-red colour seen before whose chromaticity lies far enough
            // from the new red; each state's last chromaticity is kept for the next comparison.
            if (!p.red && p.seen_other && far_apart({p.other_u, p.other_v}, uv.u, uv.v)) {
                bits |= to_red;
                p.red = true;
            }
            p.red_u    = uv.u;
            p.red_v    = uv.v;
            p.seen_red = true;
        } else {
            if (p.red && p.seen_red && far_apart({p.red_u, p.red_v}, uv.u, uv.v)) {
                bits |= from_red;
                p.red = false;
            }
            p.other_u    = uv.u;
            p.other_v    = uv.v;
            p.seen_other = true;
        }
        change[i] = bits;
    }
    count_fields(number);
}

FlashSecond& FlashCounter::second_of(long frame) {
    // With fps 60, frame 125 belongs to second 2; a new entry opens only for a later second, so
    // frames must arrive in order.
    const long second = frame / fps_;
    if (seconds_.empty() || seconds_.back().second < second) {
        FlashSecond next;
        next.second = second;
        seconds_.push_back(next);
    }
    return seconds_.back();
}

int FlashCounter::record(long frame, int direction, int& last_direction, std::vector<long>& frames) const {
    // -1 means no transition, which stays below any real count where the caller takes the maximum.
    if (direction == 0 || direction == last_direction) {
        return -1;
    }
    last_direction = direction;
    frames.push_back(frame);
    // Keeps the transitions of the last second: at frame 75 with fps 60, those at frame 15 or
    // earlier are dropped.
    frames.erase(frames.begin(), std::find_if(frames.begin(), frames.end(), [&](long f) { return f > frame - fps_; }));
    // Two opposite transitions make one flash, so three in the window count as one.
    return static_cast<int>(frames.size() / 2);
}

void FlashCounter::count_fields(long frame) {
    std::array<AreaCounts, 4> counts{AreaCounts(width_, height_), AreaCounts(width_, height_),
                                     AreaCounts(width_, height_), AreaCounts(width_, height_)};
    const std::array<std::uint8_t, 4> kinds{lighter, darker, to_red, from_red};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        // A block counts for a kind when any frame in the ring marked it, so a change spread over
        // a few frames adds up in one field.
        counts[k].fill(height_, [&](std::size_t i) {
            return std::any_of(recent_.begin(), recent_.end(),
                               [&](const std::vector<std::uint8_t>& bits) { return (bits[i] & kinds[k]) != 0; });
        });
    }
    FlashSecond& second = second_of(frame);
    const double area   = static_cast<double>(field_w_) * field_h_;
    // The direction a field turns to: one that more than a quarter of it took and that its last transition did not.
    const auto turn = [](double up, double down, int last) {
        const bool rises = up > field_share && last != 1;
        const bool falls = down > field_share && last != -1;
        if (rises && falls) {
            // When both directions qualify, the larger share wins, and a tie goes to rising.
            return up >= down ? 1 : -1;
        }
        return rises ? 1 : falls ? -1 : 0;
    };
    for (Field& field : fields_) {
        std::array<double, 4> share{};
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            share[k] = static_cast<double>(counts[k].count(field.x, field.y, field_w_, field_h_)) / area;
        }
        second.worst_share = std::max(second.worst_share, *std::max_element(share.begin(), share.end()));
        const int general  = record(frame, turn(share[0], share[1], field.general_direction), field.general_direction,
                                    field.general_frames);
        const int red =
            record(frame, turn(share[2], share[3], field.red_direction), field.red_direction, field.red_frames);
        // Compared before the maxima are updated, so the busiest field is the first one to reach
        // the second's highest count.
        if (std::max(general, red) > std::max(second.general, second.red)) {
            second.busiest_x = field.x + field_w_ / 2;
            second.busiest_y = field.y + field_h_ / 2;
        }
        second.general = std::max(second.general, general);
        second.red     = std::max(second.red, red);
    }
}

std::vector<std::pair<long, long>> failing_stretches(const std::vector<FlashSecond>& seconds, int most) {
    std::vector<std::pair<long, long>> stretches;
    for (const FlashSecond& s : seconds) {
        if (!s.fails(most)) {
            continue;
        }
        // Seconds must come in ascending order: failing seconds 3, 4 and 6 give the stretches 3-4
        // and 6-6.
        if (!stretches.empty() && stretches.back().second + 1 == s.second) {
            stretches.back().second = s.second;
        } else {
            stretches.emplace_back(s.second, s.second);
        }
    }
    return stretches;
}
