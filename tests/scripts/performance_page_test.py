#!/usr/bin/python3
"""Writes the performance page from a small folder of measurements made for each case and reads it back."""
import copy
import json
import os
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
    "main_thread_cpu_ms": {"p50": 0.62, "p99": 2.96, "worst": 24.84},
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
}

RUN = """Start-up, from spawning the process to its first presented frame, 5 starts (ms).

| step | median | least | most |
|---|---|---|---|
| main | 31.5 | 24.2 | 32.4 |
| **total** | 399.9 | 391.6 | 855.6 |

Whole run: 172.6 s, exit status 0, peak resident memory 250.0 MB.

"""

CAPTURE = ("ignite-capture: wrote /tmp/x/show.mp4: 10321 frames (172.02 s of show) in 192.99 s, 0.89x real time; "
           "per frame: render 11.90 ms, readback 0.54 ms, waiting for the encoder 6.24 ms\n")

SIZED = """ignite-capture: wrote /tmp/x/{size}.mp4: 121 frames (2.02 s of show) in 9.55 s, 0.21x real time
\tElapsed (wall clock) time (h:mm:ss or m:ss): 0:13.84
\tMaximum resident set size (kbytes): 290000
"""


class Page(unittest.TestCase):
    def write(self, frames=FRAMES, sizes=("3840x2160", "1920x1080"), leave_out=()):
        """Lays out a folder of measurements, runs the script on it and returns its status, page and errors."""
        folder = self.enterContext(tempfile.TemporaryDirectory())
        files = {"frames.json": json.dumps(frames), "run.md": RUN, "capture.log": "encoder noise\n" + CAPTURE,
                 "show.mp4": "x" * 177 * 1024}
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
                              "--sizes", *sizes], capture_output=True, text=True)
        page = ""
        if os.path.exists(out):
            with open(out) as f:
                page = f.read()
        return run.returncode, page, run.stderr

    def test_budgets_are_judged_on_the_figures_as_shown(self):
        status, page, errors = self.write()
        self.assertEqual(status, 0, errors)
        for row in [
            "| every frame within 16.7 ms | worst 29.02 ms; 1 of 62 frames over | **not met** |",
            "| p50 frame within 12 ms | 4.10 ms | met |",
            "| the show's own CPU work per frame, worst frame, under 0.5 ms | 0.346 ms | met |",
            "| start-up to the first frame under 400 ms | 399.9 ms (median of 5) | met |",
            "| peak resident memory under 250 MB | 250.0 MB | **not met** |",
            "| whole-show capture to video at 1x real time or better | 0.89x real time, 1 KB per second of show "
            "| **not met** |",
        ]:
            self.assertIn(row + "\n", page)

    def test_a_worst_frame_that_rounds_to_the_budget_is_over_it(self):
        frames = copy.deepcopy(FRAMES)
        frames["wall_ms"]["worst"] = 16.696
        _, page, _ = self.write(frames)
        self.assertIn("| worst 16.70 ms; 1 of 62 frames over | **not met** |", page)
        frames["wall_ms"]["worst"] = 16.694
        _, page, _ = self.write(frames)
        self.assertIn("| worst 16.69 ms; 1 of 62 frames over | met |", page)

    def test_the_frames_tables_hold_every_figure(self):
        _, page, _ = self.write()
        expected = """## Frames

Frames measured: 62, every 1st (so every) frame of a 60 fps run from 0.00 s to 1.02 s.

| whole show, per frame | p50 | p99 | worst | worst at |
|---|---|---|---|---|
| wall, renderer included (ms) | 4.10 | 14.98 | 29.02 | 1.42 s |
| show's own CPU (ms) | 0.026 | 0.102 | 0.346 | 0.50 s |
| main thread CPU: show, SFML, Mesa front end (ms) | 0.62 | 2.96 | 24.84 | |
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

## Start-up, memory and the model store
"""
        self.assertIn(expected, page)
        frames = dict(FRAMES, every=4)
        _, page, _ = self.write(frames)
        self.assertIn("every 4th frame of a 60 fps run", page)

    def test_the_other_sections_come_from_the_runs_and_captures(self):
        _, page, _ = self.write()
        self.assertIn("- Renderer: llvmpipe (LLVM 15.0.6, 256 bits), Mesa's software renderer", page)
        self.assertIn("- Load average (1, 5, 15 min): 1.79 2.30 1.98 before the runs, 4.75 3.46 2.51 after.", page)
        self.assertIn("## Start-up, memory and the model store\n\n" + RUN + "## Capture\n\n" + CAPTURE, page)
        self.assertIn(f"\nFile: {177 * 1024} bytes, 1 KB per second of show.\n", page)
        self.assertIn("| 3840x2160 | 121 frames (2.02 s of show) in 9.55 s, 0.21x real time | 0:13.84 | 283 MB "
                      "| 1812 KB |\n| 1920x1080 |", page)

    def test_without_gnu_time_the_sized_captures_are_not_measured(self):
        status, page, _ = self.write(sizes=())
        self.assertEqual(status, 0)
        self.assertTrue(page.endswith("## Capture at 3840 x 2160\n\nNot measured: GNU time (Debian's \"time\" "
                                      "package) is not installed.\n"))

    def test_a_missing_measurement_fails_and_writes_no_page(self):
        for missing in ["frames.json", "run.md", "capture.log", "capture-1920x1080.log"]:
            status, page, errors = self.write(leave_out=[missing])
            self.assertEqual(status, 1, missing)
            self.assertEqual(page, "", missing)
            self.assertIn(missing, errors)


@unittest.skipUnless(os.environ.get("IGNITE_FRAMES_BENCH"), "IGNITE_FRAMES_BENCH names no frame benchmark")
class FromTheBenchmark(unittest.TestCase):
    def test_the_page_takes_the_figures_the_benchmark_writes(self):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        frames = os.path.join(folder, "frames.json")
        run = subprocess.run([os.environ["IGNITE_FRAMES_BENCH"], "--from", "30", "--to", "30.05", "--out", frames],
                             cwd=ROOT, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertRegex(run.stdout, r"(?m)^Frames over 16\.7 ms: \d of 4\.$")
        for name, text in {"run.md": RUN, "capture.log": CAPTURE, "show.mp4": "x"}.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        out = os.path.join(folder, "performance.md")
        page = subprocess.run(["/usr/bin/python3", SCRIPT, folder, "--out", out, "--cpu", "-", "--cores", "2",
                               "--load-before", "0", "--load-after", "0"], capture_output=True, text=True)
        self.assertEqual(page.returncode, 0, page.stderr)
        with open(out) as f:
            text = f.read()
        self.assertIn("Frames measured: 4, every 1st (so every) frame of a 60 fps run from 30.00 s to 30.05 s.", text)
        self.assertEqual(text.count("\n| 30 | 4 | "), 1)
        blocks = text.split("| block | frames |")[1].split("\n\n")[0].split("\n")[2:]
        self.assertEqual([row.split(" | ")[0] for row in blocks],
                         ["| A sprites", "| B objects", "| angle step", "| D bars", "| E dial", "| F words",
                          "| G credits", "| clear + display"])


if __name__ == "__main__":
    unittest.main()
