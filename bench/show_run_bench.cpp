// Start-up and memory of the real show. Run from the repository root (the show reads filez/ from its working
// folder) under a display such as Xvfb, with the show's program as the argument. Writes Markdown tables to
// standard output.
//
//   show_run_bench PATH/TO/ignite [--starts N] [--whole-run]
//
// - Start-up: the show is started N times (default 5) with IGNITE_STARTUP_TRACE naming a scratch file, where it
//   marks the end of each step on the monotonic clock; the time before the start is read here just before the
//   process is spawned, so the first step includes starting the process and linking its libraries. Each run is
//   ended with SIGTERM once its first frame has been presented.
// - Memory: with --whole-run the show also plays once from start to end; its peak resident memory is the
//   maximum resident set the kernel reports for it when it has exited.
// - The model store: allocated and loaded here, the way start-up does it, then compared with what the ten
//   models use: entries in use against capacity per table, and the store's pages that are resident (mincore).

#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "command_line/command_line.h"
#include "engine3d/model_store.h"
#include "median.h"

extern char** environ;

namespace {

// The steps the show marks, in order.
const char* const steps[]      = {"main",  "window", "sound",  "store",   "font",       "pictures",
                                  "music", "models", "glyphs", "warm_up", "first_frame"};
constexpr int step_count       = 11;
constexpr double start_timeout = 30;   // seconds to wait for a first frame
constexpr double run_timeout   = 240;  // seconds to wait for a whole run

double monotonic_seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& extra_environment) {
    std::vector<std::string> environment(extra_environment);
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[]     = {name.data(), nullptr};
    pid_t pid        = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        std::cerr << "show_run_bench: cannot start " << program << std::endl;
        std::exit(1);
    }
    return pid;
}

// The trace's marks by step, in monotonic seconds.
std::map<std::string, double> read_trace(const std::string& path) {
    std::map<std::string, double> marks;
    std::ifstream in(path);
    std::string step;
    double seconds = 0;
    while (in >> step >> seconds) {
        marks[step] = seconds;
    }
    return marks;
}

// One start of the show: milliseconds per step, each from the end of the step before (the first from the spawn).
std::vector<double> time_one_start(const std::string& program) {
    char path[]  = "/tmp/ignite-startup-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::cerr << "show_run_bench: no scratch file" << std::endl;
        std::exit(1);
    }
    close(fd);
    const double before = monotonic_seconds();
    const pid_t pid     = spawn(program, {std::string("IGNITE_STARTUP_TRACE=") + path});
    std::map<std::string, double> marks;
    while (monotonic_seconds() - before < start_timeout) {
        marks = read_trace(path);
        if (marks.count("first_frame") != 0) {
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::cerr << "show_run_bench: the show ended before its first frame" << std::endl;
            std::exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    unlink(path);
    if (marks.count("first_frame") == 0) {
        std::cerr << "show_run_bench: no first frame within " << start_timeout << " s" << std::endl;
        std::exit(1);
    }
    std::vector<double> step_ms;
    double previous = before;
    for (const char* step : steps) {
        const double at = marks.count(step) != 0 ? marks[step] : previous;
        step_ms.push_back((at - previous) * 1e3);
        previous = at;
    }
    step_ms.push_back((marks["first_frame"] - before) * 1e3);
    return step_ms;
}

void print_startup(const std::string& program, int starts) {
    std::vector<std::vector<double>> runs;
    runs.reserve(static_cast<std::size_t>(starts));
    for (int i = 0; i < starts; ++i) {
        runs.push_back(time_one_start(program));
    }
    std::printf("Start-up, from spawning the process to its first presented frame, %d starts (ms).\n\n", starts);
    std::printf("| step | median | least | most |\n|---|---|---|---|\n");
    for (int s = 0; s <= step_count; ++s) {
        std::vector<double> values;
        values.reserve(runs.size());
        for (const auto& run : runs) {
            values.push_back(run[static_cast<std::size_t>(s)]);
        }
        const char* name = s == step_count ? "**total**" : steps[s];
        std::printf("| %s | %.1f | %.1f | %.1f |\n", name, median(values),
                    *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
    }
    std::printf(
        "\nSteps: main = starting the process and linking its libraries, up to the entry routine; window = the "
        "window and its first empty frame; sound = the radio call; store = the model store; font; pictures = the "
        "thirty pictures; music = opening the music; models = reading the ten models; glyphs = rendering the glyphs "
        "of the timed lines and handing the heap's free memory back; warm_up = drawing each way the show draws "
        "once, so that the renderer compiles its code before the first frame; first_frame = the first frame of the "
        "show drawn and presented.\n\n");
}

void print_whole_run(const std::string& program) {
    const double before = monotonic_seconds();
    const pid_t pid     = spawn(program, {});
    int status          = 0;
    rusage usage{};
    pid_t ended = 0;
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0 && monotonic_seconds() - before < run_timeout) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ended != pid) {
        kill(pid, SIGTERM);
        wait4(pid, &status, 0, &usage);
        std::printf("The whole run did not end within %.0f s; it was stopped.\n\n", run_timeout);
    }
    std::printf("Whole run: %.1f s, exit status %d, peak resident memory %.1f MB.\n\n", monotonic_seconds() - before,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, static_cast<double>(usage.ru_maxrss) / 1024.0);
}

// Pages spanned by [begin, begin + bytes) and how many of them are resident.
struct Pages {
    std::size_t spanned  = 0;
    std::size_t resident = 0;
};

Pages pages_of(const void* begin, std::size_t bytes) {
    const auto page         = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start        = reinterpret_cast<std::uintptr_t>(begin) & ~(page - 1);
    const auto end          = (reinterpret_cast<std::uintptr_t>(begin) + bytes + page - 1) & ~(page - 1);
    const std::size_t pages = (end - start) / page;
    std::vector<unsigned char> resident(pages);
    Pages counted;
    counted.spanned = pages;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): mincore asks for the page-aligned address
    if (mincore(reinterpret_cast<void*>(start), end - start, resident.data()) == 0) {
        for (unsigned char r : resident) {
            counted.resident += r & 1;
        }
    }
    return counted;
}

struct StoreUse {
    std::size_t allocated = 0;  // bytes of the tables' records and references
    std::size_t needed    = 0;  // bytes of the entries in use
    Pages pages;                // of the tables' blocks, the rotated-normal records left out

    void add_block(const void* begin, std::size_t bytes) {
        const Pages block = pages_of(begin, bytes);
        pages.spanned += block.spanned;
        pages.resident += block.resident;
    }
};

// A table of references whose records are one block starting at entry 0's record, as the models' points and
// faces and the shared point tables are.
template <typename Table>
void add_table(StoreUse& use, const Table& table, int used) {
    using Record              = std::remove_pointer_t<std::remove_pointer_t<decltype(table.entries)>>;
    constexpr std::size_t per = sizeof(Record*) + sizeof(Record);
    const auto capacity       = static_cast<std::size_t>(table.capacity);
    use.allocated += capacity * per;
    use.needed += static_cast<std::size_t>(used) * per;
    use.add_block(table.entries, capacity * sizeof(Record*));
    use.add_block(table.entries[0], capacity * sizeof(Record));
}

void print_store() {
    std::ostringstream quiet;
    const std::unique_ptr<ModelStore> store = make_model_store().store;
    if (store == nullptr) {
        std::cerr << "show_run_bench: the model store was not allocated" << std::endl;
        std::exit(1);
    }
    load_show_models(*store, quiet);
    std::printf(
        "The model store after reading the ten models: entries in use against capacity (headers counted "
        "as used), and bytes allocated, in use and resident.\n\n");
    std::printf("| model | K | vertices | faces | materials (of M) |\n|---|---|---|---|---|\n");
    StoreUse use;
    int most_vertices = 0;
    int most_faces    = 0;
    for (const ShowModel& show_model : show_models) {
        const Model& model = (*store).*show_model.model;
        const int vertices = static_cast<int>(model.vertices[0].x) + 1;
        const int normals  = static_cast<int>(model.normals[0].x) + 1;
        const int faces    = model.faces.count() + 1;
        most_vertices      = std::max(most_vertices, vertices);
        most_faces         = std::max(most_faces, faces);
        std::printf("| %s | %d | %d | %d | %d (of %d) |\n", show_model.base_path + 6, model.entries_per_table, vertices,
                    faces, model.materials.highest() + 1, model.material_capacity);
        add_table(use, model.vertices, vertices);
        add_table(use, model.normals, normals);
        add_table(use, model.faces, faces);
        add_table(use, model.normal_faces, faces);
        add_table(use, model.file_faces, model.face_count + 1);
        add_table(use, model.file_normal_faces, model.normal_face_count + 1);
        const auto materials = static_cast<std::size_t>(model.material_capacity);
        use.allocated += materials * sizeof(Material);
        use.needed += static_cast<std::size_t>(model.materials.highest() + 1) * sizeof(Material);
        use.add_block(model.materials.entries, materials * sizeof(Material));
    }
    add_table(use, store->rotated_points, most_vertices);
    add_table(use, store->projected_points, most_vertices);
    add_table(use, store->centroids, most_faces);
    // The rotated-normal table's entries are allocated one by one: its references and each record.
    use.allocated += static_cast<std::size_t>(store->rotated_normals.capacity) * (sizeof(Point3*) + sizeof(Point3));
    use.add_block(store->rotated_normals.entries,
                  static_cast<std::size_t>(store->rotated_normals.capacity) * sizeof(Point3*));
    std::printf(
        "\nShared tables: %d entries each; the largest model uses %d vertex and %d face entries. The "
        "rotated-normal table is never read.\n\n",
        shared_table_entries, most_vertices, most_faces);
    const auto page = static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
    std::printf(
        "| store | KB |\n|---|---|\n| allocated | %.0f |\n| in use (entries) | %.0f (%.1f %%) |\n"
        "| pages spanned by the tables | %.0f |\n| pages resident (touched) | %.0f (%.1f %%) |\n\n",
        static_cast<double>(use.allocated) / 1024, static_cast<double>(use.needed) / 1024,
        100.0 * static_cast<double>(use.needed) / static_cast<double>(use.allocated),
        static_cast<double>(use.pages.spanned) * page, static_cast<double>(use.pages.resident) * page,
        100.0 * static_cast<double>(use.pages.resident) / static_cast<double>(use.pages.spanned));
    std::printf(
        "Pages are counted by mincore over each table's block of references and block of records (a page "
        "shared by two small blocks counts for each); the rotated-normal table's 5000 records, allocated "
        "one by one, are left out of the pages.\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Time the show's start-up, and measure its memory and its model store", "show_run_bench");
    set_up_command_line(app);
    std::string program;
    int starts     = 5;
    bool whole_run = false;
    app.add_option("PROGRAM", program, "The show's program, PATH/TO/ignite")->required()->check(CLI::ExistingFile);
    take_whole_number(app.add_option("--starts", starts, "How many times to start the show"), 1, 100)
        ->type_name("N")
        ->capture_default_str();
    app.add_flag("--whole-run", whole_run, "Also play the show once to its end, for its peak resident memory");
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }
    print_startup(program, starts);
    if (whole_run) {
        print_whole_run(program);
    }
    print_store();
    return 0;
}
