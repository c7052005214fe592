#include "show/stop_signals.h"

#include <csignal>

namespace {

// Written by the handler, whichever thread it runs on, and read by the frame loop: a signal handler can only
// reach the program through a flag of this kind.
volatile std::sig_atomic_t caught = 0;

extern "C" void note_stop_signal(int signal_number) {
    caught = signal_number;
}

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    action.sa_flags   = SA_RESTART;  // the audio threads' and the renderer's calls go on undisturbed
    sigemptyset(&action.sa_mask);
    for (int signal_number : stop_signals) {
        sigaction(signal_number, &action, nullptr);
    }
}

int caught_stop_signal() {
    return caught;
}

void end_by_caught_signal() {
    const int signal_number = caught;
    if (signal_number == 0) {
        return;
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}
