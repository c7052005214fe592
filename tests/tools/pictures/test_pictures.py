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
sys.path.insert(0, os.path.join(ROOT, "tools", "pictures"))  # the tool's own modules, for the unit checks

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


def libraries_differ_here():
    import libraries

    return bool(libraries.differences(libraries.recorded() or [], libraries.current()))


def reported_files(out):
    """{file: why} of the files a --check names as failing (not those within bounds)."""
    lines = [line[len("pictures: "):] for line in out.splitlines() if line.startswith("pictures: filez/")]
    return dict(line.split(": ", 1) for line in lines if "within bounds" not in line)


def test_rebuild():
    """--check names exactly the spoiled files, byte for byte with the recorded libraries and within bounds with
    others, saying so in one line; a plain build refuses to overwrite a changed file."""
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
        reported = reported_files(out)
        check(status == 1, "--check fails when the committed files differ (status %d, %s)" % (status, err.strip()))
        check(sorted(reported) == ["filez/gizmo.png", "filez/karate_01.png"] and
              reported["filez/gizmo.png"] == "missing",
              "--check names exactly the two spoiled files, so all the others rebuild: %s" % reported)
        version_lines = [line for line in out.splitlines() if line.startswith("pictures: libraries differ")]
        if libraries_differ_here():
            check(len(version_lines) == 1 and "(recorded " in version_lines[0],
                  "with other libraries --check names them in one line: %s" % version_lines)
        else:
            check(not version_lines and reported["filez/karate_01.png"] == "different bytes",
                  "with the recorded libraries --check compares bytes: %s" % out.strip())

        status, out, _ = run_tool(scratch)
        check(status == 1 and "karate_01.png would change" in out,
              "a plain build refuses to replace a file with different bytes (status %d)" % status)
        check(read(tampered) == tampered_bytes and not os.path.exists(missing),
              "a refused build writes nothing")
    finally:
        shutil.rmtree(scratch)


def test_force():
    """--force refuses to replace pictures drawn with other libraries than the recorded ones unless told to with
    --new-libraries, and then names what it replaces and records the libraries here."""
    import libraries

    scratch = tempfile.mkdtemp(prefix="pictures-test-")
    try:
        copy_repository(scratch)
        tampered = os.path.join(scratch, "filez", "karate_01.png")
        missing = os.path.join(scratch, "filez", "gizmo.png")
        record = os.path.join(scratch, "assets", "pictures", "VERSIONS")
        with open(tampered, "r+b") as f:
            f.seek(40)
            f.write(b"\x00\x01\x02")
        tampered_bytes = read(tampered)
        os.remove(missing)
        here = libraries.current()
        elsewhere = [(name, "0.0.0" if name == "cairo" else version) for name, version in here]
        with open(record, "w", encoding="ascii") as f:
            f.write(libraries.record_text(elsewhere))

        status, out, _ = run_tool(scratch, "--new-libraries")
        check(status == 2, "--new-libraries without --force is a usage error (status %d)" % status)

        status, out, _ = run_tool(scratch, "--force")
        check(status == 1 and "refused" in out and "--new-libraries" in out and
              "cairo %s (recorded 0.0.0)" % dict(here)["cairo"] in out,
              "--force refuses when the libraries differ, naming them and the way on: %s" % out.strip())
        check(read(tampered) == tampered_bytes and not os.path.exists(missing) and
              read(record) == libraries.record_text(elsewhere).encode("ascii"), "a refused --force writes nothing")

        status, out, err = run_tool(scratch, "--force", "--new-libraries")
        check(status == 0, "--force --new-libraries builds (status %d, %s)" % (status, err.strip()))
        check("pictures: filez/karate_01.png replaced by the one drawn with these libraries" in out and
              "now records cairo %s" % dict(here)["cairo"] in out,
              "--force --new-libraries names what it replaces and what it records: %s" % out.strip())
        check(read(record) == libraries.record_text(here).encode("ascii") and os.path.exists(missing),
              "--force --new-libraries records the libraries here and writes the missing file")

        # Spoiled once more, under a record of the libraries here: a plain --force replaces just that file,
        # which shows that --new-libraries wrote every other file as these libraries draw it.
        with open(tampered, "r+b") as f:
            f.seek(40)
            f.write(b"\x00\x01\x02")
        status, out, err = run_tool(scratch, "--force")
        check(status == 0 and "pictures: 1 files written, 30 unchanged" in out and "libraries differ" not in out,
              "with the libraries here recorded, --force replaces the one changed file silently: %s" % out.strip())
        if not libraries_differ_here():
            check(all(read(os.path.join(scratch, "filez", name)) == read(os.path.join(FILEZ, name))
                      for name in ("karate_01.png", "gizmo.png")),
                  "with the committed record's libraries --force restores the committed bytes")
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
    import scenes

    table = {"E": ".", "T": "-", "A": ".-"}
    for message, marks, length in MORSE_CASES:
        got = scenes.morse_units(message, table)
        check(got == (marks, length), "Morse of %r is %s, %d units (got %s)" % (message, marks, length, got))


def test_canvas_colours():
    """Cairo keeps premultiplied BGRA; the pictures must come out as straight RGBA in the right order."""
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


RECORD_CASES = [  # (recorded versions, versions here, expected differences)
    ([("cairo", "1.16.0"), ("pillow", "9.4.0")], [("cairo", "1.16.0"), ("pillow", "9.4.0")], []),
    ([("cairo", "1.16.0"), ("pillow", "9.4.0")], [("cairo", "1.16.0"), ("pillow", "11.1.0")],
     [("pillow", "9.4.0", "11.1.0")]),
    ([("cairo", "1.16.0"), ("pillow", "9.4.0")], [("pillow", "9.4.0"), ("cairo", "1.16.0")], []),  # any order
    ([("cairo", "1.16.0"), ("old", "1")], [("cairo", "1.16.0")], [("old", "1", None)]),  # no longer here
    ([("cairo", "1.16.0")], [("cairo", "1.16.0"), ("zlib", "1.3.1")], [("zlib", None, "1.3.1")]),  # not recorded
    ([], [("cairo", "1.18.4")], [("cairo", None, "1.18.4")]),  # no record at all
]


def test_library_versions():
    import libraries

    for recorded, here, expected in RECORD_CASES:
        got = libraries.differences(recorded, here)
        check(got == expected, "recorded %s against %s differ in %s (got %s)" % (recorded, here, expected, got))
    line = libraries.describe([("pillow", "9.4.0", "11.1.0"), ("zlib", None, "1.3.1"), ("old", "1", None)])
    check(line == "pillow 11.1.0 (recorded 9.4.0), zlib 1.3.1 (recorded none), old absent (recorded 1)",
          "the differing versions read as one line: %r" % line)

    written = libraries.record_text([("cairo", "1.16.0"), ("zlib", "1.2.13")])
    check(libraries.parse_record(written + "\n# a note\n") == [("cairo", "1.16.0"), ("zlib", "1.2.13")],
          "a written record reads back, comments and blank lines aside")
    try:
        libraries.parse_record("cairo 1.16.0\npillow\n", "VERSIONS")
        stopped = None
    except SystemExit as stop:
        stopped = str(stop)
    check(stopped == "pictures: VERSIONS:2: expected a library name and its version",
          "a record line without its version stops the tool naming the line (got %r)" % stopped)


def fixture_picture():
    """200 x 100 RGBA: a night-blue field with a blue square outlined in ink and a red dot."""
    pixels = np.full((100, 200, 4), (10, 10, 24, 255), np.uint8)
    pixels[20:80, 40:100] = (20, 20, 30, 255)
    pixels[23:77, 43:97] = (40, 90, 200, 255)
    pixels[40:52, 140:152] = (220, 30, 30, 255)
    return pixels


def changed(edit):
    pixels = fixture_picture().astype(np.int16)
    edit(pixels)
    return np.clip(pixels, 0, 255).astype(np.uint8)


def set_pixels(pixels, where, delta):
    for y, x in where:
        pixels[y, x, :3] += delta


def shift_right(pixels):
    pixels[:, 1:] = pixels[:, :-1].copy()


def brighten(pixels):
    pixels[..., :3] += 1


def drop_dot(pixels):
    pixels[40:52, 140:152] = (10, 10, 24, 255)


def tint_corner(pixels):
    pixels[0:6, 0:6, 0] += 8  # the picture's very corner, where a window cannot be centred


BOUND_CASES = [  # (what changed, the rebuilt pixels, within bounds, what the reason names)
    ("nothing", lambda: fixture_picture(), True, ""),
    ("every pixel one level up", lambda: changed(brighten), True, ""),
    ("two edge pixels 40 levels off, as another rasteriser gives",
     lambda: changed(lambda p: set_pixels(p, [(20, 60), (79, 99)], 40)), True, ""),
    ("a colour 8 levels off over a 6 x 6 corner", lambda: changed(tint_corner), False, "window"),
    ("a missing element", lambda: changed(drop_dot), False, "window"),
    ("a layer shifted one pixel", lambda: changed(shift_right), False, "window"),
    ("lone pixels scattered anew", lambda: changed(lambda p: set_pixels(p, [(5, 5), (5, 150), (90, 10)], 40)),
     False, "pixels differ by more than 8 levels"),
]


def test_bounds():
    import bounds

    committed = Image.fromarray(fixture_picture(), "RGBA")
    for what, rebuilt, within, reason in BOUND_CASES:
        figures, reasons = bounds.compare(committed, Image.fromarray(rebuilt(), "RGBA"))
        check(not reasons if within else any(reason in r for r in reasons),
              "rebuilt with %s: %s bounds (%s; %s)" % (what, "within" if within else "out of", reasons, figures))
    for other in (Image.fromarray(fixture_picture()[:, :199], "RGBA"), committed.convert("RGB")):
        _, reasons = bounds.compare(committed, other)
        check(len(reasons) == 1 and "the committed one 200 x 100 RGBA" in reasons[0],
              "a rebuilt %d x %d %s picture is out of bounds: %s" % (other.size + (other.mode, reasons)))


def test_bounded_files():
    """The tool compares a rebuilt file with the committed one within bounds, and names a file it cannot read."""
    from common import png_bytes

    import build

    scratch = tempfile.mkdtemp(prefix="pictures-test-")
    try:
        os.makedirs(os.path.join(scratch, "filez"))
        with open(os.path.join(scratch, "filez", "good.png"), "wb") as f:
            f.write(png_bytes(Image.fromarray(fixture_picture(), "RGBA")))
        with open(os.path.join(scratch, "filez", "broken.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + b"\x00" * 30)
        cases = [  # (committed file, rebuilt pixels, what the reason starts with, or None within bounds)
            ("good.png", changed(brighten), None),
            ("good.png", changed(drop_dot), "out of bounds: an 8 x 8 window"),
            ("broken.png", fixture_picture(), "cannot be compared: "),
        ]
        for name, pixels, reason in cases:
            why, figures = build.bounded(os.path.join("filez", name),
                                         png_bytes(Image.fromarray(pixels, "RGBA")), scratch)
            check(why is None if reason is None else (why or "").startswith(reason),
                  "%s against a rebuild: %r (%s)" % (name, why, figures))
    finally:
        shutil.rmtree(scratch)


GROUPS = {
    "files": [test_morse_keying, test_canvas_colours, test_library_versions, test_bounds, test_bounded_files,
              test_sizes_and_types, test_cut_outs, test_karate_frames,
              test_text_contrast, test_background_under_beat_words],
    "rebuild": [test_broken_sources, test_rebuild, test_force],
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
