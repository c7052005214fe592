// The show's lines against what lies under their glyphs, swept through the real start-up and timeline from
// the repository's filez/: the end credits over the end object and the closing picture, and the lines over
// the tree picture. The tests take every sixth frame of a steady 60 fps run to stay short; the tool itself
// sweeps every frame (ignite-contrast --from 143 --to 165).

#include "contrast_sweep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_show.h"
#include "show/startup.h"
#include "text/show_script.h"

namespace {

constexpr int frames_apart = 6;  // a tenth of a second

struct LoadedShow {
    ShowResources resources;
    std::unique_ptr<ShowAssets> assets;
    sf::RenderTexture target;
    std::string problem;
};

// The show, loaded once for every test here.
LoadedShow& loaded_show() {
    static LoadedShow* show = [] {
        auto* made = new LoadedShow();  // GL objects stay alive until the process ends
        std::filesystem::current_path(std::filesystem::path(repository_assets()).parent_path());
        std::ostringstream said;
        if (load_show(made->resources, said) != StartupOutcome::ready) {
            made->problem = "the show did not load: " + said.str();
        } else if (!make_capture_target(made->target, made->resources, CaptureSize{}, "contrast_sweep_tests")) {
            made->problem = "no 1920x1080 render texture";
        } else {
            made->assets = std::make_unique<ShowAssets>(show_assets(made->resources));
        }
        return made;
    }();
    return *show;
}

// Every line of the sweep held to 4.5:1 keeps it, and the text layer drew nothing but the lines measured.
void expect_every_line_readable(const SweepResult& result) {
    EXPECT_EQ(result.stray_pixels, 0u) << "text drawn outside the lines measured, first at " << result.stray_seconds
                                       << " s";
    for (const LineFigures& line : result.lines) {
        const sf::Color c = line.cue->fill_colour;
        ASSERT_TRUE(line.worst.measured) << "\"" << line.cue->text << "\" has no pixel on screen";
        if (held_to_least_contrast({c.r, c.g, c.b, c.a})) {
            EXPECT_GE(line.worst.ratio, least_contrast)
                << "\"" << line.cue->text << "\" at " << line.worst.seconds << " s, pixel ("
                << line.worst.pixel % capture_width << ", " << line.worst.pixel / capture_width << ")";
        }
    }
}

std::vector<std::string> texts_of(const SweepResult& result) {
    std::vector<std::string> texts;
    for (const LineFigures& line : result.lines) {
        texts.emplace_back(line.cue->text);
    }
    return texts;
}

// The texts of end-credit cues first to last, counted from 1 as the script lists them.
std::vector<std::string> end_credit_texts(std::size_t first, std::size_t last) {
    std::vector<std::string> texts;
    for (std::size_t n = first; n <= last; ++n) {
        texts.emplace_back(end_credit_cues[n - 1].text);
    }
    return texts;
}

TEST(ContrastSweep, EndCreditsStayReadableOverTheEndObjectAndTheClosingPicture) {
    LoadedShow& show = loaded_show();
    ASSERT_EQ(show.problem, "");
    SweepRequest request;
    request.from             = 143;
    request.to               = 165;
    request.every            = frames_apart;
    const SweepResult result = sweep_contrast(show.target, *show.assets, request);
    EXPECT_EQ(result.frames, (165 - 143) * 60 / frames_apart + 1);
    // The fifteen credit lines and, at 165 s exactly, the closing line.
    EXPECT_EQ(texts_of(result), end_credit_texts(8, 23));
    expect_every_line_readable(result);
}

TEST(ContrastSweep, LinesOverTheTreeStayReadableOverThePicture) {
    LoadedShow& show = loaded_show();
    ASSERT_EQ(show.problem, "");
    SweepRequest request;
    request.from             = 110;
    request.to               = 132;
    request.every            = frames_apart;
    request.under            = layer_bit(Layer::pictures);
    const SweepResult result = sweep_contrast(show.target, *show.assets, request);
    // The first line, the author credit under its heading, and the grey note on the music with its source.
    EXPECT_EQ(texts_of(result), end_credit_texts(3, 7));
    expect_every_line_readable(result);
}

}  // namespace
