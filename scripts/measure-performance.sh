#!/usr/bin/env bash
# Measures the show's frame times, start-up and memory on this machine and writes docs/performance.md
# (through scripts/performance_page.py, from the measurements this script leaves in a temporary folder).
#
#   scripts/measure-performance.sh [EVERY]
#
# Builds with the benchmarks on (into build/), then runs them under a virtual 1920x1080 display with OpenAL's
# null driver, three times each in turn, since the page judges every budget on the median of three runs: every
# EVERY-th frame of the show (default 1, every frame), and five start-ups. The first start-up run also plays the
# show once to its end for its peak memory (once only: a whole run takes the show's 172 s). Then it captures the
# whole show to video with the capture tool's own settings. Takes about a quarter of an hour. Run it when the
# machine is otherwise quiet; the load averages go into the file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
every=${1:-1}
out="$root/docs/performance.md"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/scripts/build.sh" build -DIGNITE_BENCH=ON >/dev/null

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
cd "$root"
export ALSOFT_DRIVERS=null
display=(scripts/virtual-display.sh)
runs=3
for run in $(seq "$runs"); do
    "${display[@]}" build/bench/show_frames_bench --every "$every" --out "$work/frames-$run.json" >/dev/null 2>&1
    whole_run=()
    if ((run == 1)); then
        whole_run=(--whole-run)
    fi
    "${display[@]}" build/bench/show_run_bench build/ignite --starts 5 "${whole_run[@]}" >"$work/run-$run.md" \
        2>/dev/null
done
"${display[@]}" build/tools/capture/ignite-capture video --out "$work/show.mp4" >/dev/null 2>"$work/capture.log"
# Two seconds of the busiest stretch at 2160p and at 1080p, under GNU time for the peak memory.
sizes=(3840x2160 1920x1080)
if [[ -x /usr/bin/time ]]; then
    for size in "${sizes[@]}"; do
        "${display[@]}" /usr/bin/time -v build/tools/capture/ignite-capture video --from 45 --to 47 --size "$size" \
            --out "$work/$size.mp4" >/dev/null 2>"$work/capture-$size.log"
    done
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The page itself is written from the measurements by scripts/performance_page.py.
timed_sizes=()
[[ -x /usr/bin/time ]] && timed_sizes=("${sizes[@]}")
/usr/bin/python3 "$root/scripts/performance_page.py" "$work" --out "$out" --runs "$runs" \
    --cpu "$(lscpu | sed -n 's/^Model name: *//p' | head -1)" --cores "$(nproc)" \
    --load-before "$load_before" --load-after "$load_after" --sizes "${timed_sizes[@]}"
echo "wrote $out"
