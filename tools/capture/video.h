#pragma once

#include <string>

#include "offscreen/capture_size.h"
#include "shell/steady_run.h"

constexpr unsigned video_sound_rate = 48000;  // samples per second of the video's sound

struct VideoRequest {
    std::string out;
    int fps     = steady_fps;
    double from = 0;    // seconds of show time
    double to   = 172;  // seconds of show time
    int crf     = 20;   // H.264 quality: lower is better and larger
    CaptureSize size;   // of the frames
};

// Renders the show frame by frame into an H.264 + AAC video with its sound. Returns the exit status.
int capture_video(const VideoRequest& request);

struct SheetRequest {
    std::string out;
    double every = 4;  // seconds between thumbnails
};

// Renders a labelled thumbnail of the show every few seconds into one picture. Returns the exit status.
int capture_sheet(const SheetRequest& request);
