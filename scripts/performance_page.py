#!/usr/bin/python3
"""Writes docs/performance.md from the measurements scripts/measure-performance.sh leaves in one folder.

    performance_page.py FOLDER --cpu NAME --cores N --load-before "1 5 15" --load-after "1 5 15"
                        [--sizes WxH ...] [--out FILE]

FOLDER holds:
  frames.json          show_frames_bench's figures (--out)
  run.md               show_run_bench's tables of start-up, memory and the model store
  capture.log, show.mp4         the whole-show capture's error stream and its video
  capture-WxH.log, WxH.mp4      for each of --sizes: a stretch captured at that size under GNU time -v
                                (no --sizes: GNU time was not there, and the page says so)

Uses only Python's standard library.
"""
import argparse
import datetime
import json
import os
import re
import sys


def fail(message):
    print(f"performance_page.py: {message}", file=sys.stderr)
    sys.exit(1)


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        fail(f"cannot read {path}: {e.strerror}")


def search(pattern, text, what):
    """The last match of `pattern` in `text`: its group, or the whole match where it has none."""
    found = re.findall(pattern, text, re.MULTILINE)
    if not found:
        fail(f"no {what} found")
    return found[-1]


def verdict(shown, limit):
    """Whether a figure, as shown on the page, is within a budget it must stay under."""
    return "met" if float(shown) < limit else "**not met**"


def at_least(shown, floor):
    return "met" if float(shown) >= floor else "**not met**"


def table(head, rows):
    """A Markdown table; an empty cell stands as "| |"."""
    def row(cells):
        return "|" + "".join(f" {cell} |" if cell else " |" for cell in cells)
    return [row(head), "|" + "---|" * len(head)] + [row(cells) for cells in rows]


def frames_section(frames):
    """The frames' tables: the whole show, per block and per second."""
    every = frames["every"]
    whole = [
        ("wall, renderer included (ms)", frames["wall_ms"], "{:.2f}", True),
        ("show's own CPU (ms)", frames["own_cpu_ms"], "{:.3f}", True),
        ("main thread CPU: show, SFML, Mesa front end (ms)", frames["main_thread_cpu_ms"], "{:.2f}", False),
        ("raster threads CPU (ms)", frames["raster_cpu_ms"], "{:.2f}", False),
    ]
    lines = [
        f"Frames measured: {frames['frames']}, every {every}{'st (so every)' if every == 1 else 'th'} frame of a "
        f"{frames['fps']} fps run from {frames['first_at']:.2f} s to {frames['last_at']:.2f} s.",
        "",
    ]
    lines += table(["whole show, per frame", "p50", "p99", "worst", "worst at"],
                   [[name] + [form.format(figures[k]) for k in ("p50", "p99", "worst")]
                    + [f"{figures['worst_at']:.2f} s" if timed else ""]
                    for name, figures, form, timed in whole])
    lines += [
        "",
        f"Frames over {frames['budget_ms']:.1f} ms: {frames['frames_over_budget']} of {frames['frames']}.",
        "",
        "Per block, over the frames in which the block drew something (the angle step never draws: all frames). "
        "Wall time includes glFinish after the block.",
        "",
    ]
    lines += table(["block", "frames", "wall p50", "wall p99", "wall worst", "own CPU p50", "own CPU worst", "at",
                    "draws worst"],
                   [[b["block"], str(b["frames"]), f"{b['wall_ms']['p50']:.2f}", f"{b['wall_ms']['p99']:.2f}",
                     f"{b['wall_ms']['worst']:.2f}", f"{b['own_cpu_ms']['p50']:.3f}",
                     f"{b['own_cpu_ms']['worst']:.3f}", f"{b['own_cpu_ms']['worst_at']:.2f} s", str(b["draws_worst"])]
                    for b in frames["blocks"]])
    lines += [
        "",
        "Per second of the show (ms; wall includes the renderer, own CPU is the show's work alone).",
        "",
    ]
    lines += table(["second", "frames", "wall p50", "wall p99", "wall worst", "own CPU worst",
                    "heaviest block (p50)"],
                   [[str(s["second"]), str(s["frames"]), f"{s['wall_ms']['p50']:.2f}", f"{s['wall_ms']['p99']:.2f}",
                     f"{s['wall_ms']['worst']:.2f}", f"{s['own_cpu_worst_ms']:.3f}",
                     f"{s['heaviest_block']['block']} ({s['heaviest_block']['wall_p50_ms']:.2f})"]
                    for s in frames["seconds"]])
    return lines + [""]


def capture_figures(folder):
    """The whole-show capture's closing line, its speed and its file's kilobytes per second of show."""
    log = read(os.path.join(folder, "capture.log"))
    line = search(r"^.*ignite-capture: wrote.*$", log, "closing line in capture.log")
    speed = search(r" ([0-9.]*)x real time", line, "speed in the capture's closing line")
    seconds = search(r"\(([0-9.]*) s of show\)", line, "length in the capture's closing line")
    size = os.path.getsize(os.path.join(folder, "show.mp4"))
    return line, speed, size, f"{size / 1024 / float(seconds):.0f}"


def sized_capture_rows(folder, sizes):
    rows = []
    for size in sizes:
        log = read(os.path.join(folder, f"capture-{size}.log"))
        line = search(r"^ignite-capture: wrote [^:]*: (.*)$", log, f"closing line in capture-{size}.log")
        wall = search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (.*)$", log, f"wall time of {size}")
        rss = int(search(r"Maximum resident set size \(kbytes\): (\d+)", log, f"peak memory of {size}"))
        kb = os.path.getsize(os.path.join(folder, f"{size}.mp4")) // 1024
        rows.append([size, line, wall, f"{rss // 1024} MB", f"{kb} KB"])
    return rows


def page(folder, args):
    frames = json.loads(read(os.path.join(folder, "frames.json")))
    run = read(os.path.join(folder, "run.md"))
    startup = search(r"^\| \*\*total\*\* \| ([^ |]*) \|", run, "start-up total in run.md")
    peak = search(r"peak resident memory ([0-9.]*) MB", run, "peak resident memory in run.md")
    capture_line, capture_speed, capture_bytes, capture_kb = capture_figures(folder)

    frame_p50 = f"{frames['wall_ms']['p50']:.2f}"
    frame_worst = f"{frames['wall_ms']['worst']:.2f}"
    own_worst = f"{frames['own_cpu_ms']['worst']:.3f}"
    over = f"{frames['frames_over_budget']} of {frames['frames']}"
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")

    lines = [
        "# Performance",
        "",
        f"Generated by `scripts/measure-performance.sh` on {now}; do not edit by hand.",
        "",
        f"- Machine: {args.cpu}, {args.cores} cores.",
        f"- Renderer: {frames['renderer']}, Mesa's software renderer, under Xvfb at 1920 x 1080 x 24; sound through "
        "OpenAL's null driver.",
        f"- Load average (1, 5, 15 min): {args.load_before} before the runs, {args.load_after} after.",
        "",
        "## Budgets",
        "",
    ]
    lines += table(["budget", "measured", ""], [
        ["every frame within 16.7 ms", f"worst {frame_worst} ms; {over} frames over", verdict(frame_worst, 16.7)],
        ["p50 frame within 12 ms", f"{frame_p50} ms", verdict(frame_p50, 12)],
        ["the show's own CPU work per frame, worst frame, under 0.5 ms", f"{own_worst} ms", verdict(own_worst, 0.5)],
        ["start-up to the first frame under 400 ms", f"{startup} ms (median of 5)", verdict(startup, 400)],
        ["peak resident memory under 250 MB", f"{peak} MB", verdict(peak, 250)],
        ["whole-show capture to video at 1x real time or better",
         f"{capture_speed}x real time, {capture_kb} KB per second of show", at_least(capture_speed, 1)],
    ])
    lines += """
## How it is measured

- Frames (`bench/show_frames_bench.cpp`): the show is loaded as start-up loads it and every frame of a
  steady 60 fps run is rendered offscreen into a 1920 x 1080 render texture, block by block, with glFinish after
  the clear, after each block and after the display, so each block's wall time includes the renderer's work.
  The main thread's CPU time (the show, SFML and Mesa's front end) and the rest of the process's CPU time
  (llvmpipe's raster threads) are read per frame. The offscreen run leaves out what the live show adds when
  it presents a frame to the X server.
- The show's own CPU work is measured apart, on the pure code paths: every block runs against a render target
  that refuses to become active, so each draw does all the work up to the renderer (the show's arithmetic, the
  shapes' and texts' geometry, new glyphs) and returns before its first GL call. Thread CPU time per block;
  three passes on freshly loaded shows, each frame keeping its least time.
- Start-up (`bench/show_run_bench.cpp`): the real program is started with IGNITE_STARTUP_TRACE naming a
  file, where it marks the end of each step on the monotonic clock; the first step counts from just before
  the process is spawned. Without the variable the show writes and opens nothing of this.
- Memory: the real program plays once from start to end; its peak resident set is the kernel's figure for it
  after it exits. The model store's share in use is counted in entries against capacity and in pages
  resident against pages allocated (mincore).
- Capture: `ignite-capture video` renders the whole show at 60 fps and encodes it with its own settings
  (H.264, x264's veryfast preset, CRF 20, with the sound); its closing line gives the speed and where a frame's
  time went, and the file's size is divided by the seconds of show.

## Frames
""".split("\n")
    lines += frames_section(frames)
    lines += ["## Start-up, memory and the model store", ""]
    lines += run.rstrip("\n").split("\n") + [""]
    lines += [
        "## Capture",
        "",
        capture_line,
        "",
        f"File: {capture_bytes} bytes, {capture_kb} KB per second of show.",
        "",
        "What was changed for speed, what each change gained, and why some budgets are still missed: see",
        "[performance-changes.md](performance-changes.md).",
        "",
        "## Capture at 3840 x 2160",
        "",
    ]
    if args.sizes:
        lines += [
            "`/usr/bin/time -v ignite-capture video --from 45 --to 47 --size WxH` (the spinning balls, 121 frames; the",
            "peak resident set is that of the largest process, the capture tool or its encoder):",
            "",
        ]
        lines += table(["size", "capture's closing line", "wall time", "peak resident memory", "file"],
                       sized_capture_rows(folder, args.sizes))
    else:
        lines.append('Not measured: GNU time (Debian\'s "time" package) is not installed.')
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes docs/performance.md from a folder of measurements.")
    parser.add_argument("folder", help="the folder measure-performance.sh wrote its measurements to")
    parser.add_argument("--cpu", required=True, help="the processor's model name")
    parser.add_argument("--cores", required=True, help="how many cores the machine has")
    parser.add_argument("--load-before", required=True, help="the load averages before the runs")
    parser.add_argument("--load-after", required=True, help="the load averages after the runs")
    parser.add_argument("--sizes", nargs="*", default=[], help="the sizes of the stretch captured under GNU time")
    parser.add_argument("--out", default="docs/performance.md", help="the page to write")
    args = parser.parse_args()
    text = page(args.folder, args)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
