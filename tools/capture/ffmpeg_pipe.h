#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Whether the ffmpeg program can be started.
bool ffmpeg_available();

// An ffmpeg process fed through its standard input. It runs in a process group of its own, so a Ctrl-C
// on the terminal reaches only the capture tool, which then closes the stream in order.
class FfmpegPipe {
public:
    explicit FfmpegPipe(const std::vector<std::string>& args);
    FfmpegPipe(const FfmpegPipe&)            = delete;
    FfmpegPipe& operator=(const FfmpegPipe&) = delete;
    ~FfmpegPipe();

    bool started() const { return pid_ > 0; }
    // Writes all of `size` bytes; false once ffmpeg has stopped reading.
    bool write(const void* data, std::size_t size);
    // Ends the input and waits for ffmpeg; true when it exited with status 0.
    bool finish();

private:
    pid_t pid_ = -1;
    int in_fd_ = -1;
};

// Runs ffmpeg with `args` to its end; true when it exited with status 0.
bool run_ffmpeg(const std::vector<std::string>& args);
