#pragma once

// How much the show may flash: as it was made, or with what flashes past the thresholds of WCAG 2.3.1 drawn
// softer, for viewers who are at risk from flashing (chosen with --reduce-flashing).
enum class Flashing { full, reduced };
