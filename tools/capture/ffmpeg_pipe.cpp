/*
 * Starts ffmpeg as a child process, and reports whether it exited with status 0. FfmpegPipe feeds
 * the child through a pipe, while run_ffmpeg runs it to its end. The constructor spawns it with
 * the pipe's read end as its standard input, and write pushes bytes into the other end. finish
 * closes that end so ffmpeg sees the end of its input, then waits for it.
 */
#include "ffmpeg_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

pid_t spawn_ffmpeg(const std::vector<std::string>& args, int stdin_fd) {
    const pid_t pid = fork();
    // The parent gets the child's pid, or -1 when fork fails, and returns it; only the child runs
    // on.
    if (pid != 0) {
        return pid;
    }
    // A process group of its own keeps terminal signals sent to the tool's group away from ffmpeg.
    setpgid(0, 0);
    if (stdin_fd >= 0) {
        dup2(stdin_fd, STDIN_FILENO);
        close(stdin_fd);
    }
    // ffmpeg's standard output goes to /dev/null; its error stream stays on the terminal.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>("ffmpeg"), const_cast<char*>("-hide_banner"),
                            const_cast<char*>("-loglevel"), const_cast<char*>("error"), const_cast<char*>("-nostdin")};
    if (stdin_fd >= 0) {
        argv.pop_back();  // this ffmpeg reads its input from standard input
    }
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execvp("ffmpeg", argv.data());
    // Reached only when execvp fails; status 127 makes exited_cleanly report false.
    _exit(127);
}

bool exited_cleanly(pid_t pid) {
    int status = 0;
    // A wait interrupted by a signal is retried.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool ffmpeg_available() {
    return run_ffmpeg({"-version"});
}

FfmpegPipe::FfmpegPipe(const std::vector<std::string>& args) {
    signal(SIGPIPE, SIG_IGN);  // a stopped encoder shows up as a failed write instead
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    // Without close-on-exec the child would inherit the write end and hold its own input open, so
    // it would never see the end of the stream.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    pid_ = spawn_ffmpeg(args, fds[0]);
    close(fds[0]);
    in_fd_ = fds[1];
}

FfmpegPipe::~FfmpegPipe() {
    finish();
}

bool FfmpegPipe::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(in_fd_, bytes, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool FfmpegPipe::finish() {
    // Closing the write end ends ffmpeg's input; a second call, as from the destructor, finds pid_
    // at -1 and returns false.
    if (in_fd_ >= 0) {
        close(in_fd_);
        in_fd_ = -1;
    }
    if (pid_ <= 0) {
        return false;
    }
    const bool clean = exited_cleanly(pid_);
    pid_             = -1;
    return clean;
}

bool run_ffmpeg(const std::vector<std::string>& args) {
    const pid_t pid = spawn_ffmpeg(args, -1);
    return pid > 0 && exited_cleanly(pid);
}
