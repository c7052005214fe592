// ignite-capture: renders the show offscreen, through the show's own start-up and timeline.
//
//   ignite-capture frame --at SECONDS [--angle DEG] --out FILE.png

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "offscreen.h"
#include "shell/startup.h"

namespace {

constexpr int usage_status = 2;

int usage(const std::string& problem) {
    std::cerr << "ignite-capture: " << problem
              << " (usage: ignite-capture frame --at SECONDS [--angle DEG] --out FILE.png)" << std::endl;
    return usage_status;
}

std::optional<double> parse_number(const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct FrameRequest {
    double at = 0;
    std::optional<int> angle;
    std::string out;
};

// Reads the arguments after "frame"; returns an error text, or nothing when the request is complete.
std::optional<std::string> parse_frame_request(int argc, char** argv, FrameRequest& request) {
    bool have_at = false;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            return "missing value after " + flag;
        }
        const std::string value = argv[++i];
        if (flag == "--at") {
            const auto at = parse_number(value);
            if (!at || *at < 0) {
                return "--at takes a number of seconds, 0 or more";
            }
            request.at = *at;
            have_at    = true;
        } else if (flag == "--angle") {
            const auto angle = parse_number(value);
            if (!angle || *angle != std::floor(*angle) || *angle < 0 || *angle > 359) {
                return "--angle takes a whole number of degrees from 0 to 359";
            }
            request.angle = static_cast<int>(*angle);
        } else if (flag == "--out") {
            request.out = value;
        } else {
            return "unknown option " + flag;
        }
    }
    if (!have_at) {
        return std::string("--at is required");
    }
    if (request.out.empty()) {
        return std::string("--out is required");
    }
    return std::nullopt;
}

int capture_frame(const FrameRequest& request) {
    ShowResources show;
    const StartupOutcome outcome = load_show(show, std::cout);
    if (outcome != StartupOutcome::ready) {
        return exit_status(outcome);
    }
    sf::RenderTexture target;
    if (!target.create(capture_width, capture_height)) {
        std::cerr << "ignite-capture: cannot create a " << capture_width << "x" << capture_height
                  << " render texture" << std::endl;
        return 1;
    }
    ShowAssets assets     = show_assets(show);
    const int spin_angle  = request.angle ? *request.angle : steady_spin_angle(request.at);
    render_frame(target, assets, frame_show_time(request.at), spin_angle);
    if (!target.getTexture().copyToImage().saveToFile(request.out)) {
        std::cerr << "ignite-capture: cannot write " << request.out << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage("no mode given");
    }
    const std::string mode = argv[1];
    if (mode == "frame") {
        FrameRequest request;
        if (const auto problem = parse_frame_request(argc, argv, request)) {
            return usage(*problem);
        }
        return capture_frame(request);
    }
    return usage("unknown mode " + mode);
}
