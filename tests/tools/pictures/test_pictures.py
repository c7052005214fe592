#!/usr/bin/python3
"""Checks the committed pictures (sizes, colour types, transparency, pixel art, contrast under the show's
text) and the picture tool (reproducible rebuild, refusal to overwrite, clear errors on broken sources).

    test_pictures.py files     checks on the committed files only (fast)
    test_pictures.py rebuild   runs the tool on a scratch copy of the repository
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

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

WHITE = (255, 255, 255, 255)
RED = (255, 0, 0, 255)
NOTE_GREY = (172, 172, 162, 167)
CREDITS = (172, 212, 211, 244)
TITLE = (200, 212, 211, 244)
TITLE_FAINT = (200, 212, 211, 103)


def box(x, y, chars, size):
    """The screen box of a text line: anchor, 0.6 x size per character wide, 1.2 x size tall."""
    return (x, y, x + int(round(0.6 * size * chars)), y + int(round(1.2 * size)))


# Text over the full-screen pictures: picture, text colour, box (x0, y0, x1, y1) on screen = in the picture.
TEXT_OVER_PICTURES = [
    ("dance_tree.png", WHITE, box(450, 130, len("After over 30 years ..."), 41)),
    ("dance_tree.png", WHITE, box(350, 230, len("Code, Music, Graphics - again:"), 41)),
    ("dance_tree.png", WHITE, box(250, 330, len(" Vortan / Quiet Badgers Ltd."), 41)),
    ("dance_tree.png", NOTE_GREY, box(40, 850, len("Note: some music notes taken from"), 41)),
    ("dance_tree.png", NOTE_GREY, box(540, 890, 48, 41)),  # the music source line: up to 48 characters
    ("morse_code.png", CREDITS, (60, 20, 1500, 340)),  # the eight upper credit lines
    ("morse_code.png", CREDITS, (60, 780, 1500, 980)),  # the four lower credit lines
    ("morse_code.png", TITLE, box(680, 400, len("Quiet Badgers Ltd."), 41)),
    ("morse_code.png", TITLE, box(600, 470, len("Ignition Vovev 2020"), 41)),
    ("morse_code.png", TITLE_FAINT, box(150, 560, len("over 40 full disc Amiga productions 1992 - 1999"), 41)),
    ("vortan_19.png", RED, None),  # "1988" lies just below the half-size picture: its bottom rows
    ("vortan_20.png", RED, None),
]

# The beat words over the tall background, and their windows (seconds) while the background is up.
BEAT_WORDS = [  # (colour, first x, last x)
    (WHITE, 460, 460 + int(0.6 * 241 * 5)),
    (RED, 160, 160 + int(0.6 * 241 * 8)),
]
BEAT_TIMES = [(25.29, 26.19), (27.4, 28.0), (28.06, 28.46), (30.57, 30.97), (31.1, 31.6), (34.1, 34.6),
              (35.12, 35.5), (38.0, 38.6), (39.09, 39.49), (68.5, 69.0), (84.08, 84.58), (84.91, 85.4),
              (87.01, 87.51), (87.75, 88.15), (90.23, 90.73), (90.9, 91.4), (93.7, 94.13), (94.82, 95.18),
              (97.72, 98.13), (98.86, 99.14)]
BEAT_Y0, BEAT_Y1 = 360, 360 + int(1.2 * 241)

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
    for name, colour, area in TEXT_OVER_PICTURES:
        background = over_black(os.path.join(FILEZ, name))
        if area is None:
            area = (0, background.shape[0] - 4, background.shape[1], background.shape[0])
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
    for t0, t1 in BEAT_TIMES:
        for step in range(0, 101):
            top = background_rows(t0 + (t1 - t0) * step / 100.0)
            rows.update(range(max(0, int(top) + BEAT_Y0), min(background.shape[0], int(top) + BEAT_Y1 + 1)))
    rows = sorted(rows)
    check(rows[0] == 0 and rows[-1] > 1500, "beat words pass over background rows 0..%d" % rows[-1])
    for colour, x0, x1 in BEAT_WORDS:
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


BROKEN_SOURCES = [  # (source file, replacement text, what the one-line message must say)
    ("palette.txt", "ink 1 2\n", "palette.txt:1: expected a name and three numbers"),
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
            with open(path, "w", encoding="ascii") as f:
                f.write(text)
            status, out, err = run_tool(scratch, "--out", os.path.join(scratch, "out"))
            lines = err.strip().splitlines()
            check(status != 0 and len(lines) == 1 and lines[0].startswith("pictures: ") and message in lines[0],
                  "broken %s stops the tool with one line naming the fault (status %d, stderr %r)"
                  % (source, status, err.strip()))
            with open(path, "wb") as f:
                f.write(original)
    finally:
        shutil.rmtree(scratch)


GROUPS = {
    "files": [test_sizes_and_types, test_cut_outs, test_karate_frames, test_text_contrast,
              test_background_under_beat_words],
    "rebuild": [test_broken_sources, test_rebuild],
}


def main(argv):
    groups = argv or list(GROUPS)
    for group in groups:
        for test in GROUPS[group]:
            test()
    print("%d passed, %d failed" % (passes[0], len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
