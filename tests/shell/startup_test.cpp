// Runs the real show in a scratch folder with one asset taken away or spoilt, or with too little memory for its
// model store, and checks what it says, how long it waits, what it opens and how it exits; and how it ends when
// asked to, or when there is no display to show on.

#include <gtest/gtest.h>
#include <signal.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "engine3d/records.h"
#include "open_watcher.h"
#include "scratch_show.h"
#include "virtual_screen.h"

namespace {

const std::string show_title = "Ignite Vovev by Vortan/QBX";

bool is_picture(const std::string& name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".png";
}
bool is_model_file(const std::string& name) {
    const auto ext = name.substr(name.find_last_of('.') + 1);
    return ext == "obj" || ext == "mtl";
}

// What the show opened of filez/ before it ended: the pictures and model files counted, the rest by name.
struct Opened {
    int pictures;
    int model_files;
    std::set<std::string> others;

    explicit Opened(const std::set<std::string>& names) : pictures(0), model_files(0) {
        for (const std::string& name : names) {
            pictures += is_picture(name);
            model_files += is_model_file(name);
            if (!is_picture(name) && !is_model_file(name)) {
                others.insert(name);
            }
        }
    }
    Opened(int pictures, int model_files, std::set<std::string> others)
        : pictures(pictures), model_files(model_files), others(std::move(others)) {}
    bool operator==(const Opened& o) const {
        return pictures == o.pictures && model_files == o.model_files && others == o.others;
    }
};

void PrintTo(const Opened& opened, std::ostream* out) {
    *out << opened.pictures << " pictures, " << opened.model_files << " model files, and {";
    for (const std::string& name : opened.others) {
        *out << " " << name;
    }
    *out << " }";
}

const std::string music = "IGNITION_VAVAR-fine.ogg";

// The first shared point table of the model store: its references and its points.
constexpr std::size_t shared_table_bytes = shared_table_entries * (sizeof(Point3*) + sizeof(Point3));

// A start-up that ends before the first frame: what was broken, and the show's line, its pause, its status
// and what it opened before it stopped. The run's length stands for the pause: the pause and at most a few
// seconds of loading on a busy machine.
struct EndedStartUp {
    const char* name;
    std::string broken;                    // the asset taken away, or replaced by `content`
    std::string content;                   // what the broken asset holds; "" takes it away
    std::vector<std::string> environment;  // the model store's memory limit, where that is what fails
    std::string line;                      // everything on standard output
    double least_seconds, most_seconds;
    int status;
    Opened opened;
};

TEST(StartUp, EachBrokenAssetEndsWithItsLineItsPauseAndItsStatusHavingOpenedNoLaterAsset) {
    const std::string limit = "IGNITE_STORE_MEMORY_LIMIT=";  // bytes the model store may take
    // clang-format off
    const EndedStartUp cases[] = {
        // The radio call is read first; without it the show ends at once, silently, with 255.
        {"radio call missing", "CQ.wav", "", {},
         "", 0, 5, 255, {0, 0, {}}},
        // The store comes next; an allocation it cannot make ends the show at once with its message.
        {"store out of memory at its first table", "", "", {limit + "0"},
         "Error: out of memory.\n", 0, 5, 1, {0, 0, {"CQ.wav"}}},
        {"store out of memory at the rotated normals", "", "", {limit + std::to_string(shared_table_bytes)},
         "Error: out of memory vt_n.\n", 0, 5, 1, {0, 0, {"CQ.wav"}}},
        {"font missing", "commodore.ttf", "", {},
         "FONT NOT LOADED\n", 3, 6, 1, {0, 0, {"CQ.wav"}}},
        // No pause follows the music's line: well short of the 13 seconds a missing picture waits, even on a busy
        // machine where reading thirty pictures takes a few seconds. No model is read.
        {"music missing", music, "", {},
         "NOT LOADED\n", 0, 10, 1, {30, 0, {"CQ.wav", "commodore.ttf"}}},
        {"music not an ogg file", music, "not an ogg file", {},
         "NOT LOADED\n", 0, 10, 1, {30, 0, {"CQ.wav", "commodore.ttf", music}}},
    };
    // clang-format on
    for (const EndedStartUp& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchShow show(ScratchShow::Assets::copied);
        if (!c.broken.empty() && c.content.empty()) {
            show.remove_asset(c.broken);
        } else if (!c.broken.empty()) {
            show.write_asset(c.broken, c.content);
        }
        OpenWatcher watcher(show.assets_dir());
        const ProgramResult result = run_program({IGNITE_BINARY}, show.dir(), 30, c.environment);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_status, c.status);
        EXPECT_EQ(result.out, c.line);
        EXPECT_GE(result.seconds, c.least_seconds);
        EXPECT_LT(result.seconds, c.most_seconds);
        EXPECT_EQ(Opened(watcher.opened()), c.opened);
    }
}

// With nowhere to appear, the show says so in one line and ends at once, before SFML is asked for a window
// (which would abort the process). The display no server holds is :999, past every number the tests' servers take
// (xvfb-run from 99, the virtual screens 70 to 269, the real display 300 to 499): a number among them was once the
// virtual screen's without GLX started just above.
TEST(StartUp, NoUsableDisplaySaysSoInOneLineWithStatus1) {
    VirtualScreen no_opengl(640, 480, {"-extension", "GLX"});
    const struct {
        std::string display;  // the DISPLAY entry; "DISPLAY=" unsets it
        std::string line;
    } cases[] = {
        {"DISPLAY=", "NO DISPLAY: DISPLAY is not set\n"},
        {"DISPLAY=:999", "NO DISPLAY: cannot open display :999\n"},
        {no_opengl.environment(), "NO DISPLAY: display " + no_opengl.display() + " has no OpenGL (GLX)\n"},
    };
    ScratchShow show;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const ProgramResult result = run_program({IGNITE_BINARY}, show.dir(), 10, {c.display});
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, c.line);
        EXPECT_LT(result.seconds, 1.0);
    }
}

// --help and --version answer with no display at all; any other argument is a usage error in one line.
TEST(StartUp, CommandLineAnswersWithoutADisplay) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out_start;  // the start of the standard output
        std::string err;
    } cases[] = {
        {{"--help"}, 0, "Play Ignite Vovev, a 172-second", ""},
        {{"-h"}, 0, "Play Ignite Vovev, a 172-second", ""},
        {{"--version"}, 0, std::string("ignite ") + IGNITE_VERSION + "\n", ""},
        {{"--bogus"}, 2, "", "ignite: unexpected \"--bogus\" (see ignite --help)\n"},
        {{"extra", "words"}, 2, "", "ignite: unexpected \"extra words\" (see ignite --help)\n"},
        {{"-x"}, 2, "", "ignite: unexpected \"-x\" (see ignite --help)\n"},
    };
    ScratchShow show;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> argv{IGNITE_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramResult result = run_program(argv, show.dir(), 10, {"DISPLAY="});
        EXPECT_EQ(result.exit_status, c.status) << result.err;
        EXPECT_EQ(result.out.rfind(c.out_start, 0), 0u) << result.out;
        EXPECT_EQ(result.err, c.err);
    }
}

// The window carries the package's icon, the badger, for task bars and window switchers: the window manager reads
// it from _NET_WM_ICON as width, height and then one ARGB number a pixel.
TEST(StartUp, WindowCarriesThePackagesIcon) {
    sf::Image icon;
    ASSERT_TRUE(icon.loadFromFile(IGNITE_WINDOW_ICON));
    ScratchShow show;
    const std::string trace = show.dir() + "/trace";
    ChildProcess child({show.own_program()}, show.dir(), {"IGNITE_STARTUP_TRACE=" + trace});
    ASSERT_GT(wait_for_first_frame(trace, 30), 0) << "the show drew no frame";
    // The shown window: SFML 3 also makes a hidden one of the same class, for the GL context it shares.
    const ProgramResult search =
        run_program({"/usr/bin/xdotool", "search", "--onlyvisible", "--classname", "^" + show.own_program_name() + "$"},
                    show.dir(), 10);
    ASSERT_EQ(search.exit_status, 0) << "no window of the show: " << search.err;
    const std::string window = search.out.substr(0, search.out.find('\n'));
    const ProgramResult property =
        run_program({"/usr/bin/xprop", "-id", window, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"}, show.dir(), 10);
    kill(child.pid(), SIGTERM);
    child.wait(30);

    ASSERT_NE(property.out.find('='), std::string::npos) << "the window has no icon: " << property.out;
    std::vector<unsigned long> numbers;
    std::istringstream values(property.out.substr(property.out.find('=') + 1));
    for (std::string value; std::getline(values, value, ',');) {
        numbers.push_back(std::stoul(value));
    }
    const sf::Vector2u size = icon.getSize();
    ASSERT_EQ(numbers.size(), 2 + size.x * size.y) << property.out.substr(0, 200);
    EXPECT_EQ(numbers[0], size.x);
    EXPECT_EQ(numbers[1], size.y);
    int differing = 0;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color c        = pixel_at(icon, x, y);
            const unsigned long argb = (static_cast<unsigned long>(c.a) << 24) | (c.r << 16) | (c.g << 8) | c.b;
            differing += numbers[2 + y * size.x + x] != argb;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike the package's icon";
}

TEST(StartUp, MissingModelFileStillPlaysTheShow) {
    ScratchShow show;
    show.remove_asset("glenz.obj");
    show.remove_asset("glenz.mtl");
    ChildProcess child({show.own_program()}, show.dir());
    const ProgramResult closer =
        run_program({SEND_CLOSE_REQUEST_BINARY, show_title, "20", show.own_program_name()}, show.dir(), 30);
    const ProgramResult result = child.wait(30);
    EXPECT_EQ(closer.exit_status, 0);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
}

// Lets the show started as `child` get well under way (the window exists from the first moment of start-up), sends
// it a close request, noting when in `requested`, and waits for it to end.
ProgramResult closed_four_seconds_in(const ScratchShow& show, ChildProcess& child, double& requested) {
    std::this_thread::sleep_for(std::chrono::seconds(4));
    requested = monotonic_seconds();
    const ProgramResult closer =
        run_program({SEND_CLOSE_REQUEST_BINARY, show_title, "10", show.own_program_name()}, show.dir(), 15);
    EXPECT_EQ(closer.exit_status, 0);
    return child.wait(30);
}

TEST(FrameLoop, CloseRequestAFewSecondsInEndsTheShowPromptlyWithStatus0) {
    ScratchShow show;
    ChildProcess child({show.own_program()}, show.dir());
    double requested           = 0;
    const ProgramResult result = closed_four_seconds_in(show, child, requested);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_LT(monotonic_seconds() - requested, 3.0);
}

// With --reduce-flashing the show says so in one line as it starts, once, although it starts itself again for huge
// pages, and then plays as the show does.
TEST(FrameLoop, WithFewerFlashesTheShowSaysSoOnceAndPlays) {
    ScratchShow show;
    ChildProcess child({show.own_program(), "--reduce-flashing"}, show.dir());
    double requested           = 0;
    const ProgramResult result = closed_four_seconds_in(show, child, requested);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "FEWER FLASHES: the dial, the cows, the chequered ball and the computers are drawn softer\n");
}

// INT, TERM and HUP end the show like a close request, after the frame being drawn and with everything released,
// and then by the same signal, at once, with no core.
TEST(FrameLoop, StopSignalsEndTheShowPromptlyByTheSameSignal) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        ScratchShow show;
        const std::string trace = show.dir() + "/trace";
        ChildProcess child({show.own_program()}, show.dir(), {"IGNITE_STARTUP_TRACE=" + trace});
        ASSERT_GT(wait_for_first_frame(trace, 30), 0) << "the show drew no frame";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double sent = monotonic_seconds();
        kill(child.pid(), signal_number);
        const ProgramResult result = child.wait(30);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.end_signal, signal_number);
        EXPECT_FALSE(result.core_dumped);
        EXPECT_EQ(result.out, "");
        EXPECT_LT(monotonic_seconds() - sent, 3.0);
        EXPECT_GT(wait_for_trace_step(trace, "released", 0), 0) << "ended without releasing what it made";
    }
}

// The value of `name` in a running program's environment; nothing when it is not set there.
std::optional<std::string> environment_value(pid_t pid, const std::string& name) {
    std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
    std::string entry;
    while (std::getline(environ, entry, '\0')) {
        if (entry.compare(0, name.size() + 1, name + "=") == 0) {
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

// The name the kernel knows a running program by: the file it was started from, cut to 15 characters.
std::string process_name(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// kB of a running program's memory held in transparent huge pages.
long huge_page_kb(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("AnonHugePages:", 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return 0;
}

// Whether the kernel gives huge pages to the memory that asks for them and to no other.
bool huge_pages_on_request() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(mode, modes);
    return modes.find("[madvise]") != std::string::npos;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool glibc_heap = false;  // the sanitizer's own allocator takes the place of the C library's heap
#else
constexpr bool glibc_heap = true;
#endif

// The show starts itself again, in the process it was started as, with huge heap pages asked of the C library,
// unless it was given a setting of them, which it keeps.
TEST(StartUp, RunsWithHugeHeapPagesUnlessGivenASettingOfThem) {
    struct Case {
        std::string given;  // GLIBC_TUNABLES as the show is started with it; "" for unset
        std::string running_with;
        bool huge_pages;
    };
    for (const Case& c :
         {Case{"", "glibc.malloc.hugetlb=1", true}, Case{"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0", false}}) {
        SCOPED_TRACE("GLIBC_TUNABLES=" + c.given);
        ScratchShow show;
        const std::string trace = show.dir() + "/trace";
        ChildProcess child({show.own_program()}, show.dir(),
                           {"IGNITE_STARTUP_TRACE=" + trace, "GLIBC_TUNABLES=" + c.given});
        ASSERT_GT(wait_for_first_frame(trace, 30), 0) << "the show drew no frame";
        EXPECT_EQ(environment_value(child.pid(), "GLIBC_TUNABLES"), c.running_with);
        EXPECT_EQ(process_name(child.pid()), show.own_program_name().substr(0, 15)) << "as ps and pkill know it";
        if (glibc_heap && huge_pages_on_request()) {
            EXPECT_EQ(huge_page_kb(child.pid()) > 0, c.huge_pages);
        }
        kill(child.pid(), SIGTERM);
        const ProgramResult result = child.wait(30);
        EXPECT_EQ(result.end_signal, SIGTERM);
        EXPECT_EQ(result.out, "");
    }
}

// The software renderer's raster threads of a running program, by the names the renderer gives them.
int renderer_threads(pid_t pid) {
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        threads += name.rfind("llvmpipe-", 0) == 0 ? 1 : 0;
    }
    return threads;
}

// The show draws on twice as many of the software renderer's threads as the machine has cores, unless it is
// given a number, which it keeps.
TEST(StartUp, DrawsOnTwiceAsManyRendererThreadsAsCoresUnlessGivenANumber) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        std::string given;  // LP_NUM_THREADS as the show is started with it; "" for unset
        int threads;
    };
    for (const Case& c : {Case{"", std::min(2 * cores, 16)}, Case{"1", 1}, Case{"3", 3}}) {
        SCOPED_TRACE("LP_NUM_THREADS=" + c.given);
        ScratchShow show;
        const std::string trace = show.dir() + "/trace";
        ChildProcess child({show.own_program()}, show.dir(),
                           {"IGNITE_STARTUP_TRACE=" + trace, "LP_NUM_THREADS=" + c.given});
        ASSERT_GT(wait_for_first_frame(trace, 30), 0) << "the show drew no frame";
        EXPECT_EQ(renderer_threads(child.pid()), c.threads);
        kill(child.pid(), SIGTERM);
        EXPECT_EQ(child.wait(30).end_signal, SIGTERM);
    }
}

// A stop signal during loading lets the loading finish, skips the frames and ends the same way.
TEST(StartUp, StopSignalWhileLoadingEndsWithoutAFrame) {
    ScratchShow show;
    const std::string trace = show.dir() + "/trace";
    ChildProcess child({show.own_program()}, show.dir(), {"IGNITE_STARTUP_TRACE=" + trace});
    // The window is up once loading begins; the signal handlers were set long before, so the signal cannot
    // meet a process that does not yet catch it, however slowly a busy machine starts it.
    ASSERT_GT(wait_for_trace_step(trace, "window", 30), 0) << "the show opened no window";
    kill(child.pid(), SIGTERM);
    const ProgramResult result = child.wait(30);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.end_signal, SIGTERM);
    EXPECT_EQ(result.out, "");
    EXPECT_LT(wait_for_first_frame(trace, 0), 0) << "a frame was drawn after the signal";
    EXPECT_GT(wait_for_trace_step(trace, "released", 0), 0) << "ended without releasing what it made";
}

}  // namespace
