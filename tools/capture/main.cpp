// ignite-capture: renders the show offscreen, through the show's own start-up and timeline.
//
//   ignite-capture frame --at SECONDS [--angle DEG] [--size WxH] [--reduce-flashing] --out FILE.png
//   ignite-capture video --out FILE.mp4 [--fps 60] [--from S] [--to S] [--crf N] [--size WxH] [--reduce-flashing]
//   ignite-capture sheet --out FILE.png [--every S]
//   ignite-capture flashes [--from S] [--to S] [--shrink N] [--field-scale F] [--threshold N] [--reduce-flashing]

#include <filesystem>
#include <iostream>
#include <string>

#include "capture_failure.h"
#include "command_line/command_line.h"
#include "contact_sheet.h"
#include "flash_check.h"
#include "flashes.h"
#include "offscreen/offscreen.h"
#include "offscreen/show_folder.h"
#include "show/display.h"
#include "show/huge_heap_pages.h"
#include "show/renderer_threads.h"
#include "show/startup.h"
#include "show/steady_run.h"
#include "video.h"

namespace {

// What the frame subcommand's options fill in, read by capture_frame.
struct FrameRequest {
    std::string out;
    double at = 0;   // seconds of show time
    int angle = -1;  // spin angle in degrees; -1 takes the one a steady run has at `at`
    CaptureSize size;
    Flashing flashing = Flashing::full;
};

// What the command line asks for: the subcommand given, and its request.
struct CaptureCommand {
    // Set by describe_command_line; main asks each one whether it was parsed to choose the work to
    // run.
    CLI::App* frame   = nullptr;
    CLI::App* video   = nullptr;
    CLI::App* sheet   = nullptr;
    CLI::App* flashes = nullptr;
    // The options are bound to these members by reference, so the CaptureCommand must stay where
    // it is from describe_command_line until parsing ends.
    FrameRequest frame_request;
    VideoRequest video_request;
    SheetRequest sheet_request;
    FlashRequest flash_request;
};

// --from and --to of a span of show time, the end not before the start.
void add_span_options(CLI::App* command, double& from, double& to) {
    // Both ends are limited to 0 through show_end_time, and the help shows the request's preset
    // value as the default.
    take_seconds(command->add_option("--from", from, "Show time of the first frame"), 0, show_end_time)
        ->capture_default_str();
    take_seconds(command->add_option("--to", to, "Show time of the last frame"), 0, show_end_time)
        ->capture_default_str();
    // Runs after the subcommand's options are read, so both ends hold their final values. Equal
    // ends pass, giving a span of a single instant.
    command->callback([&from, &to] {
        if (to < from) {
            throw CLI::ValidationError("--to", "must not come before --from");
        }
    });
}

// --size WxH of the frames rendered.
void add_size_option(CLI::App* command, CaptureSize& size) {
    // Built once, so the help text and the error message name the same range.
    const std::string range = std::to_string(least_capture_size.width) + "x" +
                              std::to_string(least_capture_size.height) + " to " +
                              std::to_string(most_capture_size.width) + "x" + std::to_string(most_capture_size.height);
    // The validator below runs before this function, so the dereference is reached only for text
    // that parse_capture_size accepted. Without --size the request keeps its own preset, which the
    // help shows as 1920x1080.
    command
        ->add_option_function<std::string>(
            "--size", [&size](const std::string& text) { size = *parse_capture_size(text); },
            "Size of the frames in pixels, any shape from " + range +
                ": the show is drawn at that size, letterboxed as on a screen of that shape")
        ->check(CLI::Validator(
            [range](std::string& text) {
                // An empty string tells CLI11 that the text is valid.
                return parse_capture_size(text) ? std::string() : "\"" + text + "\" is not a size from " + range;
            },
            ""))
        ->type_name("WxH")
        ->default_str("1920x1080");
}

// --reduce-flashing, which draws the show with fewer flashes.
void add_flashing_option(CLI::App* command, Flashing& flashing) {
    // Without the flag, the request keeps Flashing::full.
    add_reduce_flashing_flag(command, [&flashing] { flashing = Flashing::reduced; });
}

// The whole command line: every subcommand and option with its unit, default and check. The help texts
// also make the manual page, so each says what the option is, in which unit, and what it defaults to.
void describe_command_line(CLI::App& app, CaptureCommand& command) {
    set_up_command_line(app);
    app.set_help_all_flag("--help-all", "Print this help with every subcommand's options, and exit");
    // Exactly one subcommand must be given, which lets main fall through to the sheet when none of
    // the others was parsed.
    app.require_subcommand(1);
    app.footer(
        "Examples:\n"
        "  $ ignite-capture frame --at 30 --out frame.png\n"
        "  $ ignite-capture video --from 140 --to 150 --out end.mp4\n"
        "  $ ignite-capture video --size 3840x2160 --out show-2160p.mp4\n"
        "  $ xvfb-run -a ignite-capture sheet --every 4 --out show.png\n"
        "  $ ignite-capture video --reduce-flashing --out show-fewer-flashes.mp4\n"
        "  $ nice ignite-capture flashes --from 44 --to 52\n"
        "\n"
        "Files:\n"
        "  filez/                      The show's pictures, models, font and sound, read from under the working\n"
        "                              directory, or else from the installed show's share/ignite/filez/\n"
        "\n"
        "Environment:\n"
        "  DISPLAY                     The X display whose OpenGL renders the frames, even offscreen; xvfb-run\n"
        "                              gives one where there is none\n"
        "  PATH                        Where video looks for the ffmpeg program (Debian's \"ffmpeg\" package)");

    command.frame     = app.add_subcommand("frame", "Render one frame of the show into a PNG picture");
    FrameRequest& one = command.frame_request;
    // Required, from 0 to the show's end.
    take_seconds(command.frame->add_option("--at", one.at, "Show time of the frame")->required(), 0, show_end_time);
    // The range 0 to 359 means -1, the steady-run angle, comes only from leaving the option out.
    take_whole_number(command.frame->add_option("--angle", one.angle,
                                                "Spin angle of the bars and the dial, in degrees; by default the "
                                                "angle a steady 60 frames-per-second run has at that time"),
                      0, 359)
        ->type_name("DEG");
    add_size_option(command.frame, one.size);
    add_flashing_option(command.frame, one.flashing);
    command.frame->add_option("--out", one.out, "The PNG file to write")->required()->type_name("FILE.png");

    command.video = app.add_subcommand(
        "video", "Render the show frame by frame into an H.264 video with its AAC sound, through ffmpeg");
    VideoRequest& film = command.video_request;
    command.video->add_option("--out", film.out, "The MP4 file to write")->required()->type_name("FILE.mp4");
    // From 1 to 240; for example, at 60 fps frame 90 shows the show at 1.5 s.
    take_whole_number(
        command.video->add_option("--fps", film.fps, "Frames per second; frame n shows the show at n / fps seconds"), 1,
        240)
        ->type_name("FPS")
        ->capture_default_str();
    add_span_options(command.video, film.from, film.to);
    // 0 to 51 is the whole H.264 CRF range.
    take_whole_number(command.video->add_option("--crf", film.crf, "H.264 quality: lower is better and larger"), 0, 51)
        ->type_name("N")
        ->capture_default_str();
    add_size_option(command.video, film.size);
    add_flashing_option(command.video, film.flashing);

    command.sheet =
        app.add_subcommand("sheet", "Render a contact sheet of the show: a labelled thumbnail every few seconds");
    SheetRequest& thumbs = command.sheet_request;
    command.sheet->add_option("--out", thumbs.out, "The PNG file to write")->required()->type_name("FILE.png");
    // At least half a second, so the sheet cannot ask for an unbounded number of thumbnails.
    take_seconds(command.sheet->add_option("--every", thumbs.every, "Show time between thumbnails"), 0.5, show_end_time)
        ->capture_default_str();

    command.flashes = app.add_subcommand(
        "flashes", "Count the flashes of a span of the show against the thresholds of WCAG 2.3.1, second by second");
    // The flashes subcommand's own footer, added to its help after the options.
    command.flashes->footer(
        "Every frame of a steady 60 frames-per-second run is rendered at 1920x1080 and analysed in blocks of\n"
        "--shrink x --shrink pixels, each block the mean of its pixels' light (linear sRGB). A block of 2 x 2 is\n"
        "about 2 minutes of arc at the viewing distance below, near the finest detail an eye resolves: a pattern\n"
        "finer than that does not flash as an area. Over the spinning balls (44-51 s) blocks of 1 and of 2 find\n"
        "the same seconds over the threshold, and blocks of 2 run some 15 times faster.\n"
        "\n"
        "A block makes a general transition when its relative luminance (0.2126 R + 0.7152 G + 0.0722 B) has\n"
        "changed by 0.1 or more since the lightest or darkest it was after its last transition, the darker end\n"
        "below 0.8. It makes a red transition when it turns to or from saturated red (R at least 0.8 of R + G + B)\n"
        "and its colour moves more than 0.2 in the CIE 1976 u'v' diagram (black counts as white's chromaticity).\n"
        "\n"
        "The screen is taken to fill about 30 degrees of view (a TV at three times its height, a monitor at arm's\n"
        "length), so a 10-degree field is a third of its width by a third of its height. Fields are tried every\n"
        "quarter field across and down. A field makes a transition when more than a quarter of its blocks made\n"
        "one in the same direction within three frames (50 ms) and its last transition went the other way; a\n"
        "flash is a pair of opposing transitions. A second is over the threshold when some field makes more than\n"
        "three general or three red flashes within one second that ends in it. --field-scale and --threshold make\n"
        "the check stricter: smaller fields (a screen seen from farther away, or a smaller window), and fewer\n"
        "flashes allowed in a second.\n"
        "\n"
        "Prints a line a second: the most general and red flashes of any field, the largest share of a field\n"
        "that changed at once, the centre of the field that flashed most (x,y in screen pixels, to find what\n"
        "flashes), and \"over\" past the threshold; then the stretches over it. Exit status 1 when there is\n"
        "any. It renders every frame, as a video capture does: run it under nice.");
    FlashRequest& check = command.flash_request;
    add_span_options(command.flashes, check.from, check.to);
    // From 1 to 8; a block of 2 averages 2 x 2 pixels into one analysed pixel.
    take_whole_number(
        command.flashes->add_option("--shrink", check.shrink, "Side of the blocks of pixels analysed as one"), 1, 8)
        ->type_name("N")
        ->capture_default_str();
    // From 0.1 to 1, so fields can only shrink from a third of the screen's side.
    take_share(command.flashes->add_option("--field-scale", check.field_scale,
                                           "Side of a field as a share of a third of the screen's side: 0.5 takes "
                                           "fields half as wide and half as high"),
               0.1, 1)
        ->type_name("F")
        ->capture_default_str();
    // Capped at most_flashes (3), so this option can only make the check stricter than the
    // guideline.
    take_whole_number(command.flashes->add_option("--threshold", check.threshold,
                                                  "Flashes of either kind a field may make in a second; a second "
                                                  "with more is over the threshold"),
                      1, most_flashes)
        ->type_name("N")
        ->capture_default_str();
    add_flashing_option(command.flashes, check.flashing);
}

// Loads the show offscreen, takes its assets with the flashing level asked for, renders one frame
// at the requested time and angle, and writes it out. A status from the load is returned as it is,
// and a failed write returns capture_failure's status.
int capture_frame(const FrameRequest& request) {
    ShowResources show;
    sf::RenderTexture target;
    if (const auto status = load_show_offscreen(show, target, "ignite-capture", request.size)) {
        return *status;
    }
    ShowAssets assets = show_assets(show);
    assets.flashing   = request.flashing;
    // Without --angle, --at 30 takes steady_spin_angle(30), which is 1.
    const int angle   = request.angle >= 0 ? request.angle : steady_spin_angle(request.at);
    render_frame(target, assets, frame_show_time(request.at), angle);
    // Reads the texture back into an image; SFML picks the file format from the file name's
    // extension.
    if (!target.getTexture().copyToImage().saveToFile(request.out)) {
        return capture_failure("cannot write " + request.out);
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
    // From here on, relative paths such as filez/ resolve against the show's folder.
    std::filesystem::current_path(*folder);
    return true;
}

}  // namespace

// The steps run in a fixed order: parse the options, hold the display, enter the show's folder
// (which fixes the output paths), set up the heap and renderer threads, then run the one
// subcommand given.
int main(int argc, char** argv) {
    CLI::App app("Render the Ignite Vovev show offscreen into pictures and a video", "ignite-capture");
    CaptureCommand command;
    describe_command_line(app, command);
    // When this returns a status, as for help or a bad option, the program exits with it before
    // touching a display.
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
    // Entered only once the display is open, and before any file of the show is read.
    if (!enter_show_folder(command)) {
        return 1;
    }

    set_up_heap();  // as the show does: it draws the same frames, thousands of them
    ask_for_renderer_threads();
    // Only one subcommand can be parsed, so the first match runs and returns its exit status.
    if (command.frame->parsed()) {
        return capture_frame(command.frame_request);
    }
    if (command.video->parsed()) {
        return capture_video(command.video_request);
    }
    if (command.flashes->parsed()) {
        return check_flashes(command.flash_request);
    }
    // Reached only for the sheet, the one subcommand left.
    return capture_sheet(command.sheet_request);
}
