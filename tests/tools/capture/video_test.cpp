// The capture tool's video: same pictures on every run, the radio call and the credits where the live show
// puts them, and a clear word when ffmpeg is missing.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "offscreen/frame_plan.h"
#include "scratch_show.h"
#include "show_sound.h"
#include "synth/dsp.h"

namespace {

ProgramResult capture(const ScratchShow& show, const std::vector<std::string>& args, double timeout = 600) {
    std::vector<std::string> argv{IGNITE_CAPTURE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, show.dir(), timeout);
}

ProgramResult ffmpeg(const ScratchShow& show, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, show.dir(), 300);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes of the file at `path`, 0 when there is none.
long file_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : 0;
}

// Pixels brighter than a little compression noise inside a box.
int lit_pixels(const sf::Image& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    int lit = 0;
    for (unsigned y = y0; y < y1; ++y) {
        for (unsigned x = x0; x < x1; ++x) {
            const sf::Color c = pixel_at(image, x, y);
            lit += c.r + c.g + c.b > 120;
        }
    }
    return lit;
}

// The lag, in samples, at which `pattern` best matches `signal`, searched from `low` to `high`.
long best_lag(const std::vector<double>& signal, const std::vector<double>& pattern, long low, long high) {
    long best       = low;
    double best_sum = -1e300;
    for (long lag = low; lag <= high; ++lag) {
        double sum = 0, energy = 1e-9;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const double s = signal[static_cast<std::size_t>(lag) + i];
            sum += s * pattern[i];
            energy += s * s;
        }
        const double score = sum / std::sqrt(energy);
        if (score > best_sum) {
            best_sum = score;
            best     = lag;
        }
    }
    return best;
}

// The first `frames` frames of `pcm`, its channels averaged into one.
std::vector<double> mono(const Pcm& pcm, std::size_t frames) {
    const std::vector<float> all = pcm_mono(pcm);
    return std::vector<double>(all.begin(), all.begin() + static_cast<long>(std::min(frames, all.size())));
}

TEST(VideoCapture, SameSpanGivesTheSameFramesOnEveryRun) {
    ScratchShow show;
    for (const char* name : {"a.mp4", "b.mp4"}) {
        const ProgramResult result = capture(show, {"video", "--from", "9.3", "--to", "9.6", "--out", name});
        ASSERT_EQ(result.exit_status, 0) << result.err;
    }
    ASSERT_EQ(ffmpeg(show, {"-i", "a.mp4", "-map", "0:v", "-f", "framemd5", "a.md5"}).exit_status, 0);
    ASSERT_EQ(ffmpeg(show, {"-i", "b.mp4", "-map", "0:v", "-f", "framemd5", "b.md5"}).exit_status, 0);
    const std::string a = read_file(show.dir() + "/a.md5");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, read_file(show.dir() + "/b.md5"));
}

// The radio call and the end credits start with the frame at 143 s.
void check_call_and_credits_start(const ScratchShow& show) {
    // Frames 8579 and 8580 of the show are frames 179 and 180 of a capture that starts at frame 8400.
    // Every selected frame written as it is (-fps_mode, which ffmpeg 9 has in place of -vsync).
    ASSERT_EQ(ffmpeg(show, {"-i", "end.mp4", "-vf", "select='eq(n\\,179)+eq(n\\,180)'", "-fps_mode", "passthrough",
                            "frame%d.png"})
                  .exit_status,
              0);
    sf::Image before, first;
    ASSERT_TRUE(before.loadFromFile(show.dir() + "/frame1.png"));
    ASSERT_TRUE(first.loadFromFile(show.dir() + "/frame2.png"));
    // The thank-you line stands at (60, 20) in size 21; nothing at all is drawn in the frame before.
    EXPECT_EQ(lit_pixels(before, 0, 0, 1920, 1080), 0);
    EXPECT_GT(lit_pixels(first, 60, 20, 1000, 45), 200);

    // The track as it is, at 48 kHz; the call, at 44.1 kHz in the show's files, resampled to match.
    ASSERT_EQ(ffmpeg(show, {"-i", "end.mp4", "-map", "0:a", "sound.wav"}).exit_status, 0);
    ASSERT_EQ(
        ffmpeg(show, {"-i", repository_assets() + "/CQ.wav", "-af", "aresample=resampler=soxr:osr=48000", "call.wav"})
            .exit_status,
        0);
    // Read as files, not into sound buffers: SFML 2.6 makes a buffer through OpenAL, which wants a sound device.
    Pcm track, call;
    ASSERT_TRUE(read_pcm(show.dir() + "/sound.wav", track));
    ASSERT_TRUE(read_pcm(show.dir() + "/call.wav", call));
    constexpr long rate = 48000;
    ASSERT_EQ(track.rate, static_cast<unsigned>(rate));
    const std::vector<double> signal = mono(track, rate * 5);
    // A whole second of the call: its first letter and the start of the next. A shorter piece would fit
    // equally well at the letter's second dah, 0.36 s later.
    const std::vector<double> pattern = mono(call, rate);
    const long expected               = 3 * rate;  // 143 s lies 3 s into a capture from 140 s
    constexpr long block              = 1024;      // one block of the sound track
    ASSERT_GT(signal.size(), static_cast<std::size_t>(expected + block) + pattern.size());
    const long lag = best_lag(signal, pattern, expected - rate / 2, expected + rate / 2);
    std::printf("the call starts %ld samples from the frame at 143 s\n", lag - expected);
    EXPECT_LE(std::abs(lag - expected), block) << "the call starts " << lag - expected << " samples off";
}

// The decoded AAC track has the loudness of the mix of the same span, as the live show sums it, and stays
// under -1 dBTP.
void check_sound_track(const ScratchShow& show, double from, double to) {
    // The AAC track decoded to floats, so that no overshoot is clipped away before it is measured.
    ASSERT_EQ(ffmpeg(show, {"-i", "end.mp4", "-map", "0:a", "-f", "f32le", "sound.f32"}).exit_status, 0);
    const std::string bytes = read_file(show.dir() + "/sound.f32");
    std::vector<float> decoded(bytes.size() / sizeof(float));
    std::memcpy(decoded.data(), bytes.data(), decoded.size() * sizeof(float));
    const synth::LoudnessReading track = synth::read_loudness(decoded, 2, 48000);

    // The same span of the show, as the live show sums it.
    const FrameSpan span = plan_frames(from, to, steady_fps);
    const synth::LoudnessReading mix =
        read_pcm_loudness(show_mix(frame_seconds(span.first), frame_seconds(span.last + 1)));
    ASSERT_TRUE(track.integrated && mix.integrated);
    std::printf("%.0f-%.0f s: mix %.2f LUFS, true peak %.2f dBTP; video's sound track %.2f LUFS, true peak %.2f dBTP\n",
                from, to, *mix.integrated, synth::gain_to_db(mix.true_peak), *track.integrated,
                synth::gain_to_db(track.true_peak));
    EXPECT_NEAR(*track.integrated, *mix.integrated, 0.5);
    EXPECT_LE(synth::gain_to_db(track.true_peak), -1.0);
}

ProgramResult probe(const ScratchShow& show, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/ffprobe", "-v", "error"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("end.mp4");
    return run_program(argv, show.dir(), 120);
}

// What video sites ask of an upload: AAC-LC stereo at 48 kHz, a key frame every half second, the index in front.
void check_upload_settings(const ScratchShow& show) {
    const ProgramResult sound = probe(show, {"-select_streams", "a:0", "-show_entries",
                                             "stream=codec_name,profile,sample_rate,channels", "-of", "default=nw=1"});
    ASSERT_EQ(sound.exit_status, 0) << sound.err;
    EXPECT_EQ(sound.out, "codec_name=aac\nprofile=LC\nsample_rate=48000\nchannels=2\n");

    const ProgramResult frames =
        probe(show, {"-select_streams", "v:0", "-show_entries", "frame=key_frame", "-of", "csv=p=0"});
    ASSERT_EQ(frames.exit_status, 0) << frames.err;
    std::istringstream lines(frames.out);
    std::string line;
    std::vector<int> keys;
    for (int n = 0; std::getline(lines, line);) {
        if (line.empty()) {
            continue;  // the first frame's side data leaves an empty line
        }
        if (line[0] == '1') {
            keys.push_back(n);
        }
        ++n;
    }
    ASSERT_GT(keys.size(), 2u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], static_cast<int>(i) * 30) << "key frame " << i;
    }

    const std::string file = read_file(show.dir() + "/end.mp4");
    EXPECT_LT(file.find("moov"), file.find("mdat"));
}

TEST(VideoCapture, EndCreditsWithTheRadioCallFrom140To155Seconds) {
    ScratchShow show;
    const ProgramResult result = capture(show, {"video", "--from", "140", "--to", "155", "--out", "end.mp4"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    {
        SCOPED_TRACE("the call and the credits start at 143 s");
        check_call_and_credits_start(show);
    }
    {
        SCOPED_TRACE("the sound track keeps the mix's loudness under the true-peak ceiling");
        check_sound_track(show, 140, 155);
    }
    {
        SCOPED_TRACE("the streams are as video sites ask");
        check_upload_settings(show);
    }
}

// One picture of the video, in the YCbCr planes it holds (4:2:0, eight bits).
struct YuvPicture {
    unsigned width = 0, height = 0;
    std::string planes;

    unsigned char y(unsigned x, unsigned row) const { return static_cast<unsigned char>(planes[row * width + x]); }
    unsigned char chroma(unsigned plane, unsigned x, unsigned row) const {
        const std::size_t start = std::size_t{width} * height * (plane == 0 ? 4 : 5) / 4;
        return static_cast<unsigned char>(planes[start + (row / 2) * (width / 2) + x / 2]);
    }
};

// What a player shows for a pixel of a video tagged BT.709, limited range: the matrix's inverse, in 0 to 255.
std::array<double, 3> bt709_limited_to_rgb(const YuvPicture& picture, unsigned x, unsigned row) {
    const double luma = (picture.y(x, row) - 16.0) / 219.0;
    const double cb   = (picture.chroma(0, x, row) - 128.0) / 224.0;
    const double cr   = (picture.chroma(1, x, row) - 128.0) / 224.0;
    return {255 * (luma + 1.5748 * cr), 255 * (luma - 0.18732 * cb - 0.46812 * cr), 255 * (luma + 1.8556 * cb)};
}

// Whether every pixel within `radius` of (x, y) has the colour of (x, y), give or take one level, and that colour
// is saturated: a place where neither chroma subsampling nor the encoder's rounding of edges counts.
bool flat_and_saturated(const sf::Image& image, unsigned x, unsigned y, unsigned radius) {
    const sf::Color c = pixel_at(image, x, y);
    if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 64) {
        return false;
    }
    for (unsigned v = y - radius; v <= y + radius; ++v) {
        for (unsigned u = x - radius; u <= x + radius; ++u) {
            const sf::Color n = pixel_at(image, u, v);
            if (std::abs(n.r - c.r) > 1 || std::abs(n.g - c.g) > 1 || std::abs(n.b - c.b) > 1) {
                return false;
            }
        }
    }
    return true;
}

TEST(VideoCapture, PlayersFollowingItsColourTagsShowTheColoursOfTheFrames) {
    ScratchShow show;
    // The frame at 70 s has large flat areas of saturated colour: the captured frame and the video's first frame.
    ProgramResult result = capture(show, {"frame", "--at", "70", "--out", "frame.png"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    result = capture(show, {"video", "--from", "70", "--to", "70.02", "--out", "colour.mp4"});
    ASSERT_EQ(result.exit_status, 0) << result.err;

    const ProgramResult tags = run_program(
        {"/usr/bin/ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
         "stream=color_space,color_transfer,color_primaries,color_range,pix_fmt", "-of", "default=nw=1", "colour.mp4"},
        show.dir(), 60);
    ASSERT_EQ(tags.exit_status, 0) << tags.err;
    EXPECT_EQ(tags.out,
              "pix_fmt=yuv420p\ncolor_range=tv\ncolor_space=bt709\ncolor_transfer=bt709\n"
              "color_primaries=bt709\n");

    ASSERT_EQ(ffmpeg(show, {"-i", "colour.mp4", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "yuv420p", "frame.yuv"})
                  .exit_status,
              0);
    sf::Image frame;
    ASSERT_TRUE(frame.loadFromFile(show.dir() + "/frame.png"));
    const YuvPicture picture{frame.getSize().x, frame.getSize().y, read_file(show.dir() + "/frame.yuv")};
    ASSERT_EQ(picture.planes.size(), std::size_t{picture.width} * picture.height * 3 / 2);

    constexpr unsigned radius = 4;
    std::array<double, 3> error{};
    long counted = 0;
    for (unsigned y = radius; y + radius < picture.height; y += 2) {
        for (unsigned x = radius; x + radius < picture.width; x += 2) {
            if (!flat_and_saturated(frame, x, y, radius)) {
                continue;
            }
            const sf::Color want              = pixel_at(frame, x, y);
            const std::array<double, 3> shown = bt709_limited_to_rgb(picture, x, y);
            error[0] += std::abs(shown[0] - want.r);
            error[1] += std::abs(shown[1] - want.g);
            error[2] += std::abs(shown[2] - want.b);
            ++counted;
        }
    }
    ASSERT_GT(counted, 10000) << "too few flat saturated pixels to judge the colours by";
    std::printf("%ld flat saturated pixels; mean error red %.2f, green %.2f, blue %.2f levels\n", counted,
                error[0] / counted, error[1] / counted, error[2] / counted);
    for (const double channel : error) {
        EXPECT_LE(channel / counted, 4.0);
    }
}

TEST(VideoCapture, MissingFfmpegIsNamedWithItsPackage) {
    ScratchShow show;
    const ProgramResult result =
        run_program({IGNITE_CAPTURE_BINARY, "video", "--out", "x.mp4"}, show.dir(), 60, {"PATH=/nonexistent"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("\"ffmpeg\" package"), std::string::npos) << result.err;
}

// INT, TERM and HUP end a video early: the frames rendered so far are encoded with their sound, the summary says
// "(interrupted)", and the status is 128 plus the signal's number, as a shell gives it for a program the signal
// ended.
TEST(VideoCapture, AStopSignalEndsTheVideoWithTheFramesRenderedSoFar) {
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(stop));
        ScratchShow show;
        ChildProcess program({IGNITE_CAPTURE_BINARY, "video", "--from", "0", "--to", "60", "--out", "cut.mp4"},
                             show.dir());
        // Stopped once the encoder has written some frames, however busy the machine is.
        const std::string picture = show.dir() + "/cut.mp4.video.mkv";
        while (program.seconds_running() < 90 && file_size(picture) < 100000) {
            usleep(50000);
        }
        ASSERT_EQ(kill(program.pid(), stop), 0);
        const ProgramResult result = program.wait(120);
        EXPECT_EQ(result.exit_status, 128 + stop) << result.err;
        EXPECT_NE(result.err.find("(interrupted)"), std::string::npos) << result.err;
        const ProgramResult probe = run_program(
            {"/usr/bin/ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", "cut.mp4"},
            show.dir(), 60);
        ASSERT_EQ(probe.exit_status, 0) << probe.err;
        const double seconds = std::stod(probe.out);
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 30);
    }
}

TEST(SheetCapture, LaysOutALabelledThumbnailEveryFewSeconds) {
    ScratchShow show;
    const ProgramResult result = capture(show, {"sheet", "--every", "43", "--out", "sheet.png"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    sf::Image sheet;
    ASSERT_TRUE(sheet.loadFromFile(show.dir() + "/sheet.png"));
    // 0, 43, 86, 129 and 172 s: five thumbnails in one row of six.
    EXPECT_EQ(sheet.getSize(), sf::Vector2u(6 * 328 + 8, 1 * 216 + 8));
}

}  // namespace
