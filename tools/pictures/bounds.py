"""How far a picture rebuilt with other library versions may stray from the committed one.

Another Cairo rasterises an anti-aliased edge a little differently: a few pixels along an outline move by up
to some 40 levels, one by one, scattered. What the bounds must still catch is a fault of the drawing: a wrong
colour, a missing element or a shifted layer changes a whole area, or a long line of edge pixels. So a pixel's
difference is its largest change in any channel (alpha too), and a picture stays within bounds when
  - no 8 x 8 window of it differs by more than `window_mean` levels on average: a patch of 6 x 6 pixels or more
    in a colour 8 levels off fails, while a lone edge pixel 40 levels off adds well under 1;
  - at most `share_beyond` of its pixels differ by more than `level` levels: a star field or a noise texture
    drawn anew changes lone pixels all over, which no window notices.
"""
import numpy as np

WINDOW = 8            # side of the window averaged, pixels
window_mean = 4.0     # largest mean difference in any window, levels
level = 8             # a pixel differs by more than this many levels to count as beyond
share_beyond = 1e-4   # largest share of the pixels beyond `level`


def difference(before, after):
    """Each pixel's largest change in any channel, as a 2-D array of levels."""
    return np.abs(before.astype(np.int16) - after.astype(np.int16)).reshape(before.shape[:2] + (-1,)).max(axis=2)


def largest_window_mean(diff):
    """The largest mean of `diff` over any WINDOW x WINDOW window (the whole picture, if it is smaller)."""
    h, w = min(WINDOW, diff.shape[0]), min(WINDOW, diff.shape[1])
    table = np.zeros((diff.shape[0] + 1, diff.shape[1] + 1), np.int64)
    table[1:, 1:] = diff.cumsum(axis=0).cumsum(axis=1)
    sums = table[h:, w:] - table[:-h, w:] - table[h:, :-w] + table[:-h, :-w]
    return float(sums.max()) / (h * w)


def compare(before, after):
    """Figures of a rebuilt picture against the committed one (PIL images), and what puts it out of bounds
    (an empty list when it is within them)."""
    if before.size != after.size or before.mode != after.mode:
        return {}, ["is %d x %d %s, the committed one %d x %d %s"
                    % (after.size + (after.mode,) + before.size + (before.mode,))]
    diff = difference(np.asarray(before), np.asarray(after))
    figures = {
        "differing": int(np.count_nonzero(diff)),
        "beyond": int(np.count_nonzero(diff > level)),
        "largest": int(diff.max()),
        "window": largest_window_mean(diff),
    }
    reasons = []
    if figures["window"] > window_mean:
        reasons.append("an %d x %d window differs by %.2f levels on average (at most %.1f)"
                       % (WINDOW, WINDOW, figures["window"], window_mean))
    if figures["beyond"] > share_beyond * diff.size:
        reasons.append("%d pixels differ by more than %d levels (at most %d)"
                       % (figures["beyond"], level, int(share_beyond * diff.size)))
    return figures, reasons


def summary(figures):
    return ("%d of its pixels differ, %d by more than %d levels, the most by %d; worst %d x %d window %.2f levels"
            % (figures["differing"], figures["beyond"], level, figures["largest"], WINDOW, WINDOW,
               figures["window"]))
