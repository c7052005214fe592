/*
 * Parses a WIDTHxHEIGHT capture size, rejecting any side that is not digits, is too long, or falls
 * outside the allowed range.
 */
#include "offscreen/capture_size.h"

#include <cctype>

namespace {

// A side in plain digits, at most five of them; nothing for anything else.
std::optional<unsigned> side(const std::string& digits) {
    // At most five digits keeps the value below 100000, so it cannot overflow an unsigned.
    if (digits.empty() || digits.size() > 5) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : digits) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

}  // namespace

std::optional<CaptureSize> parse_capture_size(const std::string& text) {
    // The first x splits the text, and any later x goes into the height and fails the digit check,
    // as in "640x360x1".
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    const auto width  = side(text.substr(0, cross));
    const auto height = side(text.substr(cross + 1));
    if (!width || !height || *width < least_capture_size.width || *width > most_capture_size.width ||
        *height < least_capture_size.height || *height > most_capture_size.height) {
        return std::nullopt;
    }
    return CaptureSize{*width, *height};
}
