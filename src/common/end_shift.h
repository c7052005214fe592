#pragma once

// Whole seconds taken off every bound of the end sequence (closing picture, end object, end credits and the
// radio call). It is 0: the end sequence plays at the times its tables give.
constexpr int end_shift = 0;
