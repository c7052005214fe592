#pragma once

// A stretch of show time [from, to] in seconds, both ends included.
//
// Bounds are written as decimal literals and held as the nearest double. show_time is a float, so a test
// widens it to double and compares there. For a bound that a float holds exactly (a whole number, 142.25,
// 100.5) this gives the same answer as a float comparison, because widening a float to double is exact;
// for any other decimal (9.4, 25.3, 26.19) it compares against the decimal itself rather than against
// the nearest float, which may lie on the other side of it. One rule therefore serves every window.
struct TimeWindow {
    double from;  // seconds, inclusive
    double to;    // seconds, inclusive

    constexpr bool contains(float show_time) const {
        const double t = show_time;
        return t >= from && t <= to;
    }
};
