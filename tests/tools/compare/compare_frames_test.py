#!/usr/bin/python3
"""Checks the frame comparison tool's rule on small frames made for each case, and its command line."""
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "compare", "compare_frames.py")
sys.path.insert(0, os.path.dirname(TOOL))
import compare_frames  # noqa: E402

size = 200  # 40000 pixels: 40 of them may differ


def scene():
    """A grey gradient with a 60 x 60 light square on it: edges and smooth areas both."""
    frame = np.zeros((size, size, 3), dtype=np.int16)
    frame[:, :, :] = np.linspace(20, 120, size, dtype=np.int16)[None, :, None]
    frame[50:110, 50:110] = (230, 200, 40)
    return frame


def changed(edit):
    frame = scene()
    edit(frame)
    return frame


class Rule(unittest.TestCase):
    cases = [
        # name, edit of the second frame, passes, words of the reason
        ("identical frames", lambda f: None, True, None),
        ("two levels on 30 smooth pixels", lambda f: f.__setitem__((slice(150, 153), slice(10, 20)),
                                                                    f[150:153, 10:20] + 2), True, None),
        ("three levels on one smooth pixel", lambda f: f.__setitem__((150, 10), f[150, 10] + 3), False,
         "off a one-pixel edge move"),
        ("an edge pixel takes its neighbour's colour", lambda f: f.__setitem__((50, 80), f[49, 80]), True, None),
        ("isolated pixels flipped along the top edge",
         lambda f: [f.__setitem__((50, x), f[49, x]) for x in range(52, 108, 4)], True, None),
        ("a colour the neighbourhood never had", lambda f: f.__setitem__((50, 80), (0, 0, 255)), False,
         "off a one-pixel edge move"),
        ("two levels on too many pixels", lambda f: f.__setitem__((slice(150, 155), slice(10, 20)),
                                                                   f[150:155, 10:20] + 1), False, "% of the pixels"),
        ("an outline moved down a pixel along 20 pixels", lambda f: f.__setitem__((slice(50, 51), slice(60, 80)),
                                                                                    f[49, 60:80]), False,
         "outline moved"),
    ]

    def test_cases(self):
        for name, edit, passes, words in self.cases:
            with self.subTest(name):
                _, reasons = compare_frames.compare(scene(), changed(edit))
                self.assertEqual(not reasons, passes, reasons)
                if words:
                    self.assertIn(words, "; ".join(reasons))

    def test_frames_of_different_sizes_fail(self):
        _, reasons = compare_frames.compare(scene(), scene()[:100])
        self.assertIn("sizes differ", reasons[0])

    def test_a_whole_square_moved_by_one_pixel_fails(self):
        after = scene()
        after[50:110, 50:111] = scene()[50:110, 49:110]
        _, reasons = compare_frames.compare(scene(), after)
        self.assertTrue(reasons)


class CommandLine(unittest.TestCase):
    def run_tool(self, *arguments):
        return subprocess.run([sys.executable, TOOL, *arguments], capture_output=True, text=True)

    def write(self, folder, name, frame):
        os.makedirs(folder, exist_ok=True)
        Image.fromarray(frame.astype(np.uint8)).save(os.path.join(folder, name))

    def test_statuses(self):
        with tempfile.TemporaryDirectory() as scratch:
            before, after = os.path.join(scratch, "before"), os.path.join(scratch, "after")
            self.write(before, "010.png", scene())
            self.write(after, "010.png", changed(lambda f: f.__setitem__((50, 80), f[49, 80])))
            result = self.run_tool(before, after)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn("1 of 1 frames pass", result.stdout)

            self.write(after, "010.png", changed(lambda f: f.__setitem__((150, 10), (255, 0, 0))))
            result = self.run_tool(before, after)
            self.assertEqual(result.returncode, 1)
            self.assertIn("010.png: FAILS", result.stdout)

            self.write(before, "020.png", scene())
            result = self.run_tool(before, after)
            self.assertEqual(result.returncode, 2)
            self.assertIn("has no 020.png", result.stderr)

    def test_usage_error(self):
        result = self.run_tool("only-one")
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
