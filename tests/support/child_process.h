#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// What a finished program left behind.
struct ProgramResult {
    int exit_status  = -1;  // 0 to 255, or -1 when it was killed by a signal
    int end_signal   = 0;   // the signal that ended it, or 0
    bool core_dumped = false;
    bool timed_out   = false;  // killed because it ran past its time limit
    std::string out;           // everything it wrote to standard output
    std::string err;           // everything it wrote to its error stream
    double seconds = 0;        // wall time from start to exit
};

// A program started in a folder of its own, with its standard output and error stream captured.
class ChildProcess {
public:
    // `env` entries ("NAME=value") are added to this process's environment; "NAME=" removes NAME.
    ChildProcess(const std::vector<std::string>& argv, const std::string& dir,
                 const std::vector<std::string>& env = {});
    ChildProcess(const ChildProcess&)            = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Waits for the program to end, killing it once `timeout_seconds` have passed since it started.
    ProgramResult wait(double timeout_seconds);

    // The next line the running program writes to standard output, without its newline, waiting up to
    // `timeout_seconds` for it; nothing when none came in time or the output ended. The lines read here are
    // still part of what wait() returns.
    std::optional<std::string> read_line(double timeout_seconds);

    pid_t pid() const { return pid_; }

    // Seconds since the program was started, on the clock wait() counts its time limit by.
    double seconds_running() const;

private:
    pid_t pid_      = -1;
    int out_fd_     = -1;
    int err_fd_     = -1;
    double started_ = 0;
    std::string out_read_;         // standard output read by read_line so far
    std::size_t lines_taken_ = 0;  // how much of it read_line has handed out
};

// Starts a program and waits for it.
ProgramResult run_program(const std::vector<std::string>& argv, const std::string& dir, double timeout_seconds,
                          const std::vector<std::string>& env = {});

// Seconds on a steady clock.
double monotonic_seconds();
