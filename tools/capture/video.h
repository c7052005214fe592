#pragma once

#include <string>

#include "common/flashing.h"
#include "offscreen/capture_size.h"
#include "show/steady_run.h"

constexpr unsigned video_sound_rate = 48000;  // samples per second of the video's sound

struct VideoRequest {
    std::string out;
    int fps     = steady_fps;
    double from = 0;              // seconds of show time
    double to   = show_end_time;  // seconds of show time
    int crf     = 20;             // H.264 quality: lower is better and larger
    CaptureSize size;             // of the frames
    Flashing flashing = Flashing::full;
};

// Renders the show frame by frame into an H.264 + AAC video with its sound. Returns the exit status.
int capture_video(const VideoRequest& request);
