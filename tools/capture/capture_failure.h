#pragma once

#include <iostream>
#include <string>

// Says on the error stream why the capture tool stops, in one line, and gives the exit status it stops with.
inline int capture_failure(const std::string& message) {
    std::cerr << "ignite-capture: " << message << std::endl;
    return 1;
}
