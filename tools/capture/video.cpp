#include "video.h"

#include <unistd.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "capture_failure.h"
#include "common/sfml_audio_compat.h"
#include "ffmpeg_pipe.h"
#include "offscreen/frame_plan.h"
#include "offscreen/offscreen.h"
#include "show/startup.h"
#include "show/stop_signals.h"
#include "soundtrack.h"

namespace {

double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Hands finished frames to the encoder on a thread of its own, so the next frame renders while the last
// one is written. Two buffers: the one being filled and the one being written.
class FrameWriter {
public:
    FrameWriter(FfmpegPipe& pipe, std::size_t frame_bytes)
        : pipe_(pipe),
          buffers_{std::vector<unsigned char>(frame_bytes), std::vector<unsigned char>(frame_bytes)},
          thread_([this] { run(); }) {}
    ~FrameWriter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    std::vector<unsigned char>& fill_buffer() { return buffers_[filling_]; }

    // Queues the filled buffer, waiting first for the previous one to be written. Returns false once the
    // encoder has stopped taking frames.
    bool submit() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        pending_ = true;
        filling_ ^= 1;
        changed_.notify_all();
        return ok_;
    }

    // Waits for the queued frame to be written; false if any write failed.
    bool drain() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        return ok_;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return pending_ || closing_; });
            if (!pending_) {
                return;
            }
            std::vector<unsigned char>& buffer = buffers_[filling_ ^ 1];
            lock.unlock();
            const bool written = pipe_.write(buffer.data(), buffer.size());
            lock.lock();
            ok_      = ok_ && written;
            pending_ = false;
            changed_.notify_all();
        }
    }

    FfmpegPipe& pipe_;
    std::vector<unsigned char> buffers_[2];
    int filling_  = 0;
    bool pending_ = false;
    bool closing_ = false;
    bool ok_      = true;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

std::string format_clock(double seconds) {
    const int whole = static_cast<int>(std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

void show_progress(long done, long total, double show_seconds, double elapsed) {
    const double speed  = elapsed > 0 ? show_seconds / elapsed : 0;
    const double left   = done > 0 ? elapsed * static_cast<double>(total - done) / static_cast<double>(done) : 0;
    constexpr int width = 30;
    const int filled    = static_cast<int>(width * done / total);
    std::fprintf(stderr, "\r%6ld/%ld frames [%s%s] %5.2fx real time, %s left ", done, total,
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '-').c_str(), speed, format_clock(left).c_str());
    std::fflush(stderr);
}

bool write_wav(const std::string& path, const Pcm& pcm) {
    sf::OutputSoundFile file;
    if (!open_for_writing(file, path, pcm.rate, pcm.channels)) {
        return false;
    }
    file.write(pcm.samples.data(), pcm.samples.size());
    return true;
}

// What the frame loop did: the frames handed to the encoder, when the radio call started, and where the time went.
struct FrameRun {
    long done       = 0;   // frames handed to the encoder
    double cq_start = -1;  // show time of the frame that started the radio call; -1 when none did
    double render   = 0;   // seconds, over all the frames: drawing, up to the end of the GPU's work
    double readback = 0;   // seconds reading the pixels back
    double waiting  = 0;   // seconds waiting for the encoder to take the frame before
    double elapsed  = 0;   // seconds from the first frame to the encoder's end
};

// Draws the frames of `span` one after another into `target` and hands each to `encoder`, until the span ends, the
// encoder stops taking frames or an interrupt arrives.
FrameRun render_frames(ShowResources& show, sf::RenderTexture& target, FfmpegPipe& encoder, const FrameSpan& span,
                       int fps, Flashing flashing, double started) {
    const sf::Vector2u size = target.getSize();
    FrameRun run;
    ShowAssets assets = show_assets(show);
    assets.flashing   = flashing;
    float show_time   = 0;
    assets.play_cq    = [&] { run.cq_start = show_time; };
    ShowState state;
    state.spin_angle = spin_angle_entering(span.first);

    const bool progress = isatty(STDERR_FILENO);
    FrameWriter writer(encoder, std::size_t{size.x} * size.y * 4);
    for (long frame = span.first; frame <= span.last && caught_stop_signal() == 0; ++frame) {
        show_time       = planned_show_time(frame, fps);
        const double t0 = now_seconds();
        draw_show_frame(target, assets, state, show_time);
        target.display();
        static_cast<void>(target.setActive(true));
        glFinish();
        const double t1 = now_seconds();
        glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
                     writer.fill_buffer().data());
        const double t2 = now_seconds();
        if (!writer.submit()) {
            break;
        }
        const double t3 = now_seconds();
        run.render += t1 - t0;
        run.readback += t2 - t1;
        run.waiting += t3 - t2;
        ++run.done;
        if (progress && (run.done % 10 == 0 || frame == span.last)) {
            show_progress(run.done, span.count(), static_cast<double>(run.done) / fps, t3 - started);
        }
    }
    writer.drain();
    return run;
}

// Puts the encoded picture `video` and the sound of the frames rendered together into `request.out`, through a
// wave file `sound` of the music with the radio call mixed in where it started.
bool mux(const VideoRequest& request, const std::string& video, const std::string& sound, const Pcm& music,
         const Pcm& cq, long first_frame, const FrameRun& run) {
    const long long first_sample = std::llround(static_cast<double>(first_frame) * music.rate / request.fps);
    const long long sample_count = std::llround(static_cast<double>(run.done) * music.rate / request.fps);
    Pcm track                    = mix_soundtrack(music, cq, run.cq_start, first_sample, sample_count);
    ready_for_encoder(track, first_sample > 0);
    // Video sites and editors take 48 kHz sound and resample anything else with whatever they have, so the mix
    // goes to 48 kHz here through the SoX resampler at its very high quality, then into AAC-LC at the bitrate
    // video sites recommend for stereo. The index goes in front, so a player starts before the whole file is in.
    // clang-format off
    return write_wav(sound, track) &&
           run_ffmpeg({"-y", "-i", video, "-i", sound, "-map", "0:v", "-map", "1:a", "-c:v", "copy",
                       "-af", "aresample=resampler=soxr:precision=28:osr=" + std::to_string(video_sound_rate),
                       "-c:a", "aac", "-profile:a", "aac_low", "-b:a", "384k", "-movflags", "+faststart", request.out});
    // clang-format on
}

// The encoder's command line. The frames are RGB; players, browsers and video sites decode HD video with the
// BT.709 matrix in limited range, so the picture is converted with exactly that and the stream says so in all
// four tags. The tags go on the converted frames as well as on the stream: ffmpeg 5.1 writes the stream's, while
// 7.1 writes the frames' and ignores -color_primaries and -color_trc. A key frame every half second in closed
// groups of pictures, and no more than two B-frames, is what video sites ask of an upload, and lets a player seek
// to any half second.
std::vector<std::string> encoder_arguments(const VideoRequest& request, const std::string& video) {
    const std::string size = std::to_string(request.size.width) + "x" + std::to_string(request.size.height);
    const std::string gop  = std::to_string(std::max(1, request.fps / 2));
    const std::string filters =
        "vflip,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p,"
        "setparams=color_primaries=bt709:color_trc=bt709:colorspace=bt709:range=tv";
    // clang-format off
    return {"-y", "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size, "-r", std::to_string(request.fps), "-i", "-",
            "-vf", filters,
            "-c:v", "libx264", "-preset", "veryfast", "-crf", std::to_string(request.crf),
            "-g", gop, "-keyint_min", gop, "-sc_threshold", "0", "-bf", "2", "-flags", "+cgop",
            "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv",
            video};
    // clang-format on
}

// The line that ends a capture: what was written, how fast, and where a frame's time went.
std::string summary(const VideoRequest& request, const FrameRun& run) {
    const double elapsed   = run.elapsed;
    const double per_frame = 1000.0 / static_cast<double>(run.done);
    const double seconds   = static_cast<double>(run.done) / request.fps;
    std::ostringstream line;
    line.precision(2);
    line << std::fixed << "ignite-capture: wrote " << request.out << ": " << run.done << " frames (" << seconds
         << " s of show) in " << elapsed << " s, " << seconds / elapsed << "x real time; per frame: render "
         << run.render * per_frame << " ms, readback " << run.readback * per_frame << " ms, waiting for the encoder "
         << run.waiting * per_frame << " ms" << (caught_stop_signal() != 0 ? " (interrupted)" : "");
    return line.str();
}

// Renders the frames of `span` into `target` and encodes them into the picture-only file `video`, with what the run
// did in `run`. Nothing when the picture is encoded; otherwise the exit status, with its line said and no file left.
std::optional<int> encode_picture(const VideoRequest& request, ShowResources& show, sf::RenderTexture& target,
                                  const FrameSpan& span, const std::string& video, FrameRun& run) {
    FfmpegPipe encoder(encoder_arguments(request, video));
    if (!encoder.started()) {
        return capture_failure("cannot start ffmpeg");
    }
    catch_stop_signals();  // INT, TERM and HUP end the video early, with what was rendered
    const double started = now_seconds();
    run                  = render_frames(show, target, encoder, span, request.fps, request.flashing, started);
    const bool encoded   = encoder.finish();
    run.elapsed          = now_seconds() - started;
    if (isatty(STDERR_FILENO)) {
        std::fputc('\n', stderr);
    }
    if (!encoded || run.done == 0) {
        std::remove(video.c_str());
        return capture_failure("ffmpeg could not encode the frames");
    }
    return std::nullopt;
}

// Puts the picture of `video` and the sound of its frames together into `request.out`, then takes away the files
// made on the way. Nothing when the video is written; otherwise the exit status, with its line said.
std::optional<int> add_sound(const VideoRequest& request, const std::string& video, const Pcm& music, const Pcm& cq,
                             long first_frame, const FrameRun& run) {
    const std::string sound = request.out + ".sound.wav";
    const bool muxed        = mux(request, video, sound, music, cq, first_frame, run);
    std::remove(video.c_str());
    std::remove(sound.c_str());
    if (!muxed) {
        return capture_failure("ffmpeg could not put the picture and the sound together into " + request.out);
    }
    return std::nullopt;
}

}  // namespace

int capture_video(const VideoRequest& request) {
    if (!ffmpeg_available()) {
        return capture_failure(
            "the ffmpeg program is missing; install Debian's \"ffmpeg\" package (apt-get install ffmpeg)");
    }
    ShowResources show;
    if (const auto status = load_show_or_status(show)) {
        return *status;
    }
    Pcm music, cq;
    if (!read_pcm(music_file, music) || !read_pcm(radio_call_file, cq)) {
        return capture_failure("cannot decode the music or the radio call for the sound track");
    }
    sf::RenderTexture target;
    if (!make_capture_target(target, show, request.size, "ignite-capture")) {
        return 1;
    }

    const FrameSpan span    = plan_frames(request.from, request.to, request.fps);
    const std::string video = request.out + ".video.mkv";
    FrameRun run;
    if (const auto status = encode_picture(request, show, target, span, video, run)) {
        return *status;
    }
    if (const auto status = add_sound(request, video, music, cq, span.first, run)) {
        return *status;
    }
    std::cerr << summary(request, run) << std::endl;
    return caught_stop_signal() != 0 ? 128 + caught_stop_signal() : 0;  // 130 after Ctrl-C
}
