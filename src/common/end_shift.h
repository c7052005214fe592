#pragma once

// Whole seconds taken off every bound of the end sequence (closing picture, end object, end credits and the
// radio call). It is 0: the end sequence plays at the times its tables give. It stays a named 0 so that the whole
// end sequence can be moved against the music by this one number, its four tables keeping in step.
constexpr int end_shift = 0;
