// ignite-capture: renders the show offscreen, through the show's own start-up and timeline.
//
//   ignite-capture frame --at SECONDS [--angle DEG] --out FILE.png
//   ignite-capture video --out FILE.mp4 [--fps 60] [--from S] [--to S] [--crf N]
//   ignite-capture sheet --out FILE.png [--every S]

#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "offscreen.h"
#include "shell/startup.h"
#include "video.h"

namespace {

constexpr int usage_status = 2;

const char* const usage_text =
    "usage: ignite-capture frame --at SECONDS [--angle DEG] --out FILE.png | "
    "video --out FILE.mp4 [--fps 60] [--from S] [--to S] [--crf N] | sheet --out FILE.png [--every S]";

int usage(const std::string& problem) {
    std::cerr << "ignite-capture: " << problem << " (" << usage_text << ")" << std::endl;
    return usage_status;
}

using Options = std::map<std::string, std::string>;

// Reads "--name value" pairs; returns an error text, or nothing when every option is known and has a value.
std::optional<std::string> read_options(int argc, char** argv, const std::set<std::string>& known, Options& options) {
    for (int i = 2; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (known.count(flag) == 0) {
            return "unknown option " + flag;
        }
        if (i + 1 >= argc) {
            return "missing value after " + flag;
        }
        options[flag] = argv[i + 1];
    }
    return std::nullopt;
}

std::optional<double> parse_number(const std::string& text) {
    try {
        std::size_t used   = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> parse_whole(const std::string& text, int low, int high) {
    const auto value = parse_number(text);
    if (!value || *value != std::floor(*value) || *value < low || *value > high) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Reads a number of seconds of show time, 0 or more; `error` names the option on failure.
bool read_seconds(const Options& options, const std::string& flag, double& seconds, std::string& error) {
    const auto found = options.find(flag);
    if (found == options.end()) {
        return true;
    }
    const auto value = parse_number(found->second);
    if (!value || *value < 0) {
        error = flag + " takes a number of seconds, 0 or more";
        return false;
    }
    seconds = *value;
    return true;
}

bool read_whole(const Options& options, const std::string& flag, int low, int high, int& number,
                std::string& error) {
    const auto found = options.find(flag);
    if (found == options.end()) {
        return true;
    }
    const auto value = parse_whole(found->second, low, high);
    if (!value) {
        error = flag + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    number = *value;
    return true;
}

int frame_mode(const Options& options) {
    std::string error;
    double at = -1;
    int angle = -1;
    if (!read_seconds(options, "--at", at, error) || !read_whole(options, "--angle", 0, 359, angle, error)) {
        return usage(error);
    }
    if (at < 0) {
        return usage("--at is required");
    }
    if (!options.count("--out")) {
        return usage("--out is required");
    }
    ShowResources show;
    const StartupOutcome outcome = load_show(show, std::cout);
    if (outcome != StartupOutcome::ready) {
        return exit_status(outcome);
    }
    sf::RenderTexture target;
    if (!target.create(capture_width, capture_height)) {
        std::cerr << "ignite-capture: cannot create a 1920x1080 render texture" << std::endl;
        return 1;
    }
    ShowAssets assets = show_assets(show);
    render_frame(target, assets, frame_show_time(at), angle >= 0 ? angle : steady_spin_angle(at));
    if (!target.getTexture().copyToImage().saveToFile(options.at("--out"))) {
        std::cerr << "ignite-capture: cannot write " << options.at("--out") << std::endl;
        return 1;
    }
    return 0;
}

int video_mode(const Options& options) {
    VideoRequest request;
    std::string error;
    if (!read_whole(options, "--fps", 1, 240, request.fps, error) ||
        !read_seconds(options, "--from", request.from, error) || !read_seconds(options, "--to", request.to, error) ||
        !read_whole(options, "--crf", 0, 51, request.crf, error)) {
        return usage(error);
    }
    if (!options.count("--out")) {
        return usage("--out is required");
    }
    if (request.to < request.from) {
        return usage("--to must not come before --from");
    }
    request.out = options.at("--out");
    return capture_video(request);
}

int sheet_mode(const Options& options) {
    SheetRequest request;
    std::string error;
    if (!read_seconds(options, "--every", request.every, error)) {
        return usage(error);
    }
    if (request.every < 0.5) {
        return usage("--every takes at least 0.5 seconds");
    }
    if (!options.count("--out")) {
        return usage("--out is required");
    }
    request.out = options.at("--out");
    return capture_sheet(request);
}

}  // namespace

int main(int argc, char** argv) {
    set_up_heap();  // as the show does: it draws the same frames, thousands of them
    if (argc < 2) {
        return usage("no mode given");
    }
    const std::string mode = argv[1];
    Options options;
    std::optional<std::string> problem;
    if (mode == "frame") {
        problem = read_options(argc, argv, {"--at", "--angle", "--out"}, options);
        return problem ? usage(*problem) : frame_mode(options);
    }
    if (mode == "video") {
        problem = read_options(argc, argv, {"--out", "--fps", "--from", "--to", "--crf"}, options);
        return problem ? usage(*problem) : video_mode(options);
    }
    if (mode == "sheet") {
        problem = read_options(argc, argv, {"--out", "--every"}, options);
        return problem ? usage(*problem) : sheet_mode(options);
    }
    return usage("unknown mode " + mode);
}
