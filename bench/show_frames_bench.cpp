// Frame times of the whole show: every k-th frame of a steady 60 fps run, rendered offscreen at 1920 x 1080
// from filez/ in the working folder (run it from the repository root, under a display such as Xvfb). Writes
// its figures as JSON to FILE (default show_frames.json in the working folder), from which
// scripts/measure-performance.sh writes the frames' tables of docs/performance.md, and says on standard output
// how many frames went over the budget.
//
//   show_frames_bench [--every K] [--from S] [--to S] [--window] [--out FILE]
//
// With --window the frames are drawn into a borderless 1920 x 1080 window and shown, as the live show draws and
// shows them, presenting included.
//
// Two passes over the same frames, each from a freshly loaded show:
// - The show's own work: every block runs against a detached target, a render target that refuses to become
//   active, so each draw does everything up to the renderer (the show's arithmetic, the drawables' geometry,
//   the glyphs of new text) and then returns without a GL call. Timed in thread CPU time per block. It runs
//   first, as the live show does, so the first use of each word's glyphs is counted where it happens; it runs
//   `own_work_runs` times, each on a freshly loaded show, and each frame keeps its least time, which leaves out
//   what other work on the machine added to a frame now and then.
// - The frame as drawn: the same blocks into a 1920 x 1080 render texture, each followed by glFinish so that
//   its time includes the renderer's work. Wall time per block and per frame; the main thread's CPU time
//   (the show, SFML and Mesa's front end) and the CPU time of the rest of the process (llvmpipe's raster
//   threads) per frame.

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "common/sfml_compat.h"
#include "offscreen/offscreen.h"
#include "show/huge_heap_pages.h"
#include "show/renderer_threads.h"
#include "show/renderer_warm_up.h"
#include "show/show.h"
#include "show/startup.h"
#include "show/steady_run.h"

namespace {

constexpr int fps             = steady_fps;       // frames per second of the run
constexpr double frame_budget = frame_budget_ms;  // ms per frame at 60 fps
constexpr int block_count     = timeline_block_count;
constexpr int clear_and_show  = block_count;  // the slot of the clear and the display in a frame's times
constexpr int slot_count      = block_count + 1;
constexpr int own_work_runs   = 3;  // passes of the show's own work; each frame keeps its least

using GlFinish                 = void (*)();
using GlGetString              = const unsigned char* (*)(unsigned);
constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER

using Json = nlohmann::ordered_json;  // keeps the keys in the order they were set

double clock_ms(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wall_ms() {
    return clock_ms(CLOCK_MONOTONIC);
}
double thread_cpu_ms() {
    return clock_ms(CLOCK_THREAD_CPUTIME_ID);
}
double process_cpu_ms() {
    return clock_ms(CLOCK_PROCESS_CPUTIME_ID);
}

// A render target that never becomes active: SFML's draw then stops before its first GL call. Counts the
// draws it was given.
class DetachedTarget : public sf::RenderTarget {
public:
    DetachedTarget() { initialize(); }
    sf::Vector2u getSize() const override { return {1920, 1080}; }
    bool setActive(bool active) override {
        draws += active ? 1 : 0;
        return false;
    }
    int draws = 0;
};

// What one frame cost.
struct FrameCost {
    long frame                 = 0;
    double own_cpu[slot_count] = {};  // ms, the show's own work per block (detached pass)
    int draws[slot_count]      = {};  // draws each block asked for
    double wall[slot_count]    = {};  // ms per block, renderer included
    double frame_wall          = 0;   // ms, clear to glFinish after display
    double main_thread_cpu     = 0;   // ms
    double raster_cpu          = 0;   // ms, the process's other threads
};

struct LoadedShow {
    ShowResources resources;
    std::unique_ptr<ShowAssets> assets;
};

std::unique_ptr<LoadedShow> load() {
    auto show = std::make_unique<LoadedShow>();
    std::ostringstream said;
    if (load_show(show->resources, said) != StartupOutcome::ready) {
        std::cerr << "show_frames_bench: the show did not load from filez/: " << said.str() << std::endl;
        std::exit(1);
    }
    show->assets          = std::make_unique<ShowAssets>(show_assets(show->resources));
    show->assets->play_cq = [] {};
    return show;
}

// The state a steady run has when it starts frame n: the angle of the frame before, the radio call played
// (a benchmark makes no sound).
ShowState state_before(long frame) {
    ShowState state;
    state.spin_angle = spin_angle_entering(frame);
    state.cq_played  = true;
    return state;
}

void own_work_pass(std::vector<FrameCost>& costs, bool first_run) {
    const std::unique_ptr<LoadedShow> show = load();
    DetachedTarget target;
    for (FrameCost& cost : costs) {
        ShowState state       = state_before(cost.frame);
        const float show_time = planned_show_time(cost.frame, fps);
        for (int b = 0; b < block_count; ++b) {
            target.draws      = 0;
            const double from = thread_cpu_ms();
            timeline_blocks[b].run(target, *show->assets, state, show_time);
            const double spent = thread_cpu_ms() - from;
            cost.own_cpu[b]    = first_run ? spent : std::min(cost.own_cpu[b], spent);
            cost.draws[b]      = target.draws;
        }
    }
}

// The frames of `show` as drawn into `target`, which `present` shows: a render texture, or a window as the live
// show draws; the show's picture copy is the target's. Returns the GL renderer that drew them, as its driver names
// it.
std::string drawn_pass(std::vector<FrameCost>& costs, sf::RenderTarget& target, LoadedShow& show,
                       const std::function<void()>& present) {
    const auto finish = reinterpret_cast<GlFinish>(sf::Context::getFunction("glFinish"));
    static_cast<void>(target.setActive(true));
    const auto get_string = reinterpret_cast<GlGetString>(sf::Context::getFunction("glGetString"));
    std::string renderer  = reinterpret_cast<const char*>(get_string(gl_renderer));
    std::printf("Renderer: %s.\n\n", renderer.c_str());
    // As every program that draws the show warms the renderer up while loading, before its first frame.
    warm_up_renderer(target, *show.assets);
    for (FrameCost& cost : costs) {
        ShowState state         = state_before(cost.frame);
        const float show_time   = planned_show_time(cost.frame, fps);
        const double main_from  = thread_cpu_ms();
        const double all_from   = process_cpu_ms();
        const double frame_from = wall_ms();
        target.clear(sf::Color::Black);
        static_cast<void>(target.setActive(true));
        finish();
        double mark               = wall_ms();
        cost.wall[clear_and_show] = mark - frame_from;
        for (int b = 0; b < block_count; ++b) {
            timeline_blocks[b].run(target, *show.assets, state, show_time);
            static_cast<void>(target.setActive(true));
            finish();
            const double now = wall_ms();
            cost.wall[b]     = now - mark;
            mark             = now;
        }
        present();
        static_cast<void>(target.setActive(true));
        finish();
        const double end = wall_ms();
        cost.wall[clear_and_show] += end - mark;
        cost.frame_wall      = end - frame_from;
        cost.main_thread_cpu = thread_cpu_ms() - main_from;
        cost.raster_cpu      = process_cpu_ms() - all_from - cost.main_thread_cpu;
    }
    return renderer;
}

// The value at fraction q of the sorted values, nearest rank.
double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::lround(q * static_cast<double>(values.size() - 1)));
    return values[rank];
}

double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

template <typename Pick>
std::vector<double> gather(const std::vector<FrameCost>& costs, Pick pick) {
    std::vector<double> values;
    for (const FrameCost& cost : costs) {
        pick(cost, values);
    }
    return values;
}

const char* slot_name(int slot) {
    return slot == clear_and_show ? "clear + display" : timeline_blocks[slot].name;
}

double own_cpu_total(const FrameCost& cost) {
    double total = 0;
    for (int b = 0; b < block_count; ++b) {
        total += cost.own_cpu[b];
    }
    return total;
}

// A stretch's figures in ms: p50, p99 and the worst.
Json spread(const std::vector<double>& values) {
    return {{"p50", quantile(values, 0.5)}, {"p99", quantile(values, 0.99)}, {"worst", worst(values)}};
}

// The whole run's figures: how many frames, which, their times over the run and how many went over budget.
// The frame at which `value` of a frame is largest, the first of equals.
template <typename Value>
long worst_frame(const std::vector<FrameCost>& costs, Value value) {
    long frame  = costs.front().frame;
    double most = value(costs.front());
    for (const FrameCost& cost : costs) {
        if (value(cost) > most) {
            most  = value(cost);
            frame = cost.frame;
        }
    }
    return frame;
}

// Every frame over the budget, with where its time went: a frame whose threads worked no longer than their
// neighbours' while its wall time ran over was held up from outside the process (the host, another program).
Json frames_over_budget(const std::vector<FrameCost>& costs) {
    Json rows = Json::array();
    for (const FrameCost& cost : costs) {
        if (cost.frame_wall <= frame_budget) {
            continue;
        }
        const double* slowest = std::max_element(std::begin(cost.wall), std::end(cost.wall));
        rows.push_back({{"at", planned_show_time(cost.frame, fps)},
                        {"wall_ms", cost.frame_wall},
                        {"main_thread_cpu_ms", cost.main_thread_cpu},
                        {"raster_cpu_ms", cost.raster_cpu},
                        {"slowest_block", slot_name(static_cast<int>(slowest - std::begin(cost.wall)))},
                        {"slowest_block_wall_ms", *slowest}});
    }
    return rows;
}

Json summary(const std::vector<FrameCost>& costs, int every) {
    const auto walls = gather(costs, [](const FrameCost& c, std::vector<double>& v) { v.push_back(c.frame_wall); });
    const auto own   = gather(costs, [](const FrameCost& c, std::vector<double>& v) { v.push_back(own_cpu_total(c)); });
    const auto main = gather(costs, [](const FrameCost& c, std::vector<double>& v) { v.push_back(c.main_thread_cpu); });
    const auto rast = gather(costs, [](const FrameCost& c, std::vector<double>& v) { v.push_back(c.raster_cpu); });
    long over       = 0;
    for (const FrameCost& cost : costs) {
        over += cost.frame_wall > frame_budget ? 1 : 0;
    }
    const auto at       = [&costs](auto value) { return planned_show_time(worst_frame(costs, value), fps); };
    Json wall           = spread(walls);
    wall["worst_at"]    = at([](const FrameCost& c) { return c.frame_wall; });
    Json own_cpu        = spread(own);
    own_cpu["worst_at"] = at([](const FrameCost& c) { return own_cpu_total(c); });
    // The main thread is where the renderer compiles its code: a frame that met a new way of drawing shows here.
    Json main_cpu        = spread(main);
    main_cpu["worst_at"] = at([](const FrameCost& c) { return c.main_thread_cpu; });
    return {{"fps", fps},
            {"every", every},
            {"first_at", planned_show_time(costs.front().frame, fps)},
            {"last_at", planned_show_time(costs.back().frame, fps)},
            {"frames", costs.size()},
            {"budget_ms", frame_budget},
            {"frames_over_budget", over},
            {"wall_ms", wall},
            {"own_cpu_ms", own_cpu},
            {"main_thread_cpu_ms", main_cpu},
            {"raster_cpu_ms", spread(rast)}};
}

// Per block, over the frames in which the block drew something (the angle step never draws: all frames).
Json blocks(const std::vector<FrameCost>& costs) {
    Json rows = Json::array();
    for (int slot = 0; slot < slot_count; ++slot) {
        std::vector<double> walls, own;
        int most_draws  = 0;
        long worst_own  = 0;
        double most_own = -1;
        for (const FrameCost& cost : costs) {
            const bool counted = slot == clear_and_show || std::strcmp(timeline_blocks[slot].name, "angle step") == 0 ||
                                 cost.draws[slot] > 0;
            if (!counted) {
                continue;
            }
            walls.push_back(cost.wall[slot]);
            own.push_back(slot == clear_and_show ? 0 : cost.own_cpu[slot]);
            most_draws = std::max(most_draws, slot == clear_and_show ? 0 : cost.draws[slot]);
            if (own.back() > most_own) {
                most_own  = own.back();
                worst_own = cost.frame;
            }
        }
        rows.push_back(
            {{"block", slot_name(slot)},
             {"frames", walls.size()},
             {"wall_ms", spread(walls)},
             {"own_cpu_ms",
              {{"p50", quantile(own, 0.5)}, {"worst", worst(own)}, {"worst_at", planned_show_time(worst_own, fps)}}},
             {"draws_worst", most_draws}});
    }
    return rows;
}

// Per second of the show, with the block whose median wall time was the largest.
Json seconds(const std::vector<FrameCost>& costs) {
    Json rows     = Json::array();
    std::size_t i = 0;
    while (i < costs.size()) {
        const long second = costs[i].frame / fps;
        std::vector<double> walls, own, main;
        std::vector<double> block_walls[slot_count];
        for (; i < costs.size() && costs[i].frame / fps == second; ++i) {
            walls.push_back(costs[i].frame_wall);
            own.push_back(own_cpu_total(costs[i]));
            main.push_back(costs[i].main_thread_cpu);
            for (int slot = 0; slot < slot_count; ++slot) {
                block_walls[slot].push_back(costs[i].wall[slot]);
            }
        }
        int heaviest        = 0;
        double heaviest_p50 = -1;
        for (int slot = 0; slot < slot_count; ++slot) {
            const double p50 = quantile(block_walls[slot], 0.5);
            if (p50 > heaviest_p50) {
                heaviest_p50 = p50;
                heaviest     = slot;
            }
        }
        rows.push_back({{"second", second},
                        {"frames", walls.size()},
                        {"wall_ms", spread(walls)},
                        {"own_cpu_worst_ms", worst(own)},
                        {"main_thread_cpu_worst_ms", worst(main)},
                        {"heaviest_block", {{"block", slot_name(heaviest)}, {"wall_p50_ms", heaviest_p50}}}});
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Time every k-th frame of the show, offscreen, block by block", "show_frames_bench");
    set_up_command_line(app);
    int every      = 1;
    double from    = 0;
    double to      = show_end_time;
    bool in_window = false;

    std::string out = "show_frames.json";  // where the figures go
    take_whole_number(app.add_option("--every", every, "Measure every k-th frame of a 60 fps run"), 1,
                      static_cast<int>(show_end_time) * fps)
        ->type_name("K")
        ->capture_default_str();
    take_seconds(app.add_option("--from", from, "Show time of the first frame"), 0, show_end_time)
        ->capture_default_str();
    take_seconds(app.add_option("--to", to, "Show time of the last frame"), 0, show_end_time)->capture_default_str();
    app.add_flag("--window", in_window,
                 "Draw the frames into a window and show each, as the live show does, instead of offscreen");
    app.add_option("--out", out, "The JSON file to write the figures to")->type_name("FILE")->capture_default_str();
    app.callback([&] {
        if (to < from) {
            throw CLI::ValidationError("--to", "must not come before --from");
        }
    });
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }
    std::ofstream file(out);  // opened before the run, so that a path it cannot write fails at once
    if (!file) {
        std::cerr << "show_frames_bench: cannot write " << out << std::endl;
        return 1;
    }
    set_up_heap();  // as the show does before it loads anything
    ask_for_renderer_threads();
    // The live loop's last frame is the first at or past the end time.
    const long last = std::min(static_cast<long>(to * fps), static_cast<long>(show_end_time) * fps);
    std::vector<FrameCost> costs;
    for (long frame = static_cast<long>(from * fps); frame <= last; frame += every) {
        costs.emplace_back();
        costs.back().frame = frame;
    }

    for (int run = 0; run < own_work_runs; ++run) {
        own_work_pass(costs, run == 0);
    }
    std::string renderer;
    if (in_window) {
        // A borderless window of the show's size, shown as the live show shows its frames.
        sf::RenderWindow window;
        open_window(window, video_mode({1920, 1080}), "show_frames_bench", WindowStyle::bare, sf::ContextSettings());
        window.setVerticalSyncEnabled(false);
        // The show's resources stay for the process, here and below: its GL objects go with the contexts at exit.
        LoadedShow& show          = *load().release();
        show.assets->picture_copy = PictureCopy::never;  // as the live show's window draws
        renderer                  = drawn_pass(costs, window, show, [&] { window.display(); });
    } else {
        // The capture tool's own target, which lets the show copy its opaque pictures.
        LoadedShow& show = *load().release();
        sf::RenderTexture texture;
        if (!make_capture_target(texture, show.resources, CaptureSize{}, "show_frames_bench")) {
            return 1;
        }
        show.assets->picture_copy = show.resources.picture_copy;
        renderer                  = drawn_pass(costs, texture, show, [&] { texture.display(); });
    }
    Json figures           = summary(costs, every);
    figures["renderer"]    = renderer;
    figures["blocks"]      = blocks(costs);
    figures["seconds"]     = seconds(costs);
    figures["over_budget"] = frames_over_budget(costs);
    file << figures.dump(2) << '\n';
    if (!file.flush()) {
        std::cerr << "show_frames_bench: cannot write " << out << std::endl;
        return 1;
    }
    std::printf("Frames over %.1f ms: %ld of %zu.\n", frame_budget, figures["frames_over_budget"].get<long>(),
                costs.size());
    return 0;
}
