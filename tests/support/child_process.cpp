/*
 * Runs a program as a forked child with its standard output and error on pipes, in a given folder
 * and with given environment changes. read_line hands out lines of standard output as they arrive
 * and keeps all it read in out_read_. wait starts its result from out_read_, so result.out holds
 * the whole output. wait drains both pipes until the child closes them or a deadline counted from
 * its start passes, then reaps it; the destructor kills and reaps a child that was never waited
 * for.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

// Steady clock: only the difference between two calls means anything.
double monotonic_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& dir,
                           const std::vector<std::string>& env) {
    int pipe_fds[2];
    int err_fds[2];
    if (pipe(pipe_fds) != 0 || pipe(err_fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Taken before fork, so every deadline in wait counts from the launch.
    started_ = monotonic_seconds();
    pid_     = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // The child keeps only the write ends, as its stdout and stderr; once it ends no write end
        // remains open and the parent's reads see end of file.
        dup2(pipe_fds[1], STDOUT_FILENO);
        dup2(err_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        close(err_fds[0]);
        close(err_fds[1]);
        if (chdir(dir.c_str()) != 0) {
            // 126 and 127 mark a failed chdir or execv; _exit skips the exit handlers the child
            // inherited through fork.
            _exit(126);
        }
        for (const std::string& entry : env) {
            const auto eq          = entry.find('=');
            const std::string name = entry.substr(0, eq);
            // "NAME=" with nothing after it unsets NAME instead of setting it empty.
            if (eq + 1 == entry.size()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), entry.substr(eq + 1).c_str(), 1);
            }
        }
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        // execv does no PATH search, so argv[0] must be a path to the program.
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipe_fds[1]);
    close(err_fds[1]);
    out_fd_ = pipe_fds[0];
    err_fd_ = err_fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {out_fd_, err_fd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

std::optional<std::string> ChildProcess::read_line(double timeout_seconds) {
    const double deadline = monotonic_seconds() + timeout_seconds;
    for (;;) {
        const std::size_t end = out_read_.find('\n', lines_taken_);
        if (end != std::string::npos) {
            std::string line = out_read_.substr(lines_taken_, end - lines_taken_);
            // lines_taken_ only moves forward, and out_read_ keeps the lines already handed out.
            lines_taken_     = end + 1;
            return line;
        }
        const double left = deadline - monotonic_seconds();
        pollfd fd{out_fd_, POLLIN, 0};
        // The extra millisecond keeps a remainder under 1 ms from becoming a poll that does not
        // wait; timeout, end of file and error all give nullopt, and a last line without a newline
        // is never returned here.
        if (out_fd_ < 0 || left <= 0 || poll(&fd, 1, static_cast<int>(left * 1000) + 1) <= 0) {
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t got = read(out_fd_, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        out_read_.append(buffer, static_cast<size_t>(got));
    }
}

double ChildProcess::seconds_running() const {
    return monotonic_seconds() - started_;
}

ProgramResult ChildProcess::wait(double timeout_seconds) {
    ProgramResult result;
    result.out = out_read_;
    char buffer[4096];
    // Both streams are read until the program closes them, which it does when it ends.
    pollfd fds[2]         = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const double left = started_ + timeout_seconds - monotonic_seconds();
        if (left <= 0) {
            result.timed_out = true;
            // The killed child is still reaped below, so the result also reports the signal that
            // ended it.
            kill(pid_, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left * 1000) + 1) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is included so that a closed pipe is still read once, to get the 0 that
            // marks its end.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    texts[i]->append(buffer, static_cast<size_t>(got));
                } else {
                    fds[i].fd = -1;  // poll passes over negative descriptors
                }
            }
        }
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    result.seconds = monotonic_seconds() - started_;
    // -1 tells the destructor there is no child left to kill.
    pid_           = -1;
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.end_signal  = WTERMSIG(status);
        result.core_dumped = WCOREDUMP(status);
    }
    return result;
}

ProgramResult run_program(const std::vector<std::string>& argv, const std::string& dir, double timeout_seconds,
                          const std::vector<std::string>& env) {
    ChildProcess child(argv, dir, env);
    return child.wait(timeout_seconds);
}
