#!/usr/bin/python3
"""Writes the performance page from a small folder of measurements made for each case and reads it back."""
import copy
import json
import os
import re
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "performance_page.py")

FRAMES = {
    "fps": 60, "every": 1, "first_at": 0.0, "last_at": 1.0166666507720947, "frames": 62, "budget_ms": 16.7,
    "frames_over_budget": 1,
    "wall_ms": {"p50": 4.104999, "p99": 14.98, "worst": 29.0249, "worst_at": 1.4166666269302368},
    "own_cpu_ms": {"p50": 0.0264, "p99": 0.1016, "worst": 0.3456, "worst_at": 0.5},
    "main_thread_cpu_ms": {"p50": 0.62, "p99": 2.96, "worst": 24.84, "worst_at": 1.4166666269302368},
    "raster_cpu_ms": {"p50": 6.51, "p99": 24.81, "worst": 34.92},
    "renderer": "llvmpipe (LLVM 15.0.6, 256 bits)",
    "blocks": [
        {"block": "A sprites", "frames": 62, "wall_ms": {"p50": 0.51, "p99": 8.52, "worst": 17.15},
         "own_cpu_ms": {"p50": 0.01, "worst": 0.051, "worst_at": 0.35}, "draws_worst": 6},
        {"block": "clear + display", "frames": 62, "wall_ms": {"p50": 0.49, "p99": 1.25, "worst": 4.53},
         "own_cpu_ms": {"p50": 0.0, "worst": 0.0, "worst_at": 0.0}, "draws_worst": 0},
    ],
    "seconds": [
        {"second": 0, "frames": 60, "wall_ms": {"p50": 0.6, "p99": 1.81, "worst": 3.06}, "own_cpu_worst_ms": 0.016,
         "heaviest_block": {"block": "clear + display", "wall_p50_ms": 0.59}},
        {"second": 1, "frames": 2, "wall_ms": {"p50": 1.24, "p99": 3.59, "worst": 29.02}, "own_cpu_worst_ms": 0.035,
         "heaviest_block": {"block": "A sprites", "wall_p50_ms": 0.87}},
    ],
    # A frame slow of itself: its main thread compiled the renderer's code for a new way of drawing.
    "over_budget": [
        {"at": 1.4166666269302368, "wall_ms": 29.0249, "main_thread_cpu_ms": 24.84, "raster_cpu_ms": 3.1,
         "slowest_block": "A sprites", "slowest_block_wall_ms": 17.15},
    ],
}

# Frames the host held up: their threads worked as in any frame while the wall time ran over.
STALLS = [
    {"at": 0.5, "wall_ms": 18.0, "main_thread_cpu_ms": 0.61, "raster_cpu_ms": 6.4, "slowest_block": "clear + display",
     "slowest_block_wall_ms": 11.524},
    {"at": 0.75, "wall_ms": 17.123, "main_thread_cpu_ms": 0.58, "raster_cpu_ms": 6.62, "slowest_block": "A sprites",
     "slowest_block_wall_ms": 12.0},
    {"at": 0.9166666865348816, "wall_ms": 16.706, "main_thread_cpu_ms": 0.66, "raster_cpu_ms": 5.93,
     "slowest_block": "A sprites", "slowest_block_wall_ms": 9.91},
]


def frames_run(p50=4.104999, p99=14.98, own=0.3456, worst=16.2, over=()):
    """A run's figures, FRAMES's but for its p50 and p99 frame, the show's own worst CPU and its frames over."""
    frames = copy.deepcopy(FRAMES)
    frames["wall_ms"].update(p50=p50, p99=p99, worst=worst)
    frames["own_cpu_ms"]["worst"] = own
    frames["over_budget"] = list(over)
    frames["frames_over_budget"] = len(over)
    return frames


# Three runs, the median of each figure in a different one; FRAMES, the median run by its p99 frame, last.
RUNS = [frames_run(p50=3.95, p99=12.31, own=0.341), frames_run(p50=4.2, p99=15.6, own=0.352, worst=18.0, over=STALLS),
        FRAMES]

STARTUP = """Start-up, from spawning the process to its first presented frame, 5 starts (ms).

| step | median | least | most |
|---|---|---|---|
| main | 31.5 | 24.2 | 32.4 |
| **total** | {total} | 391.6 | 855.6 |

Steps: main = starting the process and linking its libraries, up to the entry routine.

"""

STORE = """The model store after reading the ten models: entries in use against capacity.

| store | KB |
|---|---|
| allocated | 3766 |

"""


def whole_run(peak):
    return f"Whole run: 172.6 s, exit status 0, peak resident memory {peak} MB."


def run_md(total, *whole):
    """show_run_bench's output: start-up with its median total, the whole run's paragraphs where it made one, the
    model store."""
    return STARTUP.format(total=total) + "".join(paragraph + "\n\n" for paragraph in whole) + STORE


# The whole run in the first start-up run only, as measure-performance.sh makes it; the second is the median run.
STARTS = [run_md("455.0", whole_run("250.0")), run_md("399.9"), run_md("380.2")]

CAPTURE = ("ignite-capture: wrote /tmp/x/show.mp4: 10321 frames (172.02 s of show) in 192.99 s, 0.89x real time; "
           "per frame: render 11.90 ms, readback 0.54 ms, waiting for the encoder 6.24 ms\n")

SIZED = """ignite-capture: wrote /tmp/x/{size}.mp4: 121 frames (2.02 s of show) in 9.55 s, 0.21x real time
\tElapsed (wall clock) time (h:mm:ss or m:ss): 0:13.84
\tMaximum resident set size (kbytes): 290000
"""


class Page(unittest.TestCase):
    def write(self, runs=RUNS, starts=STARTS, sizes=("3840x2160", "1920x1080"), leave_out=()):
        """Lays out a folder of measurements, runs the script on it and returns its status, page and errors."""
        folder = self.enterContext(tempfile.TemporaryDirectory())
        files = {"capture.log": "encoder noise\n" + CAPTURE, "show.mp4": "x" * 177 * 1024}
        for number, frames in enumerate(runs, 1):
            files[f"frames-{number}.json"] = json.dumps(frames)
        for number, text in enumerate(starts, 1):
            files[f"run-{number}.md"] = text
        for size in sizes:
            files[f"capture-{size}.log"] = SIZED.format(size=size)
            files[f"{size}.mp4"] = "x" * 1812 * 1024
        for name, text in files.items():
            if name not in leave_out:
                with open(os.path.join(folder, name), "w") as f:
                    f.write(text)
        out = os.path.join(folder, "performance.md")
        run = subprocess.run(["/usr/bin/python3", SCRIPT, folder, "--out", out, "--cpu", "AMD EPYC", "--cores", "2",
                              "--load-before", "1.79 2.30 1.98", "--load-after", "4.75 3.46 2.51",
                              "--runs", str(len(runs)), "--sizes", *sizes], capture_output=True, text=True)
        page = ""
        if os.path.exists(out):
            with open(out) as f:
                page = f.read()
        return run.returncode, page, run.stderr

    def test_budgets_are_judged_on_the_median_of_the_runs(self):
        status, page, errors = self.write()
        self.assertEqual(status, 0, errors)
        self.assertIn("""
| budget | run 1 | run 2 | run 3 | median | |
|---|---|---|---|---|---|
| no frame over 16.7 ms (up to 3 in a run may be host stalls) | 0 of 62, worst 16.20 ms | 3 of 62, worst 18.00 ms \
| 1 of 62, worst 29.02 ms | 1 | met if each is a host stall (see below) |
| p99 frame at most 12 ms | 12.31 ms | 15.60 ms | 14.98 ms | 14.98 ms | **not met** |
| p50 frame within 12 ms | 3.95 ms | 4.20 ms | 4.10 ms | 4.10 ms | met |
| the show's own CPU work per frame, worst frame, under 0.5 ms | 0.341 ms | 0.352 ms | 0.346 ms | 0.346 ms | met |
| start-up to the first frame at most 400 ms (a run: the median of its starts) | 455.0 ms | 399.9 ms | 380.2 ms \
| 399.9 ms | met |
| peak resident memory under 250 MB | 250.0 MB | | | 250.0 MB (one run) | **not met** |
| whole-show capture to video at 1x real time or better | | | | 0.89x real time, 1 KB per second of show \
(measured once) | **not met** |
""", page)

    def test_each_verdict_is_on_the_median_as_shown(self):
        def over(*counts):
            return [frames_run(over=STALLS[:1] * count) for count in counts]

        def p99(*figures):
            return [frames_run(p99=figure) for figure in figures]

        def totals(*figures):
            return [run_md(figures[0], whole_run("200.0"))] + [run_md(figure) for figure in figures[1:]]

        def peaks(*figures):
            return [run_md("300.0", whole_run(figure)) for figure in figures]

        for runs, starts, row, expected in [
            (over(0, 0, 5), STARTS, "| no frame over", "| 0 | met |"),
            (over(3, 2, 9), STARTS, "| no frame over", "| 3 | met if each is a host stall (see below) |"),
            (over(4, 0, 5), STARTS, "| no frame over", "| 4 | **not met** |"),
            (p99(11.0, 12.004, 13.0), STARTS, "| p99 frame", "| 12.00 ms | met |"),
            (p99(11.0, 12.006, 13.0), STARTS, "| p99 frame", "| 12.01 ms | **not met** |"),
            ([frames_run(p50=11.996)] * 3, STARTS, "| p50 frame", "| 12.00 ms | **not met** |"),
            ([frames_run(own=0.4996)] * 3, STARTS, "| the show's own", "| 0.500 ms | **not met** |"),
            (RUNS, totals("400.0", "300.0", "500.0"), "| start-up", "| 400.0 ms | met |"),
            (RUNS, totals("400.1", "300.0", "500.0"), "| start-up", "| 400.1 ms | **not met** |"),
            (RUNS, peaks("260.0", "249.9", "240.0"), "| peak resident", "| 249.9 MB | met |"),
            (RUNS, [run_md("300.0"), run_md("300.0"), run_md("300.0", whole_run("249.9"))], "| peak resident",
             "| | | 249.9 MB | 249.9 MB (one run) | met |"),
            # Two runs: the lower of the middle two.
            (p99(13.0, 11.0), STARTS[:2], "| p99 frame", "| 13.00 ms | 11.00 ms | 11.00 ms | met |"),
        ]:
            with self.subTest(row=row, expected=expected):
                status, page, errors = self.write(runs, starts)
                self.assertEqual(status, 0, errors)
                line = [line for line in page.split("\n") if line.startswith(row)][0]
                self.assertTrue(line.endswith(expected), line)

    def test_the_tables_come_from_the_median_run(self):
        for p99s, median in [((12.31, 15.6, 14.98), 3), ((14.98, 12.31, 15.6), 1), ((15.6, 14.98, 12.31), 2),
                             ((12.0, 12.0, 12.0), 2), ((13.0, 11.0), 2)]:
            with self.subTest(p99s=p99s):
                _, page, _ = self.write([frames_run(p99=p99) for p99 in p99s], STARTS[:len(p99s)])
                self.assertIn(f"## Frames\n\nFrom run {median} of {len(p99s)}, the median run by its p99 frame.\n\n"
                              f"Frames measured:", page)
        _, page, _ = self.write(starts=[run_md("455.0", whole_run("250.0")), run_md("380.2"), run_md("399.9")])
        self.assertIn("Start-up from run 3 of 3, the median run by its median start-up.", page)

    def test_the_frames_tables_hold_every_figure(self):
        _, page, _ = self.write()
        expected = """## Frames

From run 3 of 3, the median run by its p99 frame.

Frames measured: 62, every 1st (so every) frame of a 60 fps run from 0.00 s to 1.02 s.

| whole show, per frame | p50 | p99 | worst | worst at |
|---|---|---|---|---|
| wall, renderer included (ms) | 4.10 | 14.98 | 29.02 | 1.42 s |
| show's own CPU (ms) | 0.026 | 0.102 | 0.346 | 0.50 s |
| main thread CPU: show, SFML, Mesa front end (ms) | 0.62 | 2.96 | 24.84 | 1.42 s |
| raster threads CPU (ms) | 6.51 | 24.81 | 34.92 | |

Frames over 16.7 ms: 1 of 62.

Per block, over the frames in which the block drew something (the angle step never draws: all frames). Wall time \
includes glFinish after the block.

| block | frames | wall p50 | wall p99 | wall worst | own CPU p50 | own CPU worst | at | draws worst |
|---|---|---|---|---|---|---|---|---|
| A sprites | 62 | 0.51 | 8.52 | 17.15 | 0.010 | 0.051 | 0.35 s | 6 |
| clear + display | 62 | 0.49 | 1.25 | 4.53 | 0.000 | 0.000 | 0.00 s | 0 |

Per second of the show (ms; wall includes the renderer, own CPU is the show's work alone).

| second | frames | wall p50 | wall p99 | wall worst | own CPU worst | heaviest block (p50) |
|---|---|---|---|---|---|---|
| 0 | 60 | 0.60 | 1.81 | 3.06 | 0.016 | clear + display (0.59) |
| 1 | 2 | 1.24 | 3.59 | 29.02 | 0.035 | A sprites (0.87) |

## Frames over 16.7 ms
"""
        self.assertIn(expected, page)
        _, page, _ = self.write([dict(FRAMES, every=4)] * 3)
        self.assertIn("every 4th frame of a 60 fps run", page)

    def test_every_frame_over_the_budget_of_every_run_is_listed(self):
        _, page, _ = self.write()
        section = page.split("## Frames over 16.7 ms\n\n")[1].split("\n\n", 1)[1].split("## Start-up")[0]
        self.assertEqual(section, """### Run 1

Frames over 16.7 ms: 0 of 62.

### Run 2

Frames over 16.7 ms: 3 of 62.

The run's CPU per frame, p50 and p99: main thread 0.62 and 2.96, raster threads 6.51 and 24.81.

| at | wall | main thread CPU | raster threads CPU | slowest block (wall) |
|---|---|---|---|---|
| 0.50 s | 18.00 | 0.61 | 6.40 | clear + display (11.52) |
| 0.75 s | 17.12 | 0.58 | 6.62 | A sprites (12.00) |
| 0.92 s | 16.71 | 0.66 | 5.93 | A sprites (9.91) |

### Run 3

Frames over 16.7 ms: 1 of 62.

The run's CPU per frame, p50 and p99: main thread 0.62 and 2.96, raster threads 6.51 and 24.81.

| at | wall | main thread CPU | raster threads CPU | slowest block (wall) |
|---|---|---|---|---|
| 1.42 s | 29.02 | 24.84 | 3.10 | A sprites (17.15) |

""")

    def test_the_other_sections_come_from_the_runs_and_captures(self):
        _, page, _ = self.write()
        self.assertIn("- Renderer: llvmpipe (LLVM 15.0.6, 256 bits), Mesa's software renderer", page)
        self.assertIn("- Load average (1, 5, 15 min): 1.79 2.30 1.98 before the runs, 4.75 3.46 2.51 after.", page)
        self.assertIn("each run 3 times, in turn,", page)
        self.assertIn("The\n  start-up benchmark plays the whole run for memory in run 1; the capture is made once.", page)
        self.assertIn("## Start-up, memory and the model store\n\nStart-up from run 2 of 3, the median run by its "
                      "median start-up.\n\n" + STARTUP.format(total="399.9") + "Memory, from the whole run played "
                      "in run 1:\n\n" + whole_run("250.0") + "\n\n" + STORE + "## Capture\n\n" + CAPTURE, page)
        self.assertIn(f"\nFile: {177 * 1024} bytes, 1 KB per second of show.\n", page)
        self.assertIn("| 3840x2160 | 121 frames (2.02 s of show) in 9.55 s, 0.21x real time | 0:13.84 | 283 MB "
                      "| 1812 KB |\n| 1920x1080 |", page)
        stopped = "The whole run did not end within 240 s; it was stopped."
        _, page, _ = self.write(starts=[run_md("455.0", whole_run("250.0")),
                                        run_md("399.9", stopped, whole_run("261.5")),
                                        run_md("380.2", whole_run("240.0"))])
        self.assertIn("Start-up from run 2 of 3, the median run by its median start-up.\n\n"
                      + STARTUP.format(total="399.9") + "Memory, from the whole runs played in runs 1, 2 and 3:\n\n"
                      + whole_run("250.0") + "\n\n" + stopped + "\n\n" + whole_run("261.5") + "\n\n"
                      + whole_run("240.0") + "\n\n" + STORE, page)
        self.assertIn("| peak resident memory under 250 MB | 250.0 MB | 261.5 MB | 240.0 MB | 250.0 MB | **not met** |",
                      page)

    def test_without_gnu_time_the_sized_captures_are_not_measured(self):
        status, page, _ = self.write(sizes=())
        self.assertEqual(status, 0)
        self.assertTrue(page.endswith("## Capture at 3840 x 2160\n\nNot measured: GNU time (Debian\'s \"time\" "
                                      "package) is not installed.\n"))

    def test_a_missing_measurement_fails_and_writes_no_page(self):
        for starts, leave_out, said in [
            (STARTS, ["frames-2.json"], "frames-2.json"),
            (STARTS, ["run-3.md"], "run-3.md"),
            (STARTS, ["capture.log"], "capture.log"),
            (STARTS, ["capture-1920x1080.log"], "capture-1920x1080.log"),
            ([run_md("455.0"), run_md("399.9"), run_md("380.2")], [], "no peak resident memory found"),
            (STARTS[:2] + [STARTUP.format(total="380.2")], [], "no model store found in run-3.md"),
            (STARTS[:1] + [STORE] * 2, [], "no start-up total in run-2.md"),
        ]:
            with self.subTest(said):
                status, page, errors = self.write(starts=starts, leave_out=leave_out)
                self.assertEqual(status, 1)
                self.assertEqual(page, "")
                self.assertIn(said, errors)


@unittest.skipUnless(os.environ.get("IGNITE_FRAMES_BENCH"), "IGNITE_FRAMES_BENCH names no frame benchmark")
class FromTheBenchmark(unittest.TestCase):
    def test_the_page_takes_the_figures_the_benchmark_writes(self):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        frames = os.path.join(folder, "frames-1.json")
        run = subprocess.run([os.environ["IGNITE_FRAMES_BENCH"], "--from", "30", "--to", "30.05", "--out", frames],
                             cwd=ROOT, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        over = re.search(r"(?m)^Frames over 16\.7 ms: (\d) of 4\.$", run.stdout)
        self.assertIsNotNone(over, run.stdout)
        files = {"run-1.md": run_md("399.9", whole_run("250.0")), "capture.log": CAPTURE, "show.mp4": "x"}
        for name, text in files.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        out = os.path.join(folder, "performance.md")
        page = subprocess.run(["/usr/bin/python3", SCRIPT, folder, "--out", out, "--cpu", "-", "--cores", "2",
                               "--load-before", "0", "--load-after", "0", "--runs", "1"], capture_output=True,
                              text=True)
        self.assertEqual(page.returncode, 0, page.stderr)
        with open(out) as f:
            text = f.read()
        self.assertIn("Frames measured: 4, every 1st (so every) frame of a 60 fps run from 30.00 s to 30.05 s.", text)
        # The frames over the budget: the count the benchmark said, and a row for each.
        listed = text.split("### Run 1\n\n")[1].split("## Start-up")[0]
        self.assertTrue(listed.startswith(over.group(0) + "\n"), listed)
        self.assertEqual(len(re.findall(r"(?m)^\| 30\.\d\d s \| ", listed)), int(over.group(1)))
        self.assertEqual(text.count("\n| 30 | 4 | "), 1)
        blocks = text.split("| block | frames |")[1].split("\n\n")[0].split("\n")[2:]
        self.assertEqual([row.split(" | ")[0] for row in blocks],
                         ["| A sprites", "| B objects", "| angle step", "| D bars", "| E dial", "| F words",
                          "| G credits", "| clear + display"])


if __name__ == "__main__":
    unittest.main()
