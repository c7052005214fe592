#!/usr/bin/python3
"""Checks the committed pictures (sizes, colour types, transparency, pixel art, contrast under the show's
text) and the picture tool (reproducible rebuild, refusal to overwrite, clear errors on broken sources).

    test_pictures.py --lines LIST files     checks on the committed files only (fast); LIST is the list of
                                            the show's lines the build writes (build/show_lines.json)
    test_pictures.py rebuild   runs the tool on a scratch copy of the repository
"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
FILEZ = os.path.join(ROOT, "filez")
TOOL = os.path.join("tools", "pictures", "build.py")

RGB, RGBA = 2, 6  # PNG colour types

# Every picture the show loads, with the size its sprite origin and placement call for.
PICTURES = [
    ("morse_code.png", 1920, 1080, RGB),
    ("dance_tree.png", 1920, 1080, RGB),
    ("gizmo.png", 494, 470, RGBA),
    ("vortan_19.png", 600, 934, RGB),
    ("vortan_20.png", 600, 934, RGB),
    ("qbx_1.png", 720, 568, RGBA),
    ("qbx_2.png", 720, 568, RGBA),
    ("qbx_3.png", 720, 568, RGBA),
    ("qbx_4.png", 720, 568, RGBA),
    ("qbx_5.png", 720, 568, RGBA),
    ("qbx_6.png", 720, 568, RGBA),
    ("qbx_7.png", 720, 568, RGBA),
    ("qbx_8.png", 720, 568, RGBA),
    ("karate_01.png", 360, 320, RGBA),
    ("karate_02.png", 360, 320, RGBA),
    ("karate_03.png", 360, 320, RGBA),
    ("karate_04.png", 360, 320, RGBA),
    ("QBX_kurczak.png", 720, 568, RGBA),
    ("qbx_9.png", 720, 568, RGBA),
    ("QBX_bramblet.png", 720, 568, RGBA),
    ("QBX_beatbitch.png", 720, 568, RGBA),
    ("qbx_PWML.png", 720, 568, RGBA),
    ("vortan_cow.png", 1492, 946, RGBA),
    ("Amiga500PLUS.png", 1094, 734, RGBA),
    ("vortan.png", 1492, 946, RGBA),
    ("C64.png", 1492, 946, RGBA),
    ("Atari_Falcon.png", 1492, 946, RGBA),
    ("Amiga_ball.png", 1492, 946, RGBA),
    ("1920x2261.png", 1920, 2261, RGB),
    ("spectrum.png", 800, 554, RGBA),
]

# Pictures that fly over other things on a transparent background, with their subject at the sprite origin.
CUT_OUTS = ["gizmo.png", "vortan_cow.png", "Amiga500PLUS.png", "vortan.png", "C64.png", "Atari_Falcon.png",
            "Amiga_ball.png", "spectrum.png"]

RED = (255, 0, 0, 255)

FONT = os.path.join(FILEZ, "commodore.ttf")

# Every line the show draws, read from the list the build writes with the show's own script (--lines).
SHOW_LINES = []

# The full-screen pictures that text lies over, each from the start of its fade-in to the end of its
# fade-out, in seconds (the closing picture's bounds with the end shift of 0 the show has).
FULL_SCREEN = [("dance_tree.png", 110.0, 135.0), ("morse_code.png", 143.0, 165.0)]

# The tall background glides under the beat words from its start until its fade-out ends (seconds).
TALL_BACKGROUND = (25.75, 112.0)
BEAT_SIZE = 241  # character size of the two beat words, pixels


def read_show_lines(path):
    with open(path, encoding="utf-8") as f:
        SHOW_LINES.extend(json.load(f))


def box(x, y, text, size):
    """The screen box of a text line in the show font: its anchor, its advance wide, 1.2 x size tall."""
    width = ImageFont.truetype(FONT, size).getlength(text)
    return (x, y, min(1920, x + int(math.ceil(width))), y + int(round(1.2 * size)))


def line_box(line):
    return box(int(line["anchor"][0]), int(line["anchor"][1]), line["text"], line["size"])


def text_over_pictures():
    """Text over the full-screen pictures: (picture, text colour, box (x0, y0, x1, y1) on screen, which is
    also the box in the picture), for every line whose whole window lies in the picture's. None stands for
    the bottom rows of a half-size portrait."""
    cases = [(name, tuple(line["colour"]), line_box(line))
             for name, shown_from, shown_to in FULL_SCREEN
             for line in SHOW_LINES if shown_from <= line["from"] and line["to"] <= shown_to]
    cases += [
        ("vortan_19.png", RED, None),  # "1988" starts just above the bottom edge of the half-size picture
        ("vortan_20.png", RED, None),
    ]
    return cases


def beat_lines():
    """The beat words shown while the tall background is up."""
    return [line for line in SHOW_LINES if line["size"] == BEAT_SIZE and
            line["to"] >= TALL_BACKGROUND[0] and line["from"] <= TALL_BACKGROUND[1]]


def beat_words():
    """(colour, first x, last x) of each of the two beat words over the tall background."""
    words = {line["text"]: line for line in beat_lines()}
    return [(tuple(line["colour"]), line_box(line)[0], line_box(line)[2]) for line in words.values()]


failures = []
passes = [0]


def check(condition, what):
    if condition:
        passes[0] += 1
    else:
        failures.append(what)
        print("FAIL: " + what)


def png_header(path):
    """Width, height, bit depth, colour type and the chunk names of a PNG file, read from its bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    chunks, pos = [], 8
    while pos + 8 <= len(data):
        length, name = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append(name.decode("ascii", "replace"))
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour, chunks


def luminance(rgb):
    c = np.asarray(rgb, np.float64) / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def over_black(path):
    """The picture's pixels as they land on the black screen (alpha composited over black)."""
    image = np.asarray(Image.open(path).convert("RGBA"), np.float64)
    return image[..., :3] * (image[..., 3:4] / 255.0)


def worst_contrast(background, colour):
    """Lowest contrast ratio of the text colour, blended at its alpha over each background pixel."""
    a = colour[3] / 255.0
    text = np.asarray(colour[:3], np.float64) * a + background * (1.0 - a)
    lt, lb = luminance(text), luminance(background)
    ratio = (np.maximum(lt, lb) + 0.05) / (np.minimum(lt, lb) + 0.05)
    return float(ratio.min())


def required_contrast(colour):
    """4.5:1, or for a colour too faint to reach it even over black, all it can reach there (less 2 %)."""
    ceiling = worst_contrast(np.zeros((1, 1, 3)), colour)
    return min(4.5, ceiling * 0.98), ceiling


def test_sizes_and_types():
    for name, width, height, colour in PICTURES:
        path = os.path.join(FILEZ, name)
        header = png_header(path) if os.path.exists(path) else None
        check(header is not None, "%s exists and is a PNG" % name)
        if header is None:
            continue
        w, h, depth, ctype, chunks = header
        check((w, h) == (width, height), "%s is %d x %d (found %d x %d)" % (name, width, height, w, h))
        check(depth == 8 and ctype == colour, "%s is 8-bit %s (found depth %d, type %d)"
              % (name, "RGBA" if colour == RGBA else "RGB", depth, ctype))
        extra = [c for c in chunks if c not in ("IHDR", "IDAT", "IEND")]
        check(not extra, "%s carries no metadata chunks (found %s)" % (name, extra))


def test_cut_outs():
    for name in CUT_OUTS:
        alpha = np.asarray(Image.open(os.path.join(FILEZ, name)))[..., 3]
        h, w = alpha.shape
        corners = [alpha[0, 0], alpha[0, w - 1], alpha[h - 1, 0], alpha[h - 1, w - 1]]
        check(max(corners) == 0, "%s has a transparent background (corner alphas %s)" % (name, corners))
        check(alpha[h // 2, w // 2] == 255, "%s is opaque at its centre, where the sprite origin sits" % name)
        share = float((alpha > 0).mean())
        check(0.15 < share < 0.9, "%s: its subject covers %.0f %% of the canvas" % (name, share * 100))


def test_karate_frames():
    palette = set()
    with open(os.path.join(ROOT, "assets", "pictures", "palette.txt"), encoding="ascii") as f:
        for line in f:
            parts = line.split("#", 1)[0].split()
            if len(parts) == 4:
                palette.add(tuple(int(v) for v in parts[1:]))
    frames = []
    for n in (1, 2, 3, 4):
        name = "karate_0%d.png" % n
        image = np.asarray(Image.open(os.path.join(FILEZ, name)))
        frames.append(image)
        blocks = image.reshape(80, 4, 90, 4, 4)
        check(bool((blocks == blocks[:, :1, :, :1, :]).all()), "%s is made of whole 4 x 4 art pixels" % name)
        opaque = image[..., 3] == 255
        check(int((~opaque).sum()) == 4 * 16, "%s is opaque but for its four corner art pixels" % name)
        colours = {tuple(int(v) for v in c) for c in image[opaque][:, :3]}
        check(colours <= palette, "%s uses only palette colours (others: %s)" % (name, sorted(colours - palette)[:3]))
    for n in (2, 3, 4):
        check(bool((frames[n - 1] != frames[n - 2]).any()), "karate frame %d differs from frame %d" % (n, n - 1))


def test_text_contrast():
    for name, colour, area in text_over_pictures():
        background = over_black(os.path.join(FILEZ, name))
        if area is None:
            area = (0, background.shape[0] - 8, background.shape[1], background.shape[0])
        x0, y0, x1, y1 = area
        need, ceiling = required_contrast(colour)
        got = worst_contrast(background[y0:y1, x0:x1], colour)
        check(got >= need, "%s: text %s in %s has contrast %.2f:1, needs %.2f:1 (%.2f:1 over black)"
              % (name, colour, area, got, need, ceiling))


def background_rows(time):
    """The picture row at the top of the screen at `time`: the tall background's glide from (960, 1800) to
    (960, -2900) over 210 s from 25.75 s, origin at its centre row 1130.5, positions truncated."""
    k = np.float32(np.float32(time) - np.float32(25.75)) / np.float32(210.0)
    dy = np.float32(1800 - (-2900))
    y = int(np.float32(np.float32(-2900) + dy) - np.float32(k * dy))
    return 1130.5 - y


def test_background_under_beat_words():
    background = over_black(os.path.join(FILEZ, "1920x2261.png"))
    rows = set()
    for line in beat_lines():
        _, y0, _, y1 = line_box(line)
        t0, t1 = line["from"], line["to"]
        for step in range(0, 101):
            top = background_rows(t0 + (t1 - t0) * step / 100.0)
            rows.update(range(max(0, int(top) + y0), min(background.shape[0], int(top) + y1 + 1)))
    rows = sorted(rows)
    check(rows[0] == 0 and rows[-1] > 1500, "beat words pass over background rows 0..%d" % rows[-1])
    for colour, x0, x1 in beat_words():
        need, ceiling = required_contrast(colour)
        got = worst_contrast(background[rows][:, x0:x1], colour)
        check(got >= need, "background under the beat word %s: contrast %.2f:1, needs %.2f:1"
              % (colour, got, need))


def copy_repository(scratch):
    for rel in (os.path.join("tools", "pictures"), os.path.join("assets", "pictures")):
        shutil.copytree(os.path.join(ROOT, rel), os.path.join(scratch, rel),
                        ignore=shutil.ignore_patterns("__pycache__"))
    os.makedirs(os.path.join(scratch, "filez"))
    os.makedirs(os.path.join(scratch, "docs"))
    for name, *_ in PICTURES:
        shutil.copy(os.path.join(FILEZ, name), os.path.join(scratch, "filez", name))
    shutil.copy(os.path.join(ROOT, "docs", "pictures.png"), os.path.join(scratch, "docs", "pictures.png"))


def run_tool(scratch, *args):
    result = subprocess.run([sys.executable, os.path.join(scratch, TOOL)] + list(args), cwd=scratch,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=300)
    return result.returncode, result.stdout, result.stderr


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_rebuild():
    """The tool rebuilds the same bytes, refuses to overwrite a changed file, and replaces it with --force."""
    scratch = tempfile.mkdtemp(prefix="pictures-test-")
    try:
        copy_repository(scratch)
        tampered = os.path.join(scratch, "filez", "karate_01.png")
        missing = os.path.join(scratch, "filez", "gizmo.png")
        with open(tampered, "r+b") as f:
            f.seek(40)
            f.write(b"\x00\x01\x02")
        tampered_bytes = read(tampered)
        os.remove(missing)

        status, out, err = run_tool(scratch, "--check")
        reported = sorted(line for line in out.splitlines() if line.startswith("pictures: filez/"))
        check(status == 1, "--check fails when the committed files differ (status %d, %s)" % (status, err.strip()))
        check(reported == ["pictures: filez/gizmo.png: missing", "pictures: filez/karate_01.png: different bytes"],
              "--check names exactly the two spoiled files, so all the others rebuild byte for byte: %s" % reported)

        status, out, _ = run_tool(scratch)
        check(status == 1 and "karate_01.png would change" in out,
              "a plain build refuses to replace a file with different bytes (status %d)" % status)
        check(read(tampered) == tampered_bytes and not os.path.exists(missing),
              "a refused build writes nothing")

        status, out, err = run_tool(scratch, "--force")
        check(status == 0, "--force builds (status %d, %s)" % (status, err.strip()))
        check(read(tampered) == read(os.path.join(FILEZ, "karate_01.png")) and
              os.path.exists(missing) and read(missing) == read(os.path.join(FILEZ, "gizmo.png")),
              "--force restores the committed bytes")
        check(read(os.path.join(scratch, "assets", "pictures", "VERSIONS")) ==
              read(os.path.join(ROOT, "assets", "pictures", "VERSIONS")),
              "the libraries here are the ones recorded in assets/pictures/VERSIONS")
    finally:
        shutil.rmtree(scratch)


BROKEN_SOURCES = [  # (source file, replacement text or None for no file, what the one-line message must say)
    ("palette.txt", "ink 1 2\n", "palette.txt:1: expected a name and three numbers"),
    ("palette.txt", "ink 1 2 300\n", "palette.txt:1: expected a name and three numbers from 0 to 255"),
    ("palette.txt", None, "cannot read"),
    ("morse.txt", b"message \xff\n", "cannot read"),
    ("karate.txt", "1 head 400 31,22\n", "karate.txt:1: thickness or joint out of range"),
    ("karate.txt", "1 head 4 nan,22\n", "karate.txt:1: thickness or joint out of range"),
    ("karate.txt", "1 torso 5.0 30,29 30,43\n", "frame 1 does not name every part"),
    ("karate.txt", "1 tail 2.0 1,1\n", "karate.txt:1: unknown part or malformed joint"),
    ("karate.txt", "x head 4.6 31,22\n", "karate.txt:1: expected frame, part, thickness and x,y joints"),
    ("morse.txt", "message SOS\nS ...\n", "the message uses 'O', which has no Morse code"),
    ("morse.txt", "A .-\n", "morse.txt: no message line"),
    ("morse.txt", "message E\nE dot\n", "morse.txt:2: expected 'message TEXT'"),
]


def test_broken_sources():
    scratch = tempfile.mkdtemp(prefix="pictures-test-")
    try:
        copy_repository(scratch)
        sources = os.path.join(scratch, "assets", "pictures")
        for source, text, message in BROKEN_SOURCES:
            path = os.path.join(sources, source)
            original = read(path)
            if text is None:
                os.remove(path)
            else:
                with open(path, "wb") as f:
                    f.write(text if isinstance(text, bytes) else text.encode("ascii"))
            status, out, err = run_tool(scratch, "--out", os.path.join(scratch, "out"))
            lines = err.strip().splitlines()
            check(status != 0 and len(lines) == 1 and lines[0].startswith("pictures: ") and message in lines[0],
                  "broken %s stops the tool with one line naming the fault (status %d, stderr %r)"
                  % (source, status, err.strip()))
            with open(path, "wb") as f:
                f.write(original)
    finally:
        shutil.rmtree(scratch)


MORSE_CASES = [  # (message, marks as (start, length, letter), whole length), in Morse units
    ("E", [(0, 1, "E")], 1),
    ("T", [(0, 3, "T")], 3),
    ("A", [(0, 1, "A"), (2, 3, "")], 5),  # dot, gap of 1, dash
    ("ET", [(0, 1, "E"), (4, 3, "T")], 7),  # letters 3 apart
    ("E E", [(0, 1, "E"), (8, 1, "E")], 9),  # words 7 apart
    ("E  T", [(0, 1, "E"), (8, 3, "T")], 11),  # a run of blanks is one word gap
]


def test_morse_keying():
    sys.path.insert(0, os.path.join(ROOT, "tools", "pictures"))
    import scenes

    table = {"E": ".", "T": "-", "A": ".-"}
    for message, marks, length in MORSE_CASES:
        got = scenes.morse_units(message, table)
        check(got == (marks, length), "Morse of %r is %s, %d units (got %s)" % (message, marks, length, got))


def test_canvas_colours():
    """Cairo keeps premultiplied BGRA; the pictures must come out as straight RGBA in the right order."""
    sys.path.insert(0, os.path.join(ROOT, "tools", "pictures"))
    from common import Canvas

    cases = [  # (Cairo colour, expected straight RGBA, expected RGB over black)
        ((1.0, 0.0, 0.0, 1.0), (255, 0, 0, 255), (255, 0, 0)),
        ((0.0, 0.0, 1.0, 0.5), (0, 0, 255, 128), (0, 0, 128)),
        ((0.2, 0.4, 0.6, 0.25), (51, 102, 153, 64), (13, 26, 38)),
        ((1.0, 1.0, 1.0, 0.0), (0, 0, 0, 0), (0, 0, 0)),
    ]
    for colour, rgba, rgb in cases:
        canvas = Canvas(2, 2)
        canvas.paint(colour)
        straight = canvas.image(alpha=True).getpixel((1, 1))
        flat = canvas.image(alpha=False).getpixel((1, 1))
        # premultiplied bytes lose precision at low alpha: one premultiplied step is 255 / alpha straight steps
        slack = 1 + (255 // rgba[3] if rgba[3] else 0)
        check(all(abs(a - b) <= slack for a, b in zip(straight[:3], rgba[:3])) and abs(straight[3] - rgba[3]) <= 1,
              "colour %s comes out as RGBA %s (got %s)" % (colour, rgba, straight))
        check(all(abs(a - b) <= 1 for a, b in zip(flat, rgb)),
              "colour %s over black comes out as RGB %s (got %s)" % (colour, rgb, flat))


GROUPS = {
    "files": [test_morse_keying, test_canvas_colours, test_sizes_and_types, test_cut_outs, test_karate_frames,
              test_text_contrast, test_background_under_beat_words],
    "rebuild": [test_broken_sources, test_rebuild],
}


def main(argv):
    if argv[:1] == ["--lines"] and len(argv) >= 2:
        read_show_lines(argv[1])
        argv = argv[2:]
    groups = argv or list(GROUPS)
    if "files" in groups and not SHOW_LINES:
        print("test_pictures.py: the files group needs --lines show_lines.json, the build's list of the show's lines")
        return 2
    for group in groups:
        for test in GROUPS[group]:
            test()
    print("%d passed, %d failed" % (passes[0], len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
