#!/usr/bin/python3
"""Writes docs/performance.md from the measurements scripts/measure-performance.sh leaves in one folder.

    performance_page.py FOLDER --cpu NAME --cores N --load-before "1 5 15" --load-after "1 5 15"
                        [--runs N] [--sizes WxH ...] [--out FILE]

FOLDER holds, for each of the --runs runs (default 3) numbered from 1:
  frames-N.json        show_frames_bench's figures (--out)
  run-N.md             show_run_bench's tables of start-up and the model store, and in a run made with
                       --whole-run its line of the whole run's peak memory (at least one run has one)
and once:
  capture.log, show.mp4         the whole-show capture's error stream and its video
  capture-WxH.log, WxH.mp4      for each of --sizes: a stretch captured at that size under GNU time -v
                                (no --sizes: GNU time was not there, and the page says so)

Each budget is judged on the median of the runs' figures; the detailed tables come from the median run.

Uses only Python's standard library.
"""
import argparse
import datetime
import json
import os
import re
import sys

HOST_STALLS = 3  # frames over the budget a run on a shared machine may show, each a stall of the host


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


def at_most(shown, limit):
    return "met" if float(shown) <= limit else "**not met**"


def at_least(shown, floor):
    return "met" if float(shown) >= floor else "**not met**"


# The budgets, one row each: its key, its wording with the limit in it, the limit (None: the frame budget the
# benchmark itself reports) and how a figure is judged against it. The page's words and its verdicts both come
# from here.
BUDGETS = [
    ("frames_over", "no frame over {limit} ms (up to {stalls} in a run may be host stalls)", None, "frames over"),
    ("p99", "p99 frame at most {limit} ms", 12, "at most"),
    ("p50", "p50 frame within {limit} ms", 12, "under"),
    ("own_cpu", "the show's own CPU work per frame, worst frame, under {limit} ms", 0.5, "under"),
    ("startup", "start-up to the first frame at most {limit} ms (a run: the median of its starts)", 400, "at most"),
    ("memory", "peak resident memory under {limit} MB", 250, "under"),
    ("capture", "whole-show capture to video at {limit}x real time or better", 1, "at least"),
]


def budget(key, frame_budget_ms):
    """A budget's wording and its judge of a figure as shown, from BUDGETS; `frame_budget_ms` is the frames
    benchmark's own budget of a frame."""
    for name, wording, limit, comparison in BUDGETS:
        if name == key:
            limit = frame_budget_ms if limit is None else limit
            judges = {"under": verdict, "at most": at_most, "at least": at_least,
                      "frames over": lambda shown, _: frames_over_verdict(shown)}
            return (wording.format(limit=f"{limit:g}", stalls=HOST_STALLS),
                    lambda shown: judges[comparison](shown, limit))
    raise KeyError(key)


def frames_over_verdict(shown):
    """No frame over the budget; up to HOST_STALLS in a run pass only where each is a stall of the host."""
    over = int(shown)
    if over == 0:
        return "met"
    if over <= HOST_STALLS:
        return "met if each is a host stall (see below)"
    return "**not met**"


def median_run(figures):
    """Which run holds the median of the runs' figures: the middle one, the lower of the middle two for an even
    count; equal figures keep the runs' order."""
    return sorted(range(len(figures)), key=figures.__getitem__)[(len(figures) - 1) // 2]


def table(head, rows):
    """A Markdown table; an empty cell stands as "| |"."""
    def row(cells):
        return "|" + "".join(f" {cell} |" if cell else " |" for cell in cells)
    return [row(head), "|" + "---|" * len(head)] + [row(cells) for cells in rows]


def runs_named(numbers):
    """"run 1", "runs 1 and 3", "runs 1, 2 and 3"."""
    names = [str(n) for n in numbers]
    if len(names) == 1:
        return f"run {names[0]}"
    return f"runs {', '.join(names[:-1])} and {names[-1]}"


def budget_row(name, figures, form, unit, judge, cells=None):
    """A budget's row: each run's figure (None where a run did not measure it) or its cell where `cells` gives
    one, their median and the verdict on the median as shown."""
    measured = [figure for figure in figures if figure is not None]
    shown = form.format(measured[median_run(measured)])
    once = " (one run)" if len(measured) == 1 and len(figures) > 1 else ""
    if cells is None:
        cells = ["" if figure is None else f"{form.format(figure)}{unit}" for figure in figures]
    return [name] + cells + [f"{shown}{unit}{once}", judge(shown)]


def over_line(frames):
    """The frames benchmark's own line on the frames over the budget."""
    return f"Frames over {frames['budget_ms']:.1f} ms: {frames['frames_over_budget']} of {frames['frames']}."


def frames_section(frames):
    """The frames' tables: the whole show, per block and per second."""
    every = frames["every"]
    whole = [
        ("wall, renderer included (ms)", frames["wall_ms"], "{:.2f}"),
        ("show's own CPU (ms)", frames["own_cpu_ms"], "{:.3f}"),
        ("main thread CPU: show, SFML, Mesa front end (ms)", frames["main_thread_cpu_ms"], "{:.2f}"),
        ("raster threads CPU (ms)", frames["raster_cpu_ms"], "{:.2f}"),
    ]
    lines = [
        f"Frames measured: {frames['frames']}, every {every}{'st (so every)' if every == 1 else 'th'} frame of a "
        f"{frames['fps']} fps run from {frames['first_at']:.2f} s to {frames['last_at']:.2f} s.",
        "",
    ]
    lines += table(["whole show, per frame", "p50", "p99", "worst", "worst at"],
                   [[name] + [form.format(figures[k]) for k in ("p50", "p99", "worst")]
                    + [f"{figures['worst_at']:.2f} s" if "worst_at" in figures else ""]
                    for name, figures, form in whole])
    lines += [
        "",
        over_line(frames),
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


def over_budget_section(runs):
    """Every run's frames over the budget, each with where its time went, beside the run's usual CPU per frame."""
    lines = [
        f"## Frames over {runs[0]['budget_ms']:.1f} ms",
        "",
        "Every frame of each run whose wall time went over the budget, with its threads' CPU time and its slowest "
        "block (ms). A frame whose main thread and raster threads worked no longer than in the run's usual frames "
        "while its wall time ran long was held up by the host; one whose threads worked long with it was slow "
        "itself.",
        "",
    ]
    for number, frames in enumerate(runs, 1):
        lines += [f"### Run {number}", "", over_line(frames), ""]
        if not frames["over_budget"]:
            continue
        main, raster = frames["main_thread_cpu_ms"], frames["raster_cpu_ms"]
        lines += [
            f"The run's CPU per frame, p50 and p99: main thread {main['p50']:.2f} and {main['p99']:.2f}, raster "
            f"threads {raster['p50']:.2f} and {raster['p99']:.2f}.",
            "",
        ]
        lines += table(["at", "wall", "main thread CPU", "raster threads CPU", "slowest block (wall)"],
                       [[f"{f['at']:.2f} s", f"{f['wall_ms']:.2f}", f"{f['main_thread_cpu_ms']:.2f}",
                         f"{f['raster_cpu_ms']:.2f}", f"{f['slowest_block']} ({f['slowest_block_wall_ms']:.2f})"]
                        for f in frames["over_budget"]])
        lines.append("")
    return lines


def run_parts(text, name):
    """A start-up benchmark's output in three parts: its start-up tables, the paragraphs of its whole run (none
    where it made none) and its model store's tables."""
    store_at = text.find("The model store after")
    if store_at < 0:
        fail(f"no model store found in {name}")
    paragraphs = text[:store_at].strip("\n").split("\n\n")
    whole = [p for p in paragraphs if p.startswith(("Whole run:", "The whole run did not end"))]
    startup = [p for p in paragraphs if p not in whole]
    return "\n\n".join(startup), whole, text[store_at:].rstrip("\n")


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
    numbers = range(1, args.runs + 1)
    runs = [json.loads(read(os.path.join(folder, f"frames-{n}.json"))) for n in numbers]
    starts = []  # per run: its start-up tables, its whole run's paragraphs, its model store's tables
    startup = []  # per run: the median of its starts' totals, ms
    peaks = []  # per run: the whole run's peak resident memory, MB (None: it made no whole run)
    for n in numbers:
        name = f"run-{n}.md"
        starts.append(run_parts(read(os.path.join(folder, name)), name))
        tables, whole, _ = starts[-1]
        startup.append(float(search(r"^\| \*\*total\*\* \| ([^ |]*) \|", tables, f"start-up total in {name}")))
        peaks.append(float(search(r"peak resident memory ([0-9.]*) MB", "\n".join(whole), f"peak memory in {name}"))
                     if whole else None)
    if all(peak is None for peak in peaks):
        fail("no peak resident memory found: no run-N.md holds a whole run")
    capture_line, capture_speed, capture_bytes, capture_kb = capture_figures(folder)
    frames_at = median_run([frames["wall_ms"]["p99"] for frames in runs])
    startup_at = median_run(startup)
    whole_runs = [n for n, peak in zip(numbers, peaks) if peak is not None]
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")

    lines = [
        "# Performance",
        "",
        f"Generated by `scripts/measure-performance.sh` on {now}; do not edit by hand.",
        "",
        f"- Machine: {args.cpu}, {args.cores} cores.",
        f"- Renderer: {runs[frames_at]['renderer']}, Mesa's software renderer, under Xvfb at 1920 x 1080 x 24; "
        "sound through OpenAL's null driver.",
        f"- Load average (1, 5, 15 min): {args.load_before} before the runs, {args.load_after} after.",
        "",
        "## Budgets",
        "",
        f"Each budget is judged on the median of {args.runs} runs of its measurement, as the page shows it.",
        "",
    ]
    frame_budget = runs[0]["budget_ms"]

    def row(key, figures, form, unit, cells=None):
        wording, judge = budget(key, frame_budget)
        return budget_row(wording, figures, form, unit, judge, cells)

    capture_wording, capture_judge = budget("capture", frame_budget)
    lines += table(["budget"] + [f"run {n}" for n in numbers] + ["median", ""], [
        row("frames_over", [frames["frames_over_budget"] for frames in runs], "{}", "",
            [f"{frames['frames_over_budget']} of {frames['frames']}, worst {frames['wall_ms']['worst']:.2f} ms"
             for frames in runs]),
        row("p99", [frames["wall_ms"]["p99"] for frames in runs], "{:.2f}", " ms"),
        row("p50", [frames["wall_ms"]["p50"] for frames in runs], "{:.2f}", " ms"),
        row("own_cpu", [frames["own_cpu_ms"]["worst"] for frames in runs], "{:.3f}", " ms"),
        row("startup", startup, "{:.1f}", " ms"),
        row("memory", peaks, "{:.1f}", " MB"),
        [capture_wording] + [""] * args.runs
        + [f"{capture_speed}x real time, {capture_kb} KB per second of show (measured once)",
           capture_judge(capture_speed)],
    ])
    lines += f"""
## How it is measured

- Runs: the frames benchmark and the start-up benchmark each run {args.runs} times, in turn, each in a fresh
  process; a budget is judged on the median of the runs' figures, so that a single run slowed by the host
  neither passes nor fails it. The detailed tables below come from the median run, named above each. The
  start-up benchmark plays the whole run for memory in {runs_named(whole_runs)}; the capture is made once.
- Frames (`bench/show_frames_bench.cpp`): the show is loaded as start-up loads it and every frame of a
  steady 60 fps run is rendered offscreen into a 1920 x 1080 render texture, block by block, with glFinish after
  the clear, after each block and after the display, so each block's wall time includes the renderer's work.
  The main thread's CPU time (the show, SFML and Mesa's front end) and the rest of the process's CPU time
  (llvmpipe's raster threads) are read per frame, and every frame over {frame_budget:g} ms is listed with them. The offscreen
  run leaves out what the live show adds when it presents a frame to the X server.
- The show's own CPU work is measured apart, on the pure code paths: every block runs against a render target
  that refuses to become active, so each draw does all the work up to the renderer (the show's arithmetic, the
  shapes' and texts' geometry, new glyphs) and returns before its first GL call. Thread CPU time per block;
  three passes on freshly loaded shows, each frame keeping its least time.
- Start-up (`bench/show_run_bench.cpp`): the real program is started five times a run with
  IGNITE_STARTUP_TRACE naming a file, where it marks the end of each step on the monotonic clock; the first step
  counts from just before the process is spawned. A run's figure is the median of its five starts. Without the
  variable the show writes and opens nothing of this.
- Memory: the real program plays once from start to end; its peak resident set is the kernel's figure for it
  after it exits. The model store's share in use is counted in entries against capacity and in pages
  resident against pages allocated (mincore).
- Capture: `ignite-capture video` renders the whole show at 60 fps and encodes it with its own settings
  (H.264, x264's veryfast preset, CRF 20, with the sound); its closing line gives the speed and where a frame's
  time went, and the file's size is divided by the seconds of show.

## Frames

From run {frames_at + 1} of {args.runs}, the median run by its p99 frame.
""".split("\n")
    lines += frames_section(runs[frames_at])
    lines += over_budget_section(runs)
    startup_tables, _, store_tables = starts[startup_at]
    lines += [
        "## Start-up, memory and the model store",
        "",
        f"Start-up from run {startup_at + 1} of {args.runs}, the median run by its median start-up.",
        "",
        startup_tables,
        "",
        f"Memory, from the whole run{'s' if len(whole_runs) > 1 else ''} played in {runs_named(whole_runs)}:",
        "",
    ]
    for _, whole, _ in starts:
        for paragraph in whole:
            lines += [paragraph, ""]
    lines += [store_tables, ""]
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
    parser.add_argument("--runs", type=int, default=3, help="how many runs of each benchmark the folder holds")
    parser.add_argument("--sizes", nargs="*", default=[], help="the sizes of the stretch captured under GNU time")
    parser.add_argument("--out", default="docs/performance.md", help="the page to write")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    text = page(args.folder, args)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
