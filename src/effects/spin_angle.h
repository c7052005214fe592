#pragma once

// One frame's step of the spin angle: a degree more, 359 wrapping to 0.
constexpr int step_spin_angle(int spin_angle) {
    return spin_angle == 359 ? 0 : spin_angle + 1;
}
