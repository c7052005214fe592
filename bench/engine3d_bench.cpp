// The 3D engine's two budgets: reading the ten show models at start-up (under 50 ms in all), and one frame's
// transform, centroids, sort and visibility for a 2000-face model from the previous frame's order (under
// 0.2 ms).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine3d/depth_order.h"
#include "engine3d/model_reader.h"
#include "engine3d/model_store.h"
#include "engine3d/projection.h"
#include "show/steady_run.h"

namespace {

// A torus of rings x segments vertices and twice as many triangles, in the model file dialect, with faces of
// several kinds so that every branch of the pipeline runs.
std::string torus_obj(int rings, int segments) {
    std::ostringstream obj;
    const double pi = 3.14159265358979;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const double u = 2 * pi * i / rings;
            const double v = 2 * pi * j / segments;
            obj << "v " << (400 + 150 * std::cos(v)) * std::cos(u) << " " << (400 + 150 * std::cos(v)) * std::sin(u)
                << " " << 150 * std::sin(v) << "\n";
        }
    }
    const char* const materials[] = {"usemtl mat_1_singlesided_0", "usemtl mat_2_doublesided_0", "usemtl mat_3_line_0",
                                     "usemtl mat_1_singlebob_0"};
    for (int i = 0; i < rings; ++i) {
        obj << materials[i % 4] << "\n";
        for (int j = 0; j < segments; ++j) {
            const int a = i * segments + j + 1;
            const int b = i * segments + (j + 1) % segments + 1;
            const int c = ((i + 1) % rings) * segments + j + 1;
            const int d = ((i + 1) % rings) * segments + (j + 1) % segments + 1;
            obj << "f " << a << " " << b << " " << d << "\nf " << a << " " << d << " " << c << "\n";
        }
    }
    return obj.str();
}

const std::string torus_mtl = "newmtl mat_1\nKd 1 0.5 0\nd 1\nnewmtl mat_2\nKd 0 0.5 1\nd 0.5\nnewmtl mat_3\n";

void frame_pipeline_2000_faces(benchmark::State& state) {
    std::ostringstream out;
    const std::unique_ptr<ModelStore> store = make_model_store().store;
    StoreMemory memory;
    Model model;
    const std::string obj = torus_obj(40, 25);  // 1000 vertices, 2000 faces
    if (!allocate_model(model, 2001, 230, memory) || !read_model("torus", &obj, &torus_mtl, model, out) ||
        model.faces.count() != 2000) {
        state.SkipWithError("the test model did not load");
        return;
    }
    float show_time = 30.0f;
    long passes     = 0;
    long swaps      = 0;
    for (auto _ : state) {
        show_time += static_cast<float>(state.range(0)) / steady_fps;
        const Rotation rotation = prepare_rotation(44 * show_time, 63 * show_time, 46 * show_time);
        transform_vertices(rotation, model.vertices, store->rotated_points, store->projected_points);
        face_centroids(model.faces, store->rotated_points, store->centroids);
        const SortWork work = sort_faces(model.faces, model.normal_faces, store->centroids);
        mark_visible_faces(model.faces, model.normal_faces, store->projected_points);
        passes += work.passes;
        swaps += work.swaps;
    }
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
    state.counters["swaps"]  = benchmark::Counter(static_cast<double>(swaps), benchmark::Counter::kAvgIterations);
}
// Argument 1: the object turns as scene 2 turns it, one frame further each time; argument 0: it holds still,
// so the sort finds the order already made and the rest of the frame shows on its own.
BENCHMARK(frame_pipeline_2000_faces)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Loads all ten models from filez/ in the working folder into a fresh store, the way start-up does.
void load_ten_models(benchmark::State& state) {
    std::ostringstream out;
    const std::unique_ptr<ModelStore> store = make_model_store().store;
    for (auto _ : state) {
        load_show_models(*store, out);
    }
    if (!out.str().empty()) {
        state.SkipWithError(out.str().c_str());
    }
}

void load_show_models_from_filez(benchmark::State& state) {
    if (access("filez/multi.obj", R_OK) != 0) {
        state.SkipWithError("no filez/ with the show models in the working folder");
        return;
    }
    load_ten_models(state);
}
BENCHMARK(load_show_models_from_filez)->Unit(benchmark::kMillisecond);

// The same for ten models filled to their capacities, the most the reader will ever be given: each large
// model 1999 vertices, normals and faces, each small one 999.
void load_ten_models_at_capacity(benchmark::State& state) {
    char pattern[] = "/tmp/engine3d-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string dir = pattern;
    std::system(("mkdir '" + dir + "/filez'").c_str());
    for (const ShowModel& show_model : show_models) {
        const int n = show_model.entries_per_table - 1;
        std::ofstream obj(dir + "/" + show_model.base_path + ".obj");
        for (int k = 1; k <= n; ++k) {
            obj << "v " << k * 0.25 << " " << -k * 0.5 << " " << k % 97 << "\nvn 0 0.6 0.8\n";
        }
        obj << "usemtl mat_1_singlesided_0\n";
        for (int r = 1; r <= n; ++r) {
            obj << "f " << r << "//" << r << " " << r % n + 1 << "//" << r << " " << (r + 1) % n + 1 << "//" << r
                << "\n";
        }
        std::ofstream(dir + "/" + show_model.base_path + ".mtl") << torus_mtl;
    }
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(dir.c_str()) != 0) {
        state.SkipWithError("cannot enter the scratch folder");
        return;
    }
    load_ten_models(state);
    if (chdir(here) != 0) {
        state.SkipWithError("cannot leave the scratch folder");
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(load_ten_models_at_capacity)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
