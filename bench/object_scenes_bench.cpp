// What the 3D layer adds to a frame: the show's heaviest object frame (scenes 6 and 7 together, at 70 s)
// rendered offscreen at 1920 x 1080, with and without block B, each frame timed to the end of its drawing.
// Counters: median_ms and worst_ms per frame in wall time; cpu_ms, the median processor time per frame of the
// whole process (the renderer's threads included), which a machine busy with other work disturbs less; and
// the faces of the model drawn.
//
// Run from the repository root, under a display (Xvfb): with the show's assets in filez/ the frame is the
// show's own; without them (or while "filez/multi" has no faces) the multi slot holds a stand-in ball of
// `stand_in_faces` small quads, and only what loaded is drawn around it.

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/sfml_compat.h"
#include "engine3d/model_reader.h"
#include "engine3d/model_store.h"
#include "median.h"
#include "offscreen/offscreen.h"
#include "show/show.h"
#include "show/startup.h"

namespace {

constexpr float frame_time     = 70.0f;   // seconds: scenes 6 and 7 both draw "filez/multi"
constexpr int frames_per_run   = 300;     // frames timed per benchmark
constexpr int stand_in_rings   = 25;      // rings of quads of the stand-in ball
constexpr int stand_in_columns = 40;      // quads per ring
constexpr float stand_in_size  = 300.0f;  // radius of the stand-in ball, model units

using GlFinish = void (*)();

double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A ball of quads in the multi slot, every quad single-sided and facing outwards, half of them translucent.
void make_stand_in(Model& model) {
    clear_model(model);
    int k = 0;
    for (int ring = 0; ring <= stand_in_rings; ++ring) {
        const double a = M_PI * ring / stand_in_rings;
        for (int column = 0; column < stand_in_columns; ++column) {
            const double b      = 2 * M_PI * column / stand_in_columns;
            model.vertices[++k] = Point3{static_cast<float>(stand_in_size * std::sin(a) * std::cos(b)),
                                         static_cast<float>(stand_in_size * std::cos(a)),
                                         static_cast<float>(stand_in_size * std::sin(a) * std::sin(b))};
        }
    }
    model.vertices[0] = Point3{static_cast<float>(k), static_cast<float>(k), static_cast<float>(k)};
    const int faces   = stand_in_rings * stand_in_columns;
    model.index_store.resize(static_cast<std::size_t>(faces) * 4);
    for (int f = 0; f < faces; ++f) {
        const int ring = f / stand_in_columns, column = f % stand_in_columns;
        const int next     = (column + 1) % stand_in_columns;
        int* indices       = &model.index_store[static_cast<std::size_t>(f) * 4];
        indices[0]         = ring * stand_in_columns + column + 1;
        indices[1]         = ring * stand_in_columns + next + 1;
        indices[2]         = (ring + 1) * stand_in_columns + next + 1;
        indices[3]         = (ring + 1) * stand_in_columns + column + 1;
        model.faces[f + 1] = model.normal_faces[f + 1] =
            Face{4, 1 + f % 2, f % 3 == 0 ? FaceKind::doublesided : FaceKind::singlesided, 0, 0, indices};
    }
    model.faces[0].vertex_count = model.normal_faces[0].vertex_count = faces;
    model.face_count = model.normal_face_count = faces;
    model.materials[0].number                  = 2;
    model.materials[1]                         = Material{1, {0.9f, 0.4f, 0.1f}, {1, 0, 0}};
    model.materials[2]                         = Material{2, {0.2f, 0.6f, 1.0f}, {0.6f, 0, 0}};
}

// The show as loaded from filez/, or whatever of it loads, with the stand-in where multi has no faces.
struct BenchShow {
    BenchShow() {
        std::ostringstream quiet;
        const bool complete = std::filesystem::exists("filez/multi.obj") &&
                              std::filesystem::exists("filez/IGNITION_VAVAR-fine.ogg") &&
                              load_show(resources, quiet) == StartupOutcome::ready;
        if (!complete) {
            resources.models = make_model_store().store;
        }
        if (resources.models->multi.faces.count() == 0) {
            make_stand_in(resources.models->multi);
            stand_in = true;
        }
        // The capture tool's own target, at the show's size, which takes the pictures as copies.
        if (!make_capture_target(target, resources, CaptureSize{}, "object_scenes_bench")) {
            throw std::runtime_error("cannot create the show's render texture");
        }
        assets          = std::make_unique<ShowAssets>(show_assets(resources));
        assets->play_cq = [] {};
        finish          = reinterpret_cast<GlFinish>(sf::Context::getFunction("glFinish"));
    }

    ShowResources resources;
    std::unique_ptr<ShowAssets> assets;
    sf::RenderTexture target;
    GlFinish finish = nullptr;
    bool stand_in   = false;
};

BenchShow& bench_show() {
    static BenchShow* show = new BenchShow();  // GL objects stay alive until the process ends
    return *show;
}

// One frame at 70 s, every block of the timeline in order, optionally leaving out block B.
void frame_at_70(benchmark::State& state, bool with_objects) {
    BenchShow& show = bench_show();
    std::vector<double> frame_ms, cpu_ms;
    frame_ms.reserve(frames_per_run);
    cpu_ms.reserve(frames_per_run);
    ShowState show_state;
    for (auto _ : state) {
        const auto start       = std::chrono::steady_clock::now();
        const double cpu_start = process_cpu_ms();
        show.target.clear(sf::Color::Black);
        for (const TimelineBlock& block : timeline_blocks) {
            if (with_objects || std::strcmp(block.name, "B objects") != 0) {
                block.run(show.target, *show.assets, show_state, frame_time);
            }
        }
        show.target.display();
        static_cast<void>(show.target.setActive(true));
        show.finish();
        cpu_ms.push_back(process_cpu_ms() - cpu_start);
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = median(frame_ms);
    state.counters["worst_ms"]  = *std::max_element(frame_ms.begin(), frame_ms.end());
    state.counters["cpu_ms"]    = median(cpu_ms);
    state.counters["faces"]     = show.resources.models->multi.faces.count();
    state.counters["stand_in"]  = show.stand_in ? 1 : 0;
}

void BM_frame_at_70_with_objects(benchmark::State& state) {
    frame_at_70(state, true);
}
void BM_frame_at_70_without_objects(benchmark::State& state) {
    frame_at_70(state, false);
}

}  // namespace

BENCHMARK(BM_frame_at_70_without_objects)->Iterations(frames_per_run)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_frame_at_70_with_objects)->Iterations(frames_per_run)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
