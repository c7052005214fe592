#!/usr/bin/env bash
# Renders the same frames of the show with two builds of the capture tool and checks, frame by frame, that
# they differ only where no viewer can see it (tools/compare/compare_frames.py gives the rule). For a change
# made for speed: build the tree before and after it, then
#
#   scripts/compare-renderings.sh BEFORE/ignite-capture AFTER/ignite-capture [EVERY]
#   scripts/compare-renderings.sh BEFORE/ignite-capture AFTER/ignite-capture FROM TO STEP
#
# renders every EVERY-th second of the show (default 1: 172 frames, one in every block of the script) with
# both, or a stretch of it: the frames at FROM, FROM + STEP, ... up to TO seconds, both included (decimals
# allowed, and STEP may be a fraction: 1/60 takes every frame of a 60 fps run), and prints the comparison's report.
# Status 1 if any frame breaks the rule. Needs a display (or run it under scripts/virtual-display.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# < 2 || $# == 4 || $# > 5)); then
    sed -n '2,12p' "$0" >&2
    exit 2
fi
before=$(realpath "$1")
after=$(realpath "$2")
# One line a frame: its show time as the capture tool takes it, then its file's name, which sorts as the times do.
if (($# == 5)); then
    frames=$(awk -v from="$3" -v to="$4" -v step="$5" 'BEGIN {
        step = split(step, part, "/") == 2 ? part[1] / part[2] : step + 0
        if (step <= 0) exit 1
        for (i = 0; from + i * step <= to + 1e-9; ++i) printf "%.9f %010.6f.png\n", from + i * step, from + i * step
    }') || { echo "compare-renderings.sh: STEP must be more than 0" >&2; exit 2; }
else
    frames=$(for second in $(seq 0 "${3:-1}" 171); do printf '%d %03d.png\n' "$second" "$second"; done)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/before" "$work/after"
cd "$root"
while read -r at name; do
    "$before" frame --at "$at" --out "$work/before/$name" >/dev/null </dev/null
    "$after" frame --at "$at" --out "$work/after/$name" >/dev/null </dev/null
done <<<"$frames"
/usr/bin/python3 "$root/tools/compare/compare_frames.py" "$work/before" "$work/after"
