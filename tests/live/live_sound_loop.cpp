// Plays the show's sound as the show does, frame by frame but with no picture, for the seconds given (20 unless
// told) or until INT, TERM or HUP, from the repository root. It is the sound's own code with nothing else around
// it, small enough to build under ThreadSanitizer in a few seconds: scripts/sanitize.sh runs it while it starts
// the sound server late and restarts it, so that the worker that looks for a device runs against the frame thread.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "live/live_sound.h"
#include "live/sound_device.h"
#include "show/sound_files.h"
#include "show/startup.h"
#include "show/steady_run.h"
#include "show/stop_signals.h"
#include "text/end_credits.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    keep_sound_libraries_quiet();
    catch_stop_signals();
    SoundFiles files;
    if (!read_radio_call(radio_call_file, files) || !check_music(music_file, files)) {
        std::cerr << "live_sound_loop: the sound files were not read; run it from the repository root" << std::endl;
        return 1;
    }
    LiveSound sound(files);
    sound.start();
    bool cq_played = false;
    for (float show_time = 0; show_time < seconds && caught_stop_signal() == 0; show_time = sound.next_frame_time()) {
        if (cq_starts_now(cq_played, show_time)) {
            sound.play_cq();
            cq_played = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000000 / steady_fps));
    }
    return 0;
}
