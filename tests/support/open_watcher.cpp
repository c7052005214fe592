/*
 * Watches one folder through a nonblocking inotify descriptor for open events and gathers the
 * names of the files opened there. Each opened() call drains the events queued since the last call
 * into a set kept across calls, so names pile up until the watcher goes.
 */
#include "open_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

OpenWatcher::OpenWatcher(const std::string& dir) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error("inotify is not available");
    }
    watch_ = inotify_add_watch(fd_, dir.c_str(), IN_OPEN);
    if (watch_ < 0) {
        throw std::runtime_error("cannot watch " + dir);
    }
}

OpenWatcher::~OpenWatcher() {
    close(fd_);
}

std::set<std::string> OpenWatcher::opened() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        // The descriptor is nonblocking, so an empty queue returns at once and ends the drain
        // instead of waiting.
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events about the watched folder itself carry no name (len 0) and add nothing.
            if (event->len > 0) {
                names_.insert(event->name);
            }
            // Each event is its header followed by len bytes of name, padding included, so this is
            // where the next event starts.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return names_;
}
