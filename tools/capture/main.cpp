// ignite-capture: renders the show offscreen, through the show's own start-up and timeline.
//
//   ignite-capture frame --at SECONDS [--angle DEG] --out FILE.png
//   ignite-capture video --out FILE.mp4 [--fps 60] [--from S] [--to S] [--crf N]
//   ignite-capture sheet --out FILE.png [--every S]

#include <filesystem>
#include <iostream>
#include <string>

#include "command_line.h"
#include "offscreen.h"
#include "shell/display.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "show_folder.h"
#include "video.h"

namespace {

struct FrameRequest {
    std::string out;
    double at = 0;   // seconds of show time
    int angle = -1;  // spin angle in degrees; -1 takes the one a steady run has at `at`
};

// What the command line asks for: the subcommand given, and its request.
struct CaptureCommand {
    CLI::App* frame = nullptr;
    CLI::App* video = nullptr;
    CLI::App* sheet = nullptr;
    FrameRequest frame_request;
    VideoRequest video_request;
    SheetRequest sheet_request;
};

// The whole command line: every subcommand and option with its unit, default and check. The help texts
// also make the manual page, so each says what the option is, in which unit, and what it defaults to.
void describe_command_line(CLI::App& app, CaptureCommand& command) {
    set_up_command_line(app);
    app.set_help_all_flag("--help-all", "Print this help with every subcommand's options, and exit");
    app.require_subcommand(1);
    app.footer(
        "Examples:\n"
        "  $ ignite-capture frame --at 30 --out frame.png\n"
        "  $ ignite-capture video --from 140 --to 150 --out end.mp4\n"
        "  $ xvfb-run -a ignite-capture sheet --every 4 --out show.png\n"
        "\n"
        "Files:\n"
        "  filez/                      The show's pictures, models, font and sound, read from under the working\n"
        "                              directory, or else from the installed show's share/ignite/filez/\n"
        "\n"
        "Environment:\n"
        "  DISPLAY                     The X display whose OpenGL renders the frames, even offscreen; xvfb-run\n"
        "                              gives one where there is none\n"
        "  PATH                        Where video looks for the ffmpeg program (Debian's \"ffmpeg\" package)");

    command.frame     = app.add_subcommand("frame", "Render one frame of the show into a 1920x1080 PNG picture");
    FrameRequest& one = command.frame_request;
    take_seconds(command.frame->add_option("--at", one.at, "Show time of the frame")->required(), 0, show_end_time);
    take_whole_number(command.frame->add_option("--angle", one.angle,
                                                "Spin angle of the bars and the dial, in degrees; by default the "
                                                "angle a steady 60 frames-per-second run has at that time"),
                      0, 359)
        ->type_name("DEG");
    command.frame->add_option("--out", one.out, "The PNG file to write")->required()->type_name("FILE.png");

    command.video = app.add_subcommand(
        "video", "Render the show frame by frame into an H.264 video with its AAC sound, through ffmpeg");
    VideoRequest& film = command.video_request;
    command.video->add_option("--out", film.out, "The MP4 file to write")->required()->type_name("FILE.mp4");
    take_whole_number(
        command.video->add_option("--fps", film.fps, "Frames per second; frame n shows the show at n / fps seconds"), 1,
        240)
        ->type_name("FPS")
        ->capture_default_str();
    take_seconds(command.video->add_option("--from", film.from, "Show time of the first frame"), 0, show_end_time)
        ->capture_default_str();
    take_seconds(command.video->add_option("--to", film.to, "Show time of the last frame"), 0, show_end_time)
        ->capture_default_str();
    take_whole_number(command.video->add_option("--crf", film.crf, "H.264 quality: lower is better and larger"), 0, 51)
        ->type_name("N")
        ->capture_default_str();
    command.video->callback([&film] {
        if (film.to < film.from) {
            throw CLI::ValidationError("--to", "must not come before --from");
        }
    });

    command.sheet =
        app.add_subcommand("sheet", "Render a contact sheet of the show: a labelled thumbnail every few seconds");
    SheetRequest& thumbs = command.sheet_request;
    command.sheet->add_option("--out", thumbs.out, "The PNG file to write")->required()->type_name("FILE.png");
    take_seconds(command.sheet->add_option("--every", thumbs.every, "Show time between thumbnails"), 0.5, show_end_time)
        ->capture_default_str();
}

int capture_frame(const FrameRequest& request) {
    ShowResources show;
    sf::RenderTexture target;
    if (const auto status = load_show_offscreen(show, target, "ignite-capture")) {
        return *status;
    }
    ShowAssets assets = show_assets(show);
    const int angle   = request.angle >= 0 ? request.angle : steady_spin_angle(request.at);
    render_frame(target, assets, frame_show_time(request.at), angle);
    if (!target.getTexture().copyToImage().saveToFile(request.out)) {
        std::cerr << "ignite-capture: cannot write " << request.out << std::endl;
        return 1;
    }
    return 0;
}

// Moves into the folder whose filez/ is to be rendered, the output paths kept where the user meant them.
bool enter_show_folder(CaptureCommand& command) {
    const std::filesystem::path here = std::filesystem::current_path();
    const auto folder                = find_show_folder(here, this_program());
    if (!folder) {
        std::cerr << "ignite-capture: no filez/ folder here, and no installed show beside the program" << std::endl;
        return false;
    }
    for (std::string* out : {&command.frame_request.out, &command.video_request.out, &command.sheet_request.out}) {
        if (!out->empty()) {
            *out = (here / *out).string();
        }
    }
    std::filesystem::current_path(*folder);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Render the Ignite Vovev show offscreen into pictures and a video", "ignite-capture");
    CaptureCommand command;
    describe_command_line(app, command);
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }

    // Held for the whole run: SFML aborts the process when it cannot open a display, and an X server with no
    // client left resets itself and turns away whoever connects in that moment.
    const DisplayConnection display;
    if (display.problem()) {
        std::cerr << "ignite-capture: no display to render on: " << *display.problem()
                  << " (xvfb-run -a ignite-capture ... gives it one)" << std::endl;
        return 1;
    }
    if (!enter_show_folder(command)) {
        return 1;
    }

    set_up_heap();  // as the show does: it draws the same frames, thousands of them
    if (command.frame->parsed()) {
        return capture_frame(command.frame_request);
    }
    if (command.video->parsed()) {
        return capture_video(command.video_request);
    }
    return capture_sheet(command.sheet_request);
}
