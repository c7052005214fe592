#pragma once

#include <algorithm>
#include <vector>

// The middle value of `values` (the upper of the two middle ones for an even count); `values` must not be empty.
inline double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}
