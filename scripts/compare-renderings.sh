#!/usr/bin/env bash
# Renders the same frames of the show with two builds of the capture tool and checks, frame by frame, that
# they differ only where no viewer can see it (tools/compare/compare_frames.py gives the rule). For a change
# made for speed: build the tree before and after it, then
#
#   scripts/compare-renderings.sh BEFORE/ignite-capture AFTER/ignite-capture [EVERY]
#
# renders every EVERY-th second of the show (default 1: 172 frames, one in every block of the script) with
# both, and prints the comparison's report. Status 1 if any frame breaks the rule. Needs a display (or run it
# under scripts/virtual-display.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# < 2)); then
    sed -n '2,10p' "$0" >&2
    exit 2
fi
before=$(realpath "$1")
after=$(realpath "$2")
every=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/before" "$work/after"
cd "$root"
for second in $(seq 0 "$every" 171); do
    name=$(printf '%03d.png' "$second")
    "$before" frame --at "$second" --out "$work/before/$name" >/dev/null
    "$after" frame --at "$second" --out "$work/after/$name" >/dev/null
done
/usr/bin/python3 "$root/tools/compare/compare_frames.py" "$work/before" "$work/after"
