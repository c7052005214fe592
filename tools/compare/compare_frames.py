#!/usr/bin/python3
"""Checks that two renderings of the same frames differ only where no viewer can see it.

    compare_frames.py BEFORE AFTER     two PNG files, or two folders of PNG files with the same names

A frame passes when all of these hold:
  - at most 0.1 % of its pixels differ at all;
  - a pixel that differs by more than 2 levels in any channel lies on an edge that moved by at most one
    pixel: its new colour lies within the colours of the old frame's 3 x 3 neighbourhood around it, and its
    old colour within the new frame's, each give or take 2 levels;
  - every other pixel differs by at most 2 levels in each channel;
  - no shape, picture or glyph moved by half a pixel or more. A straight edge moved by a distance d flips
    about d / slope pixels in a row along it, so an outline that moved that far shows as a long connected run
    of flipped pixels; rounding that differs in the last bits flips a pixel here and there, seldom more than
    a few in a row. The frame fails when more than `longest_run` edge pixels that differ touch one another.

It prints one line a frame and a summary, and ends with status 1 if any frame fails, 2 on a usage error.
"""
import os
import sys

import numpy as np
from PIL import Image

share_differing = 0.001  # at most this share of a frame's pixels may differ
level_tolerance = 2      # levels a channel may differ by anywhere
longest_run = 8          # longest connected patch of differing edge pixels


def fatal(message, status=2):
    print("compare_frames: " + message, file=sys.stderr)
    sys.exit(status)


def load(path):
    try:
        with Image.open(path) as picture:
            return np.asarray(picture.convert("RGB"), dtype=np.int16)
    except (OSError, ValueError) as error:
        fatal("cannot read %s: %s" % (path, error))


def neighbourhood_range(frame):
    """Per channel, the least and greatest value of each pixel's 3 x 3 neighbourhood (edge pixels repeat)."""
    padded = np.pad(frame, ((1, 1), (1, 1), (0, 0)), mode="edge")
    height, width = frame.shape[:2]
    shifted = [padded[dy:dy + height, dx:dx + width] for dy in range(3) for dx in range(3)]
    return np.min(shifted, axis=0), np.max(shifted, axis=0)


def within(values, low, high):
    return np.all((values >= low - level_tolerance) & (values <= high + level_tolerance), axis=2)


def largest_patch(mask):
    """The number of pixels of the largest 8-connected patch of set pixels in `mask`."""
    remaining = {(int(y), int(x)) for y, x in zip(*np.nonzero(mask))}
    largest = 0
    while remaining:
        stack = [remaining.pop()]
        size = 0
        while stack:
            y, x = stack.pop()
            size += 1
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    neighbour = (y + dy, x + dx)
                    if neighbour in remaining:
                        remaining.remove(neighbour)
                        stack.append(neighbour)
        largest = max(largest, size)
    return largest


def compare(before, after):
    """The figures of one frame pair and the reasons it fails (an empty list when it passes)."""
    if before.shape != after.shape:
        return {}, ["sizes differ: %dx%d and %dx%d" % (before.shape[1], before.shape[0], after.shape[1],
                                                        after.shape[0])]
    difference = np.max(np.abs(before - after), axis=2)
    differing = difference > 0
    beyond = difference > level_tolerance
    before_low, before_high = neighbourhood_range(before)
    after_low, after_high = neighbourhood_range(after)
    on_moved_edge = within(after, before_low, before_high) & within(before, after_low, after_high)
    unexplained = beyond & ~on_moved_edge

    figures = {
        "differing": int(np.count_nonzero(differing)),
        "share": np.count_nonzero(differing) / differing.size,
        "largest_difference": int(difference.max()),
        "off_edge": int(np.count_nonzero(unexplained)),
    }
    reasons = []
    if figures["share"] > share_differing:
        reasons.append("%.3f %% of the pixels differ (at most %.1f %%)" % (100 * figures["share"],
                                                                        100 * share_differing))
    if figures["off_edge"]:
        y, x = (int(v[0]) for v in np.nonzero(unexplained))
        reasons.append("%d pixels differ by more than %d levels off a one-pixel edge move, the first at (%d, %d)"
                       % (figures["off_edge"], level_tolerance, x, y))
    if not reasons:
        # Only worth walking when the pixels are few, which the share rule above has made sure of.
        figures["largest_run"] = largest_patch(beyond)
        if figures["largest_run"] > longest_run:
            reasons.append("%d differing edge pixels touch one another (at most %d): an outline moved"
                           % (figures["largest_run"], longest_run))
    return figures, reasons


def pairs(before, after):
    if os.path.isdir(before) and os.path.isdir(after):
        names = sorted(n for n in os.listdir(before) if n.lower().endswith(".png"))
        if not names:
            fatal("%s holds no PNG files" % before)
        missing = [n for n in names if not os.path.isfile(os.path.join(after, n))]
        if missing:
            fatal("%s has no %s" % (after, missing[0]))
        return [(n, os.path.join(before, n), os.path.join(after, n)) for n in names]
    if os.path.isfile(before) and os.path.isfile(after):
        return [(os.path.basename(after), before, after)]
    fatal("give two PNG files or two folders of them")


def main(arguments):
    if len(arguments) != 2 or arguments[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if arguments and arguments[0] in ("-h", "--help") else 2
    failed = 0
    worst = 0.0
    frames = pairs(*arguments)
    for name, before, after in frames:
        figures, reasons = compare(load(before), load(after))
        worst = max(worst, figures.get("share", 1.0))
        if reasons:
            failed += 1
            print("%s: FAILS: %s" % (name, "; ".join(reasons)))
        else:
            print("%s: %d pixels differ (%.4f %%), largest difference %d levels, longest run %d" % (
                name, figures["differing"], 100 * figures["share"], figures["largest_difference"],
                figures["largest_run"]))
    print("%d of %d frames pass; at most %.4f %% of a frame's pixels differ" % (len(frames) - failed, len(frames),
                                                                           100 * worst))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
