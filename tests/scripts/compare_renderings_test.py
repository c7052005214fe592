#!/usr/bin/python3
"""Runs scripts/compare-renderings.sh with two stand-in capture tools that log the times they are asked for and
write small frames, one of them different at a chosen time, and checks which frames it takes and how it ends."""
import os
import subprocess
import tempfile
import unittest

import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "compare-renderings.sh")

# A stand-in for ignite-capture: `frame --at T --out FILE` logs T and copies the plain frame to FILE, or the odd one
# when T is the time it is told to differ at.
CAPTURE = """#!/bin/bash
while (($#)); do
    case $1 in --at) at=$2; shift ;; --out) out=$2; shift ;; esac
    shift
done
echo "$at" >>"{log}"
if [[ "$at" == "{odd_at}" ]]; then cp "{odd}" "$out"; else cp "{plain}" "$out"; fi
"""


class CompareRenderings(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        work = self.folder.name
        plain = np.zeros((20, 30, 3), dtype=np.uint8)
        plain[5:15, 5:25] = (200, 120, 40)
        odd = plain.copy()
        odd[0:10, :] = (0, 0, 255)
        self.frames = {"plain": os.path.join(work, "plain.png"), "odd": os.path.join(work, "odd.png")}
        Image.fromarray(plain).save(self.frames["plain"])
        Image.fromarray(odd).save(self.frames["odd"])
        self.tools = {}
        for side in ("before", "after"):
            self.tools[side] = os.path.join(work, side + "-capture")
            self.write_tool(side, odd_at="none")

    def tearDown(self):
        self.folder.cleanup()

    def write_tool(self, side, odd_at):
        log = os.path.join(self.folder.name, side + ".log")
        with open(self.tools[side], "w") as tool:
            tool.write(CAPTURE.format(log=log, odd_at=odd_at, odd=self.frames["odd"], plain=self.frames["plain"]))
        os.chmod(self.tools[side], 0o755)

    def run_script(self, *arguments):
        return subprocess.run([SCRIPT, self.tools["before"], self.tools["after"], *arguments], capture_output=True,
                              text=True, timeout=120)

    def asked(self, side):
        with open(os.path.join(self.folder.name, side + ".log")) as log:
            return log.read().split()

    def test_whole_seconds_by_default(self):
        done = self.run_script("60")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        for side in ("before", "after"):
            self.assertEqual(self.asked(side), ["0", "60", "120"])
        self.assertIn("000.png: 0 pixels differ", done.stdout)
        self.assertIn("120.png: 0 pixels differ", done.stdout)
        self.assertIn("3 of 3 frames pass", done.stdout)

    def test_a_stretch_frame_by_frame(self):
        done = self.run_script("109.5", "110", "1/60")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        asked = self.asked("after")
        self.assertEqual(len(asked), 31)
        self.assertEqual(asked[:2], ["109.500000000", "109.516666667"])
        self.assertEqual(asked[-1], "110.000000000")
        self.assertEqual(self.asked("before"), asked)
        self.assertIn("109.516667.png: 0 pixels differ", done.stdout)
        self.assertIn("31 of 31 frames pass", done.stdout)

    def test_a_stretch_in_decimal_steps_with_a_frame_that_breaks_the_rule(self):
        self.write_tool("after", odd_at="110.100000000")
        done = self.run_script("110", "110.2", "0.05")
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertEqual(self.asked("after"),
                         ["110.000000000", "110.050000000", "110.100000000", "110.150000000", "110.200000000"])
        self.assertIn("110.100000.png: FAILS", done.stdout)
        self.assertIn("4 of 5 frames pass", done.stdout)

    def test_usage_errors(self):
        for arguments in (("1", "2"), ("1", "2", "0"), ("1", "2", "3", "4")):
            with self.subTest(arguments):
                done = self.run_script(*arguments)
                self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.folder.name, "after.log")))


if __name__ == "__main__":
    unittest.main()
