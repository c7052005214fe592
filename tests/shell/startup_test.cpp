// Runs the real show in a scratch folder with one asset taken away, and checks what it says, how long it
// waits, what it opens and how it exits.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "child_process.h"
#include "open_watcher.h"
#include "scratch_show.h"
#include "virtual_screen.h"

namespace {

const std::string show_title = "Ignite Vovev by Vortan/QBX";

bool is_picture(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".png"; }
bool is_model_file(const std::string& name) {
    const auto ext = name.substr(name.find_last_of('.') + 1);
    return ext == "obj" || ext == "mtl";
}

int count_if(const std::set<std::string>& names, bool (*pred)(const std::string&)) {
    return static_cast<int>(std::count_if(names.begin(), names.end(), pred));
}

TEST(StartUp, MissingRadioCallEndsAtOnceWithStatus255AndOpensNothingElse) {
    ScratchShow show(ScratchShow::Assets::copied);
    show.remove_asset("CQ.wav");
    OpenWatcher watcher(show.assets_dir());
    const ProgramResult result = run_program({IGNITE_BINARY}, show.dir(), 30);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 255);
    EXPECT_EQ(result.out, "");
    EXPECT_LT(result.seconds, 5);
    EXPECT_EQ(watcher.opened(), std::set<std::string>{});
}

TEST(StartUp, MissingFontWaitsThreeSecondsWithStatus1AndOpensNoLaterAsset) {
    ScratchShow show(ScratchShow::Assets::copied);
    show.remove_asset("commodore.ttf");
    OpenWatcher watcher(show.assets_dir());
    const ProgramResult result = run_program({IGNITE_BINARY}, show.dir(), 30);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "FONT NOT LOADED\n");
    EXPECT_GE(result.seconds, 3.0);
    EXPECT_LT(result.seconds, 6.0);
    EXPECT_EQ(watcher.opened(), std::set<std::string>{"CQ.wav"});
}

TEST(StartUp, MissingMusicSaysSoAtOnceAfterEveryPictureAndReadsNoModel) {
    ScratchShow show(ScratchShow::Assets::copied);
    show.remove_asset("IGNITION_VAVAR-fine.ogg");
    OpenWatcher watcher(show.assets_dir());
    const ProgramResult result = run_program({IGNITE_BINARY}, show.dir(), 30);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "NOT LOADED\n");
    // No pause follows this message: well short of the 13 seconds a missing picture waits, even on a busy
    // machine where reading thirty pictures takes a few seconds.
    EXPECT_LT(result.seconds, 10.0);
    const std::set<std::string> opened = watcher.opened();
    EXPECT_EQ(count_if(opened, is_picture), 30);
    EXPECT_EQ(count_if(opened, is_model_file), 0);
}

TEST(StartUp, BrokenMusicFileIsReportedLikeAMissingOne) {
    ScratchShow show;
    show.write_asset("IGNITION_VAVAR-fine.ogg", "not an ogg file");
    const ProgramResult result = run_program({IGNITE_BINARY}, show.dir(), 30);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "NOT LOADED\n");
}

// With nowhere to appear, the show says so in one line and ends at once, before SFML is asked for a window
// (which would abort the process).
TEST(StartUp, NoUsableDisplaySaysSoInOneLineWithStatus1) {
    VirtualScreen no_opengl(640, 480, {"-extension", "GLX"});
    const struct {
        std::string display;  // the DISPLAY entry; "DISPLAY=" unsets it
        std::string line;
    } cases[] = {
        {"DISPLAY=", "NO DISPLAY: DISPLAY is not set\n"},
        {"DISPLAY=:250", "NO DISPLAY: cannot open display :250\n"},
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

TEST(FrameLoop, CloseRequestAFewSecondsInEndsTheShowPromptlyWithStatus0) {
    ScratchShow show;
    ChildProcess child({show.own_program()}, show.dir());
    // The window exists from the first moment of start-up; let the show get well under way first.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double requested = monotonic_seconds();
    const ProgramResult closer =
        run_program({SEND_CLOSE_REQUEST_BINARY, show_title, "10", show.own_program_name()}, show.dir(), 15);
    EXPECT_EQ(closer.exit_status, 0);
    const ProgramResult result = child.wait(30);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_LT(monotonic_seconds() - requested, 3.0);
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

// A stop signal during loading lets the loading finish, skips the frames and ends the same way.
TEST(StartUp, StopSignalWhileLoadingEndsWithoutAFrame) {
    ScratchShow show;
    const std::string trace = show.dir() + "/trace";
    ChildProcess child({show.own_program()}, show.dir(), {"IGNITE_STARTUP_TRACE=" + trace});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(child.pid(), SIGTERM);
    const ProgramResult result = child.wait(30);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.end_signal, SIGTERM);
    EXPECT_EQ(result.out, "");
    EXPECT_LT(wait_for_first_frame(trace, 0), 0) << "a frame was drawn after the signal";
    EXPECT_GT(wait_for_trace_step(trace, "released", 0), 0) << "ended without releasing what it made";
}

}  // namespace
