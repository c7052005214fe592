#!/usr/bin/python3
"""Builds the show's thirty pictures into filez/ and their contact sheet into docs/pictures.png.

    tools/pictures/build.py            build; refuse to replace a committed file with different bytes
    tools/pictures/build.py --force    build and replace whatever differs, and record the library versions
    tools/pictures/build.py --check    build in memory and compare with the committed files
    tools/pictures/build.py --out DIR  build into DIR (filez/ and docs/ under it)

Every picture is drawn from the sources in assets/pictures/ by the code in this folder, with seeded
randomness and fixed PNG settings, so the same library versions always give the same bytes. Those
versions are recorded in assets/pictures/VERSIONS; with others, --check compares pixels within bounds
(bounds.py) and --force replaces nothing unless --new-libraries is given too.
"""
import argparse
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import bobs  # noqa: E402
import bounds  # noqa: E402
import karate  # noqa: E402
import libraries  # noqa: E402
import museum  # noqa: E402
import scenes  # noqa: E402
from common import ROOT, Canvas, fatal, png_bytes, pixel_text  # noqa: E402

# The pictures in the show's load order: file name, size, colour type, what it shows, how it is made.
# RGBA where the picture is drawn over other pictures or 3D objects, RGB where it fills what lies behind it.
CATALOGUE = [
    ("morse_code.png", (1920, 1080), "RGB", "closing picture: a radio mast keys CQ in Morse", scenes.morse_code),
    ("dance_tree.png", (1920, 1080), "RGB", "a blossoming tree on a dark hill under the moon", scenes.dance_tree),
    ("gizmo.png", (494, 470), "RGBA", "a small round creature with a spark for a tail", scenes.gizmo),
    ("vortan_19.png", (600, 934), "RGB", "the maker in 1988", lambda: scenes.portrait(1988)),
    ("vortan_20.png", (600, 934), "RGB", "the maker in 2020, in the workshop", lambda: scenes.portrait(2020)),
] + [
    ("%s.png" % name, (720, 568), "RGBA", "museum card: " + museum.EXHIBITS[name][1].lower(),
     lambda name=name: museum.museum_card(name))
    for name in ("qbx_1", "qbx_2", "qbx_3", "qbx_4", "qbx_5", "qbx_6", "qbx_7", "qbx_8")
] + [
    ("karate_0%d.png" % n, (360, 320), "RGBA", "karate kick, frame %d of 4" % n, lambda n=n: karate.frame_picture(n))
    for n in (1, 2, 3, 4)
] + [
    ("%s.png" % name, (720, 568), "RGBA", "museum card: " + museum.EXHIBITS[name][1].lower(),
     lambda name=name: museum.museum_card(name))
    for name in ("QBX_kurczak", "qbx_9", "QBX_bramblet", "QBX_beatbitch", "qbx_PWML")
] + [
    ("vortan_cow.png", (1492, 946), "RGBA", "bob: a cow", lambda: bobs.bob_picture(bobs.draw_cow)),
    ("Amiga500PLUS.png", (1094, 734), "RGBA", "bob: a wedge-shaped computer",
     lambda: bobs.bob_picture(bobs.draw_wedge, bobs.WEDGE_SIZE, bobs.WEDGE_INK)),
    ("vortan.png", (1492, 946), "RGBA", "bob: the badger mascot", lambda: bobs.bob_picture(bobs.draw_badger)),
    ("C64.png", (1492, 946), "RGBA", "bob: a breadbox computer", lambda: bobs.bob_picture(bobs.draw_breadbox)),
    ("Atari_Falcon.png", (1492, 946), "RGBA", "bob: a tower-case computer",
     lambda: bobs.bob_picture(bobs.draw_tower)),
    ("Amiga_ball.png", (1492, 946), "RGBA", "bob: a red-and-white chequered ball", bobs.chequered_ball),
    ("1920x2261.png", (1920, 2261), "RGB", "the tall background: night sky down to a grid horizon", scenes.background),
    ("spectrum.png", (800, 554), "RGBA", "the dial emblem", scenes.spectrum),
]

SHEET_NAME = os.path.join("docs", "pictures.png")


def render(entry):
    name, size, mode, _, draw = entry
    image = draw()
    if image.size != size or image.mode != mode:
        fatal("%s came out %s %s instead of %s %s" % (name, image.size, image.mode, size, mode))
    return image


def contact_sheet(images):
    """All thirty on one page, in load order, each labelled with its file name and size."""
    cols, cell_w, cell_h, thumb_w, thumb_h = 6, 320, 262, 300, 200
    rows = (len(images) + cols - 1) // cols
    cv = Canvas(cols * cell_w + 20, rows * cell_h + 70)
    cv.paint("night")
    pixel_text(cv, "IGNITE - THE THIRTY PICTURES, IN LOAD ORDER", 20, 18, 3, "cream")
    sheet = cv.image(alpha=False)
    checker = Image.new("RGB", (thumb_w, thumb_h))
    px = checker.load()
    for y in range(thumb_h):
        for x in range(thumb_w):
            px[x, y] = (92, 92, 104) if ((x // 10) + (y // 10)) % 2 else (64, 64, 76)
    for i, ((name, size, mode, _, _), image) in enumerate(images):
        x = 20 + (i % cols) * cell_w
        y = 70 + (i // cols) * cell_h
        thumb = image.copy()
        resample = Image.NEAREST if name.startswith("karate") else Image.LANCZOS
        thumb.thumbnail((thumb_w, thumb_h), resample)
        back = checker.copy().convert("RGBA")
        ox, oy = (thumb_w - thumb.width) // 2, (thumb_h - thumb.height) // 2
        back.alpha_composite(thumb.convert("RGBA"), (ox, oy))
        sheet.paste(back.convert("RGB"), (x, y))
        label = Canvas(thumb_w, 48)
        label.paint("night")
        pixel_text(label, "%d %s" % (i + 1, name), 0, 2, 2, "cream")
        pixel_text(label, "%d x %d %s" % (size[0], size[1], mode), 0, 26, 2, "grey")
        sheet.paste(label.image(alpha=False), (x, y + thumb_h + 6))
    return sheet


def build_all():
    """Every output file as {relative path: bytes}."""
    outputs, images = {}, []
    # read every source first, so that a broken one stops the build before anything is drawn
    karate.load_poses()
    scenes.load_morse()
    for entry in CATALOGUE:
        image = render(entry)
        images.append((entry, image))
        outputs[os.path.join("filez", entry[0])] = png_bytes(image)
    outputs[SHEET_NAME] = png_bytes(contact_sheet(images))
    return outputs


def differing(outputs, root):
    """Paths whose file under root is missing or has other bytes."""
    result = []
    for rel, data in outputs.items():
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            result.append((rel, "missing"))
            continue
        with open(path, "rb") as f:
            if f.read() != data:
                result.append((rel, "different bytes"))
    return result


def write(outputs, root, paths):
    for rel in paths:
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(outputs[rel])


def bounded(rel, data, root):
    """(what puts a rebuilt file drawn with other libraries out of bounds of the committed one or None, the
    figures of their difference)."""
    try:
        figures, reasons = bounds.compare(Image.open(os.path.join(root, rel)), Image.open(io.BytesIO(data)))
    except (OSError, SyntaxError, ValueError) as error:  # Pillow raises SyntaxError on some broken chunks
        return "cannot be compared: %s" % error, ""
    return ("out of bounds: " + "; ".join(reasons) if reasons else None), bounds.summary(figures)


def check(outputs, exact):
    """Compares the rebuild with the committed files: byte for byte when `exact`, else within bounds."""
    problems = []
    for rel, why in differing(outputs, ROOT):
        if why == "different bytes" and not exact:
            why, figures = bounded(rel, outputs[rel], ROOT)
            if why is None:
                print("pictures: %s: other bytes, within bounds (%s)" % (rel, figures))
        if why:
            problems.append((rel, why))
    for rel, why in problems:
        print("pictures: %s: %s" % (rel, why))
    if problems:
        print("pictures: rebuild differs")
    else:
        print("pictures: rebuild matches the committed files%s" % ("" if exact else " within bounds"))
    return 1 if problems else 0


HELP_EPILOG = """With the library versions recorded in assets/pictures/VERSIONS the pictures rebuild byte for byte,
and --check compares bytes. With any other versions every mode says in one line which differ; --check then
compares each picture's pixels within bounds (same size and mode, no %d x %d window more than %g levels off
on average, at most a share of %g of the pixels more than %d levels off), and --force refuses before drawing
anything, since it would replace the committed pictures with ones the recorded versions do not rebuild byte
for byte. Give --new-libraries with --force to replace them anyway and record the versions here in VERSIONS;
the tool names every file it replaces and the versions it records.""" % (
    bounds.WINDOW, bounds.WINDOW, bounds.window_mean, bounds.share_beyond, bounds.level)


def main(argv):
    parser = argparse.ArgumentParser(description="Builds the show's thirty pictures and their contact sheet.",
                                     epilog=HELP_EPILOG)
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="rebuild in memory and compare with the committed files")
    mode.add_argument("--force", action="store_true", help="replace committed files whose bytes differ")
    mode.add_argument("--out", metavar="DIR", help="build into DIR instead of the repository")
    parser.add_argument("--new-libraries", action="store_true",
                        help="with --force: replace the committed files even when the libraries differ from "
                             "the recorded ones, and record these libraries")
    args = parser.parse_args(argv)
    if args.new_libraries and not args.force:
        parser.error("--new-libraries goes with --force")

    here = libraries.current()
    record = libraries.recorded()
    changed_libraries = libraries.differences(record or [], here)
    if changed_libraries and not args.out:
        print("pictures: libraries differ from %s: %s"
              % (os.path.relpath(libraries.VERSIONS, ROOT), libraries.describe(changed_libraries)))
    if args.force and changed_libraries and not args.new_libraries:
        print("pictures: --force refused: it would replace pictures drawn with the recorded libraries; "
              "add --new-libraries to replace them and record these")
        return 1

    outputs = build_all()
    if args.out:
        write(outputs, args.out, outputs)
        print("pictures: wrote %d files under %s" % (len(outputs), args.out))
        return 0
    if args.check:
        return check(outputs, exact=not changed_libraries)

    problems = differing(outputs, ROOT)
    changed = [rel for rel, why in problems if why == "different bytes"]
    if changed and not args.force:
        for rel in changed:
            print("pictures: %s would change; run with --force to replace it" % rel)
        return 1
    write(outputs, ROOT, [rel for rel, _ in problems])
    if args.new_libraries and changed_libraries:
        for rel in changed:
            print("pictures: %s replaced by the one drawn with these libraries" % rel)
    if record is None or args.force:
        with open(libraries.VERSIONS, "w", encoding="ascii") as f:
            f.write(libraries.record_text(here))
        if changed_libraries:
            print("pictures: %s now records %s" % (os.path.relpath(libraries.VERSIONS, ROOT),
                                                   ", ".join("%s %s" % pair for pair in here)))
    print("pictures: %d files written, %d unchanged" % (len(problems), len(outputs) - len(problems)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
