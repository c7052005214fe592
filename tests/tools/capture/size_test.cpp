// Frames and videos at other sizes than the show's own: drawn at that size, not scaled from 1080p, with the
// show's layout, letterboxed as on a screen of that shape.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "scratch_show.h"

namespace {

ProgramResult capture(const ScratchShow& show, const std::vector<std::string>& args) {
    std::vector<std::string> argv{IGNITE_CAPTURE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, show.dir(), 300);
}

sf::Image frame_at(const ScratchShow& show, const std::string& at, const std::string& size) {
    const std::string out = "frame-" + at + "-" + size + ".png";
    std::vector<std::string> args{"frame", "--at", at, "--out", out};
    if (size != "native") {
        args.insert(args.end(), {"--size", size});
    }
    const ProgramResult result = capture(show, args);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(show.dir() + "/" + out)) << out;
    return image;
}

int step(sf::Color a, sf::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The hard steps between neighbours along the rows: in all, and those between the two pixels of one 2 x 2 block
// (from an even column to the odd one after it).
struct HardSteps {
    long all    = 0;
    long inside = 0;
};

HardSteps hard_steps(const sf::Image& image) {
    HardSteps steps;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x + 1 < image.getSize().x; ++x) {
            if (step(pixel_at(image, x, y), pixel_at(image, x + 1, y)) >= 128) {
                ++steps.all;
                steps.inside += x % 2 == 0;
            }
        }
    }
    return steps;
}

// Lit: clearly part of a glyph; at least faint: also the anti-aliased fringe, which the glyphs of one size and of
// another do not share.
constexpr int lit_level = 120, faint_level = 20;
bool lit(sf::Color c, int level) {
    return c.r + c.g + c.b > level;
}

// Which columns hold a lit pixel in the rows from `top` to `bottom`, or which rows hold one when `columns` is false.
std::vector<bool> lit_lines(const sf::Image& image, bool columns, int level, unsigned top = 0, unsigned bottom = ~0u) {
    bottom                = std::min(bottom, image.getSize().y - 1);
    const unsigned across = columns ? image.getSize().x : image.getSize().y;
    std::vector<bool> lines(across);
    for (unsigned i = 0; i < across; ++i) {
        if (columns) {
            for (unsigned y = top; y <= bottom && !lines[i]; ++y) {
                lines[i] = lit(pixel_at(image, i, y), level);
            }
        } else {
            for (unsigned x = 0; x < image.getSize().x && !lines[i]; ++x) {
                lines[i] = lit(pixel_at(image, x, i), level);
            }
        }
    }
    return lines;
}

// The bands of consecutive lit rows: the lines of text, as (first row, last row).
std::vector<std::pair<unsigned, unsigned>> text_lines(const std::vector<bool>& rows) {
    std::vector<std::pair<unsigned, unsigned>> bands;
    for (unsigned y = 0; y < rows.size(); ++y) {
        if (rows[y] && (y == 0 || !rows[y - 1])) {
            bands.emplace_back(y, y);
        }
        if (rows[y]) {
            bands.back().second = y;
        }
    }
    return bands;
}

// A profile of lit lines, and of lines at least faint.
struct Profile {
    std::vector<bool> lit, faint;
};

Profile profile(const sf::Image& image, bool columns, unsigned top = 0, unsigned bottom = ~0u) {
    return {lit_lines(image, columns, lit_level, top, bottom), lit_lines(image, columns, faint_level, top, bottom)};
}

// The lines lit in `small` where no line of `large`, `scale` times as large, is even faint within `slack` of it,
// and the other way round.
int misplaced_lines(const Profile& small_profile, const Profile& large_profile, int scale, int slack) {
    const std::vector<bool>& small = small_profile.lit;
    const std::vector<bool>& large = large_profile.lit;
    const auto any_lit             = [](const std::vector<bool>& lines, int from, int to) {
        for (int i = std::max(from, 0); i <= std::min(to, static_cast<int>(lines.size()) - 1); ++i) {
            if (lines[static_cast<std::size_t>(i)]) {
                return true;
            }
        }
        return false;
    };
    int misplaced = 0;
    for (int i = 0; i < static_cast<int>(small.size()); ++i) {
        misplaced += small[static_cast<std::size_t>(i)] &&
                     !any_lit(large_profile.faint, i * scale - slack, i * scale + scale - 1 + slack);
    }
    for (int i = 0; i < static_cast<int>(large.size()); ++i) {
        misplaced += large[static_cast<std::size_t>(i)] &&
                     !any_lit(small_profile.faint, (i - slack) / scale, (i + slack) / scale);
    }
    return misplaced;
}

// At 2160p the shapes are drawn at that size: their edges stay as hard as at 1080p (a 1080p frame scaled up
// smoothly would halve every step across an edge) and fall on odd columns as often as on even ones (scaled up
// by repeating pixels, every edge would fall between two blocks of 2 x 2).
TEST(SizedCapture, A2160pFrameIsDrawnAtThatSize) {
    ScratchShow show;
    const sf::Image native = frame_at(show, "45.5", "native");
    const sf::Image large  = frame_at(show, "45.5", "3840x2160");
    ASSERT_EQ(large.getSize(), sf::Vector2u(3840, 2160));
    const HardSteps at1080 = hard_steps(native);
    const HardSteps at2160 = hard_steps(large);
    std::printf("hard steps: %ld at 1080p, %ld at 2160p, %ld of them inside a block\n", at1080.all, at2160.all,
                at2160.inside);
    ASSERT_GT(at1080.all, 1000);
    EXPECT_GT(at2160.all, at1080.all * 16 / 10);  // twice the rows, each edge as hard
    EXPECT_GT(at2160.inside, at2160.all * 3 / 10);
    EXPECT_LT(at2160.inside, at2160.all * 7 / 10);
}

// The end credits at 2160p stand where they stand at 1080p, within a 1080p pixel, letter for letter along each
// line: the glyphs are rendered for the larger size and laid out as the smaller ones are.
TEST(SizedCapture, TextAt2160pKeepsThe1080pLayout) {
    ScratchShow show;
    const sf::Image native = frame_at(show, "150", "native");
    const sf::Image large  = frame_at(show, "150", "3840x2160");
    const Profile rows     = profile(native, false);
    EXPECT_EQ(misplaced_lines(rows, profile(large, false), 2, 2), 0) << "rows";
    const auto lines = text_lines(rows.lit);
    ASSERT_GE(lines.size(), 5u);
    for (const auto& [top, bottom] : lines) {
        const Profile small = profile(native, true, top, bottom);
        const Profile big   = profile(large, true, top > 0 ? 2 * top - 2 : 0, 2 * bottom + 3);
        EXPECT_EQ(misplaced_lines(small, big, 2, 2), 0) << "columns of the line at row " << top;
    }
}

// Any other shape gets the show letterboxed, at the scale that fits: 2560 x 1080 holds it at its own size between
// two black bars of 320 pixels.
TEST(SizedCapture, AnotherShapeIsLetterboxed) {
    ScratchShow show;
    const sf::Image native = frame_at(show, "45.5", "native");
    const sf::Image wide   = frame_at(show, "45.5", "2560x1080");
    ASSERT_EQ(wide.getSize(), sf::Vector2u(2560, 1080));
    long bar_lit = 0, differ = 0;
    for (unsigned y = 0; y < 1080; ++y) {
        for (unsigned x = 0; x < 320; ++x) {
            bar_lit += pixel_at(wide, x, y) != sf::Color::Black || pixel_at(wide, 2240 + x, y) != sf::Color::Black;
        }
        for (unsigned x = 0; x < 1920; ++x) {
            differ += step(pixel_at(wide, 320 + x, y), pixel_at(native, x, y)) > 8;
        }
    }
    EXPECT_EQ(bar_lit, 0);
    EXPECT_LT(differ, 1920 * 1080 / 100) << "pixels unlike the show's own";
}

TEST(SizedCapture, AVideoOfAnotherSizeHasFramesOfThatSize) {
    ScratchShow show;
    const ProgramResult result =
        capture(show, {"video", "--from", "30", "--to", "30.05", "--size", "1280x720", "--out", "small.mp4"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const ProgramResult probe =
        run_program({"/usr/bin/ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                     "stream=width,height", "-of", "default=nw=1", "small.mp4"},
                    show.dir(), 60);
    ASSERT_EQ(probe.exit_status, 0) << probe.err;
    EXPECT_EQ(probe.out, "width=1280\nheight=720\n");
}

}  // namespace
