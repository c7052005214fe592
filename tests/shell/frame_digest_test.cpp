// A change detector for the renderer the tests run on: whole frames of the show, rendered offscreen through the
// real start-up and timeline from the repository's filez/ at 1920 x 1080, compared with the frames that same
// renderer drew when they were recorded. The times cover every block of the timeline (sprites, objects, bars,
// dial, title words, end credits) and most of their windows, so work on speed that moves a single pixel of any of
// them fails here. It says nothing about whether a frame is right, only that it is unchanged.
//
// The frames are compared byte for byte, by the SHA-256 of each frame's RGBA pixels, against the set recorded for
// the renderer in use: frame_digests/ holds one set for each renderer the project supports, keyed by the
// GL_RENDERER string of the context the frames are drawn in and the Mesa release its GL_VERSION names (so a Mesa
// of another release, which may round a blended edge differently, does not match). On every renderer each frame is also
// compared with its reference frame in reference_frames/, within the bound below: close enough to let edges round
// another way, not to let a block go missing or change colour. On a renderer with no recorded set the test says so in
// one line, and that comparison is all it makes. A reference frame is the frame reduced to a quarter of its width and
// height, each of its pixels the mean of a square of 4 x 4: 1.2 MB for the 36 of them as PNG files, where the
// frames at full size take 5.7 MB, and a block missing or a colour off still shows in dozens of its pixels.
//
// To record the set of another renderer, or retake them all after a change meant to alter the picture, run the
// test on that renderer with IGNITE_FRAME_DIGESTS_OUT naming the file to write, under the same display as the
// other tests, e.g. (from the repository's folder)
//   IGNITE_FRAME_DIGESTS_OUT=$PWD/tests/shell/frame_digests/NAME.txt scripts/virtual-display.sh FRAME_DIGEST_TESTS
// where FRAME_DIGEST_TESTS is build/tests/shell/frame_digest_tests. IGNITE_REFERENCE_FRAMES_OUT naming a folder
// writes the reduced frames there as PNG files; those of reference_frames/ are the ones drawn on Debian 12, saved
// again by Pillow as RGB with optimize=True, which keeps every pixel and takes a third off the files.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/sfml_compat.h"
#include "offscreen/offscreen.h"
#include "scratch_show.h"
#include "show/renderer_warm_up.h"
#include "show/startup.h"

namespace {

struct ShowFrame {
    double seconds;     // show time; the spin angle is that of a steady 60 fps run
    const char* shows;  // what is on screen, for the reader
};

// clang-format off
const ShowFrame show_frames[] = {
    {1.41,   "the first beat word"},
    {3,      "the presenting line"},
    {4.5,    "the dial, one ring copy, and the demo's name"},
    {7,      "the dial, two ring copies"},
    {8.5,    "the dial, six ring copies"},
    {9.45,   "the cross bars and a beat word"},
    {13,     "the cow over the sweep bars"},
    {15,     "the cow late in its window"},
    {16,     "the dial, four ring copies, over the sweep bars"},
    {22,     "a small picture gliding out"},
    {24.6,   "a beat word over a small picture"},
    {27.5,   "the background climbing, the glenz object and a beat word"},
    {30,     "the last frame of the sweep bars"},
    {36,     "the multi-glenz object"},
    {44,     "the Commodore object"},
    {45,     "the Amigas object"},
    {48,     "a small picture over the Amigas object"},
    {52,     "the first karate frame"},
    {60,     "the figure gliding in over the karate frame"},
    {62.3,   "the karate frames nested"},
    {70,     "the multi object drawn twice"},
    {84.3,   "a beat word after the multi object"},
    {85,     "the Atari object and a beat word"},
    {100,    "the Atari object near its end"},
    {105,    "the gizmo object"},
    {110.5,  "the background fading, the tree picture coming"},
    {112,    "the dancing tree"},
    {114,    "the tree and the first line over it"},
    {120,    "the tree with the note on the music"},
    {136,    "the first half-size picture dropping in"},
    {138.5,  "both half-size pictures, 1988 and 2020"},
    {144,    "the closing picture, the end object and the first credits"},
    {150,    "the end object and every credit line"},
    {160,    "late in the end credits"},
    {166,    "the closing line"},
    {171,    "the last second: black"},
};
// clang-format on

constexpr unsigned reduction = 4;  // a reference frame's pixel stands for a square of this many frame pixels a side

// How far a reduced frame may stand from its reference frame. Mesa 25.0.7's llvmpipe draws 3 of the 36 frames
// otherwise than 22.3.6's, in edge pixels where a blend or a pixel's coverage comes out the other way: 5 pixels by
// 46 levels at 9.45 s, one by 205 at 112 s and one by 232 at 120 s. Reduced, that is 5 pixels by up to 3 levels,
// one by 13 and one by 14; a pixel of the frame moves its square's mean by at most 16. The bound leaves three
// times as many pixels and two whole edge pixels in one square; a beat word or a block missing, or an area's
// colour off by a few levels, moves many times more. Mesa 26.1's llvmpipe rounds a smooth read between two rows and
// a blend over black a level apart from the releases before it, over whole pictures: reduced, up to 3440 pixels of
// a frame by 1 level and none by more, so a level of difference is the renderer's rounding and is not counted.
constexpr int rounding_levels  = 1;   // a difference of this many levels or fewer is not counted
constexpr long most_pixels_off = 16;  // pixels of a reduced frame that may differ from the reference by more
constexpr int most_levels_off  = 32;  // largest difference of one channel of one pixel, in levels of 255

const std::string source_dir           = IGNITE_SOURCE_DIR;
const std::string digests_dir          = source_dir + "/tests/shell/frame_digests";
const std::string reference_frames_dir = source_dir + "/tests/shell/reference_frames";

// A show time as the recorded sets and the reference frames' names write it.
std::string time_label(double seconds) {
    char label[16];
    std::snprintf(label, sizeof label, "%g", seconds);
    return label;
}

std::string reference_frame_path(double seconds) {
    return reference_frames_dir + "/" + time_label(seconds) + ".png";
}

std::string sha256_hex(const sf::Image& image) {
    const std::size_t bytes = std::size_t{image.getSize().x} * image.getSize().y * 4;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(image.getPixelsPtr(), bytes, digest, &length, EVP_sha256(), nullptr) != 1) {
        return "no digest";
    }
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// The renderer a set of digests belongs to, as the GL context names it.
struct Renderer {
    std::string name;     // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string release;  // of the driver, e.g. "Mesa 22.3.6"; see driver_release
};

bool operator==(const Renderer& a, const Renderer& b) {
    return a.name == b.name && a.release == b.release;
}

// The driver's release, read from a GL_VERSION string. Mesa's ends in "Mesa 25.0.7", where a distribution may add
// its own revision of the package ("Mesa 25.0.7-2+deb13u1"); that revision is left out, as a rebuild of the
// same release draws the same pixels. Another driver's whole string stands as its release.
std::string driver_release(const std::string& gl_version) {
    const std::size_t mesa = gl_version.find("Mesa ");
    if (mesa == std::string::npos) {
        return gl_version;
    }
    return gl_version.substr(mesa, gl_version.find_first_of(" -", mesa + 5) - mesa);
}

// The renderer of the GL context active in this thread.
Renderer renderer_in_use() {
    const auto text = [](GLenum which) {
        const GLubyte* value = glGetString(which);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string("unknown");
    };
    return {text(GL_RENDERER), driver_release(text(GL_VERSION))};
}

// The digests of the show's frames drawn by one renderer, by show time, read from one file of frame_digests/.
struct RecordedSet {
    Renderer renderer;
    std::map<std::string, std::string> sha256;  // by time_label
};

// The file a set is kept in: a line naming what made it, the renderer, then a line per frame.
std::string set_file_text(const Renderer& renderer, const std::map<std::string, std::string>& sha256) {
    std::ostringstream text;
    text << "# Made by frame_digest_tests (tests/shell/frame_digest_test.cpp) with IGNITE_FRAME_DIGESTS_OUT\n"
         << "renderer " << renderer.name << "\nrelease " << renderer.release << "\n";
    for (const ShowFrame& frame : show_frames) {
        text << time_label(frame.seconds) << " " << sha256.at(time_label(frame.seconds)) << "\n";
    }
    return text.str();
}

std::vector<RecordedSet> recorded_sets() {
    std::vector<RecordedSet> sets;
    for (const auto& entry : std::filesystem::directory_iterator(digests_dir)) {
        std::ifstream in(entry.path());
        RecordedSet set;
        for (std::string line; std::getline(in, line);) {
            const std::size_t space = line.find(' ');
            if (line.empty() || line[0] == '#' || space == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, space), value = line.substr(space + 1);
            if (key == "renderer") {
                set.renderer.name = value;
            } else if (key == "release") {
                set.renderer.release = value;
            } else {
                set.sha256[key] = value;
            }
        }
        sets.push_back(set);
    }
    return sets;
}

// `frame` at 1 / reduction of its width and height, each pixel the rounded mean of the square it stands for.
sf::Image reduced(const sf::Image& frame) {
    const sf::Vector2u size{frame.getSize().x / reduction, frame.getSize().y / reduction};
    sf::Image out;
    resize(out, {size.x, size.y});
    constexpr unsigned square = reduction * reduction;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            unsigned sum[4] = {};
            for (unsigned v = y * reduction; v < (y + 1) * reduction; ++v) {
                for (unsigned u = x * reduction; u < (x + 1) * reduction; ++u) {
                    const sf::Color c = pixel_at(frame, u, v);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            }
            const auto mean = [](unsigned total) { return static_cast<std::uint8_t>((total + square / 2) / square); };
            set_pixel(out, x, y, sf::Color(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])));
        }
    }
    return out;
}

// How far a reduced frame stands from its reference.
struct FrameDifference {
    bool same_size = true;
    long pixels    = 0;  // that differ in any channel by more than the renderer's rounding
    int levels     = 0;  // the largest difference of one channel
};

FrameDifference difference(const sf::Image& reference, const sf::Image& seen) {
    FrameDifference found;
    if (reference.getSize() != seen.getSize()) {
        found.same_size = false;
        return found;
    }
    const std::uint8_t* a         = reference.getPixelsPtr();
    const std::uint8_t* b         = seen.getPixelsPtr();
    const std::size_t pixel_count = std::size_t{seen.getSize().x} * seen.getSize().y;
    for (std::size_t i = 0; i < pixel_count; ++i) {
        int largest = 0;
        for (std::size_t c = 4 * i; c < 4 * i + 4; ++c) {
            largest = std::max(largest, std::abs(a[c] - b[c]));
        }
        found.pixels += largest > rounding_levels;
        found.levels = std::max(found.levels, largest);
    }
    return found;
}

bool within_bound(const FrameDifference& found) {
    return found.same_size && found.pixels <= most_pixels_off && found.levels <= most_levels_off;
}

std::string describe(const FrameDifference& found) {
    if (!found.same_size) {
        return "a frame of another size";
    }
    return std::to_string(found.pixels) + " pixels differ by more than " + std::to_string(rounding_levels) +
           " level, by up to " + std::to_string(found.levels) + " levels";
}

// The same release of Mesa matches whatever the package's revision; another release, or another driver, does not.
TEST(FrameDigests, DriverReleaseIsMesasReleaseWithoutThePackagesRevision) {
    const struct {
        const char* gl_version;
        const char* release;
    } cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "Mesa 22.3.6"},
        {"4.5 (Compatibility Profile) Mesa 25.0.7-2+deb13u1", "Mesa 25.0.7"},
        {"4.5 (Compatibility Profile) Mesa 25.0.7-2+deb13u2", "Mesa 25.0.7"},
        {"4.5 (Compatibility Profile) Mesa 25.0.8", "Mesa 25.0.8"},
        {"3.1 Mesa 24.2.0-devel (git-1a2b3c4d)", "Mesa 24.2.0"},
        {"4.6.0 NVIDIA 535.183.01", "4.6.0 NVIDIA 535.183.01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(driver_release(c.gl_version), c.release) << c.gl_version;
    }
}

// Each recorded set covers exactly the frames the test draws, so that none is skipped or left over.
TEST(FrameDigests, EveryRecordedSetHasADigestForEachFrameDrawn) {
    const std::vector<RecordedSet> sets = recorded_sets();
    ASSERT_FALSE(sets.empty()) << "no recorded set in " << digests_dir;
    for (const RecordedSet& set : sets) {
        SCOPED_TRACE(set.renderer.name + ", " + set.renderer.release);
        EXPECT_FALSE(set.renderer.name.empty() || set.renderer.release.empty());
        std::map<std::string, std::string> drawn;
        for (const ShowFrame& frame : show_frames) {
            const auto digest = set.sha256.find(time_label(frame.seconds));
            ASSERT_NE(digest, set.sha256.end()) << "no digest of the frame at " << frame.seconds << " s";
            EXPECT_EQ(digest->second.size(), 64u) << "frame at " << frame.seconds << " s";
            drawn.insert(*digest);
        }
        EXPECT_EQ(set.sha256, drawn) << "the set has frames the test does not draw";
    }
}

// The bound lets a few edge pixels round another way and nothing more. Each case changes a frame, made from the
// reference frame with large flat areas of colour (the multi object drawn twice, at 70 s) by widening each of its
// pixels back into a square, which reduces to that reference again.
TEST(FrameDigests, BoundAcceptsRoundedEdgesAndRejectsRealFaults) {
    sf::Image reference;
    ASSERT_TRUE(reference.loadFromFile(reference_frame_path(70)));
    sf::Image whole;
    resize(whole, {reference.getSize().x * reduction, reference.getSize().y * reduction});
    for (unsigned y = 0; y < whole.getSize().y; ++y) {
        for (unsigned x = 0; x < whole.getSize().x; ++x) {
            set_pixel(whole, x, y, pixel_at(reference, x / reduction, y / reduction));
        }
    }
    // The squares of the object, the lit ones, in reading order, by their top left frame pixel.
    std::vector<sf::Vector2u> lit;
    for (unsigned y = 0; y < reference.getSize().y; ++y) {
        for (unsigned x = 0; x < reference.getSize().x; ++x) {
            const sf::Color c = pixel_at(reference, x, y);
            if (c.r + c.g + c.b > 60) {
                lit.push_back({x * reduction, y * reduction});
            }
        }
    }
    ASSERT_GT(lit.size(), 1000u);
    // Green moved by `levels`, down where it would pass 255.
    const auto nudge = [](sf::Image& frame, sf::Vector2u at, int levels) {
        sf::Color c = pixel_at(frame, at.x, at.y);
        c.g         = static_cast<std::uint8_t>(c.g + levels <= 255 ? c.g + levels : c.g - levels);
        set_pixel(frame, at.x, at.y, c);
    };
    const auto nudge_square = [&](sf::Image& frame, sf::Vector2u at, int levels) {
        for (unsigned v = 0; v < reduction; ++v) {
            for (unsigned u = 0; u < reduction; ++u) {
                nudge(frame, {at.x + u, at.y + v}, levels);
            }
        }
    };
    const auto spread = [&](long i, long count) { return lit[static_cast<std::size_t>(i) * lit.size() / count]; };

    const struct {
        const char* name;
        bool within;
        std::function<void(sf::Image&)> change;
    } cases[] = {
        {"unchanged", true, [](sf::Image&) {}},
        {"five edge pixels rounded the other way", true,
         [&](sf::Image& frame) {
             for (long i = 0; i < 5; ++i) {
                 nudge(frame, spread(i, 5), 3);
             }
         }},
        {"five edge pixels drawn where they were not", true,
         [&](sf::Image& frame) {
             for (long i = 0; i < 5; ++i) {
                 set_pixel(frame, spread(i, 5).x, spread(i, 5).y, sf::Color::White);
             }
         }},
        {"as many squares off as the bound allows, each by as much", true,
         [&](sf::Image& frame) {
             for (long i = 0; i < most_pixels_off; ++i) {
                 nudge_square(frame, spread(i, most_pixels_off), most_levels_off);
             }
         }},
        {"every square a level off, as another renderer rounds", true,
         [&](sf::Image& frame) {
             for (const sf::Vector2u& at : lit) {
                 nudge_square(frame, at, rounding_levels);
             }
         }},
        {"one square more than the bound, each by a level more than rounding", false,
         [&](sf::Image& frame) {
             for (long i = 0; i <= most_pixels_off; ++i) {
                 nudge_square(frame, spread(i, most_pixels_off + 1), rounding_levels + 1);
             }
         }},
        {"one square a level further than the bound", false,
         [&](sf::Image& frame) { nudge_square(frame, lit[0], most_levels_off + 1); }},
        {"a block missing", false,
         [&](sf::Image& frame) {
             const sf::Vector2u at = lit[lit.size() / 2];
             for (unsigned y = at.y; y < std::min(at.y + 24, frame.getSize().y); ++y) {
                 for (unsigned x = at.x; x < std::min(at.x + 48, frame.getSize().x); ++x) {
                     set_pixel(frame, x, y, sf::Color::Black);
                 }
             }
         }},
        {"a colour slightly off", false,
         [&](sf::Image& frame) {
             for (const sf::Vector2u& at : lit) {
                 nudge_square(frame, at, 4);
             }
         }},
        {"another size", false,
         [](sf::Image& frame) {
             resize(frame, {capture_width / 2, capture_height / 2});
         }},
    };
    for (const auto& c : cases) {
        sf::Image frame = whole;
        c.change(frame);
        const FrameDifference found = difference(reference, reduced(frame));
        EXPECT_EQ(within_bound(found), c.within) << c.name << ": " << describe(found);
    }
}

TEST(FrameDigests, EveryBlockDrawsThePixelsRecordedForTheRendererInUse) {
    ASSERT_TRUE(std::filesystem::exists(repository_assets() + "/1920x2261.png"))
        << "the show's assets are not in " << repository_assets();
    std::filesystem::current_path(std::filesystem::path(repository_assets()).parent_path());

    ShowResources show;
    std::ostringstream said;
    ASSERT_EQ(load_show(show, said), StartupOutcome::ready) << said.str();
    EXPECT_EQ(said.str(), "") << "a model of the show did not read cleanly";
    // Loading compiles the shader that draws the fade at 110.5 s in one pass, to the same pixels as two draws.
    EXPECT_TRUE(show.cross_fade.ready()) << "the cross-fade's shader was not compiled with the show";
    sf::RenderTexture target;
    ASSERT_TRUE(make_capture_target(target, show, CaptureSize{}, "frame_digest_tests"));
    ShowAssets assets = show_assets(show);
    // As every program that draws the show does before its first frame: the frames after it are the same.
    warm_up_renderer(target, assets);

    ASSERT_TRUE(target.setActive(true));
    const Renderer renderer             = renderer_in_use();
    const std::vector<RecordedSet> sets = recorded_sets();
    const auto recorded =
        std::find_if(sets.begin(), sets.end(), [&](const RecordedSet& set) { return set.renderer == renderer; });
    if (recorded == sets.end()) {
        std::printf(
            "no frame digests recorded for %s, %s: comparing with the reference frames alone, where at most "
            "%ld pixels of a frame reduced %u times may differ by more than %d level, by up to %d levels\n",
            renderer.name.c_str(), renderer.release.c_str(), most_pixels_off, reduction, rounding_levels,
            most_levels_off);
    }

    const char* references_out = std::getenv("IGNITE_REFERENCE_FRAMES_OUT");
    std::map<std::string, std::string> seen;
    for (const ShowFrame& frame : show_frames) {
        SCOPED_TRACE("frame at " + time_label(frame.seconds) + " s (" + frame.shows + ")");
        render_frame(target, assets, frame_show_time(frame.seconds), steady_spin_angle(frame.seconds));
        const sf::Image image   = target.getTexture().copyToImage();
        const std::string label = time_label(frame.seconds);
        seen[label]             = sha256_hex(image);
        if (recorded != sets.end()) {
            const auto digest = recorded->sha256.find(label);
            EXPECT_EQ(seen[label], digest != recorded->sha256.end() ? digest->second : "none recorded");
        }
        const sf::Image small = reduced(image);
        if (references_out != nullptr) {
            EXPECT_TRUE(small.saveToFile(std::string(references_out) + "/" + label + ".png"));
        }
        sf::Image reference;
        if (!reference.loadFromFile(reference_frame_path(frame.seconds))) {
            ADD_FAILURE() << "no reference frame " << reference_frame_path(frame.seconds);
            continue;
        }
        const FrameDifference found = difference(reference, small);
        EXPECT_TRUE(within_bound(found)) << "against the reference frame: " << describe(found);
    }
    if (const char* out = std::getenv("IGNITE_FRAME_DIGESTS_OUT")) {
        std::ofstream(out) << set_file_text(renderer, seen);
    }
}

}  // namespace
