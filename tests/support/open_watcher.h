#pragma once

#include <set>
#include <string>

// Records the names of the files opened in one folder (not through links to elsewhere) while it watches.
class OpenWatcher {
public:
    explicit OpenWatcher(const std::string& dir);
    OpenWatcher(const OpenWatcher&)            = delete;
    OpenWatcher& operator=(const OpenWatcher&) = delete;
    ~OpenWatcher();

    // The names opened so far (without the folder).
    std::set<std::string> opened();

private:
    int fd_    = -1;
    int watch_ = -1;
    std::set<std::string> names_;
};
