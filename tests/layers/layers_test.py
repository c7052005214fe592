#!/usr/bin/python3
"""Reads every #include of the source tree against the order of the show's layers.

    layers_test.py [SOURCE_DIR]

A file in a layer of src/ may include its own layer and the layers below it, never one above it nor a layer
beside it; the tools, benchmarks and tests may include any layer but the shell, which is the ignite program's
alone. The order is src/CMakeLists.txt's.
"""
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else \
    os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Each layer and its rank, bottom up; layers of one rank stand side by side and may not include each other.
LAYERS = {
    "common": 0, "command_line": 0,
    "engine3d": 1, "sprites": 1, "text": 1, "effects": 1,
    "show": 2,
    "offscreen": 3, "live": 3,
    "shell": 4,
}
OUTSIDE = ("tools", "bench", "tests")  # folders of programs and checks over the layers

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def wrong_includes(root):
    """Every include of the tree under `root` that breaks the order, as (file, included, why)."""
    found = []
    for top in ("src",) + OUTSIDE:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".def")):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8") as source:
                    included = INCLUDE.findall(source.read())
                for header in included:
                    why = wrong_include(relative, header)
                    if why:
                        found.append((relative, header, why))
    return found


def wrong_include(relative, header):
    """Why `relative` (a path under the root) may not include `header`, or None when it may."""
    layer = header.split("/", 1)[0] if "/" in header else None
    if layer not in LAYERS:
        return None  # a header of the file's own folder, a tool's or a generated one
    parts = relative.split(os.sep)
    if parts[0] != "src":
        return "only the ignite program includes the shell" if layer == "shell" else None
    own = parts[1]
    if own not in LAYERS:
        return f"src/{own} is in no layer: add it to the order"
    if layer == own:
        return None
    if LAYERS[layer] > LAYERS[own]:
        return f"{own} is below {layer}"
    if LAYERS[layer] == LAYERS[own]:
        return f"{own} and {layer} stand side by side"
    return None


class Layers(unittest.TestCase):
    def test_the_tree_includes_no_layer_above_or_beside(self):
        found = wrong_includes(ROOT)
        self.assertEqual(found, [], "\n".join(f"{path}: #include \"{header}\": {why}" for path, header, why in found))

    def test_every_folder_of_src_is_in_the_order(self):
        folders = {name for name in os.listdir(os.path.join(ROOT, "src"))
                   if os.path.isdir(os.path.join(ROOT, "src", name))}
        self.assertEqual(folders, set(LAYERS))
        with open(os.path.join(ROOT, "src", "CMakeLists.txt"), encoding="utf-8") as cmake:
            said = cmake.read()
        for layer in LAYERS:
            self.assertIn(layer, said, f"src/CMakeLists.txt does not name the layer {layer}")

    def test_the_rule_for_each_kind_of_include(self):
        cases = [
            # file, include, allowed
            ("src/show/startup.cpp", "engine3d/model_store.h", True),
            ("src/show/startup.cpp", "show/startup.h", True),
            ("src/live/live_sound.cpp", "show/startup.h", True),
            ("src/shell/main.cpp", "live/frame_loop.h", True),
            ("src/engine3d/projection.cpp", "common/screen.h", True),
            ("src/engine3d/projection.cpp", "ordered_work.h", True),
            ("src/engine3d/object_scenes.cpp", "show/show.h", False),
            ("src/engine3d/object_scenes.cpp", "sprites/picture_drawing.h", False),
            ("src/show/startup.cpp", "live/show_sound.h", False),
            ("src/offscreen/offscreen.cpp", "live/show_window.h", False),
            ("src/common/screen.h", "show/show.h", False),
            ("src/command_line/command_line.cpp", "common/screen.h", False),
            ("src/newlayer/thing.cpp", "common/screen.h", False),
            ("tools/capture/main.cpp", "live/x_errors.h", True),
            ("tools/rehearse/player.cpp", "shell/window_icon.h", False),
            ("tests/live/frame_loop_test.cpp", "shell/show_command_line.h", False),
            ("bench/show_frames_bench.cpp", "show/startup.h", True),
        ]
        for path, header, allowed in cases:
            with self.subTest(path=path, header=header):
                self.assertEqual(wrong_include(path.replace("/", os.sep), header) is None, allowed)

    def test_a_wrong_include_in_a_tree_is_found_with_its_file(self):
        with tempfile.TemporaryDirectory() as root:
            for path, text in (("src/engine3d/scene.cpp", '#include "engine3d/scene.h"\n#include "show/show.h"\n'),
                               ("src/show/show.cpp", '#include "engine3d/scene.h"\n'),
                               ("tests/show/show_test.cpp", '#  include "shell/window_icon.h"\n')):
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            found = wrong_includes(root)
        self.assertEqual([(path, header) for path, header, _ in found],
                         [("src/engine3d/scene.cpp", "show/show.h"), ("tests/show/show_test.cpp", "shell/window_icon.h")])


if __name__ == "__main__":
    unittest.main(verbosity=2)
