#!/usr/bin/python3
"""Builds the show font filez/commodore.ttf from the text bitmaps in assets/font/glyphs.txt.

Every ink pixel of the 8 x 8 grid becomes a square of 224 font units on a 2048-unit em, so a
letter advances by 1792 units (0.875 em): narrow enough for the longest credit line and for
"IGNITION" at size 241 to stay on the 1920-pixel screen. The outline of each glyph is traced
around its pixels (no overlapping squares), so the rasteriser fills clean rectilinear shapes.

Usage: build_font.py [--glyphs FILE] [--font FILE] [--sheet FILE --lines FILE]
The contact sheet shows some of the show's own lines, read from the list the build writes with the show's
script (build/show_lines.json); --lines names it.
Run with Debian's Python (/usr/bin/python3), which has the fontforge and PIL modules.
The output is the same bytes on every run.
"""

import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

GRID = 8            # cells per row and rows per glyph
PIXEL = 224         # font units per grid pixel
EM = 2048           # font units per em
BASELINE_ROW = 6    # the baseline runs under this row
ASCENT = (BASELINE_ROW + 1) * PIXEL
DESCENT = (GRID - BASELINE_ROW - 1) * PIXEL
ADVANCE = GRID * PIXEL
FIRST_CODE, LAST_CODE = 32, 126
FIXED_TIME = 1577836800  # 2020-01-01, stamped into the font's header instead of the build time


def fail(message):
    """Stops the tool with one line on standard error."""
    sys.stderr.write("build_font: " + message + "\n")
    sys.exit(1)


def read_glyphs(path):
    """Returns {code: [8 row strings]} for every glyph of the bitmap file."""
    try:
        with open(path, encoding="ascii") as f:
            lines = f.read().split("\n")
    except (OSError, UnicodeDecodeError) as e:
        fail("cannot read %s: %s" % (path, e))
    glyphs = {}
    code = None
    rows = []
    for number, line in enumerate(lines, 1):
        where = "%s:%d" % (path, number)
        if code is not None and (line == "" or line.startswith("glyph ")):
            fail("%s: glyph U+%04X has %d rows, not %d" % (where, code, len(rows), GRID))
        if line.startswith("//") or line == "":
            continue
        if line.startswith("glyph "):
            fields = line.split(" ")
            if len(fields) < 2 or not fields[1].startswith("U+"):
                fail("%s: expected 'glyph U+XXXX', got %r" % (where, line))
            try:
                code = int(fields[1][2:], 16)
            except ValueError:
                fail("%s: bad character code %r" % (where, fields[1]))
            if not FIRST_CODE <= code <= LAST_CODE:
                fail("%s: U+%04X is outside printable ASCII" % (where, code))
            if code in glyphs:
                fail("%s: glyph U+%04X is defined twice" % (where, code))
            rows = []
            continue
        if code is None:
            fail("%s: pixel row outside a glyph: %r" % (where, line))
        if len(line) != GRID or any(c not in ".#" for c in line):
            fail("%s: glyph U+%04X row must be %d cells of '.' or '#', got %r" % (where, code, GRID, line))
        rows.append(line)
        if len(rows) == GRID:
            glyphs[code] = rows
            code = None
    if code is not None:
        fail("%s: glyph U+%04X ends after %d rows" % (path, code, len(rows)))
    missing = [c for c in range(FIRST_CODE, LAST_CODE + 1) if c not in glyphs]
    if missing:
        fail("%s: no glyph for %s" % (path, ", ".join("U+%04X" % c for c in missing)))
    return glyphs


def trace_outline(rows):
    """Traces the ink pixels of a glyph into closed contours of grid corners (x right, y up).

    Each pixel contributes its four edges clockwise; an edge shared by two ink pixels cancels
    against its reverse, so what remains is the boundary with ink on the right. Where two pixels
    touch only at a corner the walk turns right, keeping them as separate contours.
    """
    ink = {(c, BASELINE_ROW - r) for r, row in enumerate(rows) for c, cell in enumerate(row) if cell == "#"}
    edges = set()
    for x, y in ink:
        for edge in (((x, y), (x, y + 1)), ((x, y + 1), (x + 1, y + 1)),
                     ((x + 1, y + 1), (x + 1, y)), ((x + 1, y), (x, y))):
            reverse = (edge[1], edge[0])
            if reverse in edges:
                edges.remove(reverse)
            else:
                edges.add(edge)
    outgoing = {}
    for start, end in edges:
        outgoing.setdefault(start, []).append(end)

    def turn_order(heading, step):
        # Right turn first, then straight on, then left (y up, so right of (dx, dy) is (dy, -dx)).
        dx, dy = heading
        preference = [(dy, -dx), (dx, dy), (-dy, dx)]
        return preference.index(step)

    contours = []
    while outgoing:
        start = min(outgoing)
        points = [start]
        heading = None
        here = start
        while True:
            ends = outgoing[here]
            if heading is None or len(ends) == 1:
                end = min(ends)
            else:
                end = min(ends, key=lambda e: turn_order(heading, (e[0] - here[0], e[1] - here[1])))
            ends.remove(end)
            if not ends:
                del outgoing[here]
            heading = (end[0] - here[0], end[1] - here[1])
            here = end
            if here == start:
                break
            points.append(here)
        contours.append(drop_straight_points(points))
    return contours


def drop_straight_points(points):
    """Keeps only the corners of a closed rectilinear contour."""
    corners = []
    n = len(points)
    for i, p in enumerate(points):
        before, after = points[i - 1], points[(i + 1) % n]
        if (p[0] - before[0], p[1] - before[1]) != (0, 0) and \
                (p[0] - before[0]) * (after[1] - p[1]) != (p[1] - before[1]) * (after[0] - p[0]):
            corners.append(p)
    return corners


def build_font(glyphs, font_path):
    os.environ["SOURCE_DATE_EPOCH"] = str(FIXED_TIME)
    import fontforge

    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent = EM - DESCENT
    font.descent = DESCENT
    font.is_quadratic = True
    font.fontname = "IgnitePixel"
    font.familyname = "Ignite Pixel"
    font.fullname = "Ignite Pixel"
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = "Drawn for the Ignite Vovev show on an 8 x 8 grid"
    for name in ("os2_typoascent", "os2_winascent", "hhea_ascent"):
        setattr(font, name + "_add", False)
        setattr(font, name, ASCENT)
    for name in ("os2_typodescent", "hhea_descent"):
        setattr(font, name + "_add", False)
        setattr(font, name, -DESCENT)
    font.os2_windescent_add = False
    font.os2_windescent = DESCENT
    font.os2_typolinegap = 0
    font.hhea_linegap = 0

    notdef = font.createChar(-1, ".notdef")
    draw_glyph(notdef, [".......", "#####..", "#...#..", "#...#..", "#...#..", "#...#..", "#####..", "......."])
    for code in sorted(glyphs):
        draw_glyph(font.createChar(code), glyphs[code])
    font.generate(font_path, flags=("no-FFTM-table", "omit-instructions"))


def draw_glyph(glyph, rows):
    pen = glyph.glyphPen()
    for contour in trace_outline(rows):
        pen.moveTo((contour[0][0] * PIXEL, contour[0][1] * PIXEL))
        for x, y in contour[1:]:
            pen.lineTo((x * PIXEL, y * PIXEL))
        pen.closePath()
    pen = None
    glyph.width = ADVANCE
    glyph.correctDirection()


def read_show_lines(path):
    """Returns the show's lines from the list the build writes, each as {text, x, size, rgb}: its words, the
    left edge of its line box, its character size and its colour without the alpha."""
    try:
        with open(path, encoding="utf-8") as f:
            return [{"text": str(line["text"]), "x": int(line["anchor"][0]), "size": int(line["size"]),
                     "rgb": tuple(int(v) for v in line["colour"][:3])} for line in json.load(f)]
    except (OSError, ValueError, TypeError, KeyError, IndexError) as e:
        fail("cannot read the show's lines from %s: %s" % (path, e))


def sheet_samples(show_lines):
    """The show lines the sheet draws: for each size the show uses, its longest line, which reaches furthest
    right from its anchor on a screen of equal-width letters, and its line with the most figures, which
    differ most from font to font. Returns (x, size, rgb, text), smallest size first."""
    def figures(line):
        return sum(c.isdigit() for c in line["text"])

    samples = []
    for size in sorted({line["size"] for line in show_lines}):
        of_size = [line for line in show_lines if line["size"] == size]
        picks = [max(of_size, key=lambda line: len(line["text"]))]
        most_figures = max(of_size, key=figures)
        if figures(most_figures) > 0 and most_figures["text"] != picks[0]["text"]:
            picks.append(most_figures)
        samples += [(line["x"], size, line["rgb"], line["text"]) for line in picks]
    return samples


def render_sheet(font_path, sheet_path, show_lines):
    """Draws every glyph large, then show lines at their sizes and anchor x on a 1920-wide strip, with every
    character at the dial labels' size among them."""
    from PIL import Image, ImageDraw, ImageFont

    big = ImageFont.truetype(font_path, 64)       # 7 screen pixels per grid pixel
    label = ImageFont.truetype(font_path, 16)
    cell_w, cell_h = 112, 104
    every_character = (60, 24, (255, 255, 255), "Hello world  0123456789 ,.-:/() !? @#$%&*+=<>[]{}|~^_`'\"")
    samples = sorted(sheet_samples(show_lines) + [every_character], key=lambda sample: sample[1])
    sheet = Image.new("RGB", (1920, 16 + 6 * cell_h + sum(size + 24 for _, size, _, _ in samples)), (16, 16, 24))
    draw = ImageDraw.Draw(sheet)
    for i, code in enumerate(range(FIRST_CODE, LAST_CODE + 1)):
        x = 64 + (i % 16) * cell_w
        y = 16 + (i // 16) * cell_h
        draw.rectangle([x, y, x + ADVANCE * 64 // EM - 1, y + 64 - 1], fill=(40, 40, 64))
        draw.text((x, y), chr(code), font=big, fill=(255, 255, 255))
        draw.text((x, y + 70), "%02X" % code, font=label, fill=(140, 140, 170))
    y = 16 + 6 * cell_h
    for x, size, colour, text in samples:
        draw.text((x, y), text, font=ImageFont.truetype(font_path, size), fill=colour)
        y += size + 24
    sheet.save(sheet_path, optimize=False)


def main():
    parser = argparse.ArgumentParser(description="Build the show font from its text bitmaps.")
    parser.add_argument("--glyphs", default=os.path.join(ROOT, "assets", "font", "glyphs.txt"))
    parser.add_argument("--font", default=os.path.join(ROOT, "filez", "commodore.ttf"))
    parser.add_argument("--sheet", default=os.path.join(ROOT, "docs", "font.png"),
                        help="contact sheet to write; '-' for none")
    parser.add_argument("--lines", help="the show's lines as the build lists them (show_lines.json); "
                                        "needed for the sheet")
    args = parser.parse_args()
    if args.sheet != "-" and args.lines is None:
        fail("the sheet needs the show's lines: give --lines build/show_lines.json, or --sheet -")
    show_lines = read_show_lines(args.lines) if args.sheet != "-" else None
    glyphs = read_glyphs(args.glyphs)
    build_font(glyphs, args.font)
    if args.sheet != "-":
        render_sheet(args.font, args.sheet, show_lines)


if __name__ == "__main__":
    main()
