#!/usr/bin/python3
"""Builds the show's ten 3D objects into filez/NAME.obj and filez/NAME.mtl.

Every object is made from code here: lathes, extrusions, subdivided solids, tubes along curves and a
grown tree. The files use the show's small OBJ/MTL dialect: a material is named
mat_<number>_<kind>_<picture>, where the kind word picks how its faces are drawn (doublesided,
singlesided, line, bob, singlebob) and the picture number picks the bob picture (0 for a plain
circle). Before writing, the tool checks each object the way the show will turn it: over every frame
of the scenes that draw it, every vertex must project inside the 1920 x 1080 screen (bob circles
with their radius, bob pictures with the drawn part of the picture at the size the show gives it)
and stay far from the eye plane, and frame costs stay bounded. The bob pictures are read from
filez/ for that.

The parts stand beside this file: kit.py (materials, the model and the shapes objects are made of),
objects.py (the ten objects), fit_check.py (the check) and writer.py (the OBJ/MTL files).

Usage: make_models.py [--out DIR] [--quiet]
Run with Debian's Python (/usr/bin/python3), which has numpy and PIL. The output is the same bytes
on every run.
"""

import argparse
import os

from PIL import Image

from fit_check import check_model
from kit import fail
from objects import BUILDERS
from writer import write_model

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def read_bob_pictures():
    """The show's own table of bob pictures, src/common/bob_pictures.def, one BOB_PICTURE(name, origin x,
    origin y, bob factor, single-bob factor, whole pixels) row a line, selectors counted from 1."""
    rows = []
    with open(os.path.join(ROOT, "src", "common", "bob_pictures.def")) as table:
        for line in table:
            if line.startswith("BOB_PICTURE("):
                rows.append([field.strip() for field in line[len("BOB_PICTURE("):line.rindex(")")].split(",")])
    return {selector: row for selector, row in enumerate(rows, 1)}


BOB_PICTURES = read_bob_pictures()
# Bob pictures: scale factor against the bob scale S, on bobs and on single bobs (a factor of 0 draws the circle).
PICTURE_SCALE = {p: float(row[3]) for p, row in BOB_PICTURES.items()}
SINGLE_BOB_PICTURE_SCALE = {p: float(row[4]) for p, row in BOB_PICTURES.items() if float(row[4]) > 0}
# Bob pictures: the file under filez/ and the origin the show gives its sprite, pixels.
PICTURE_FILES = {p: (row[0] + ".png", (int(row[1]), int(row[2]))) for p, row in BOB_PICTURES.items()}


def picture_boxes():
    """The drawn (not fully transparent) part of each bob picture: {picture: (left, top, right, bottom)}
    in pixels from the sprite's origin, at scale 1, y downwards."""
    boxes = {}
    for picture, (file, (ox, oy)) in PICTURE_FILES.items():
        path = os.path.join(ROOT, "filez", file)
        try:
            with Image.open(path) as image:
                box = image.convert("RGBA").getchannel("A").getbbox()
        except OSError:
            fail("cannot read the bob picture %s" % path)
        if box is None:
            fail("the bob picture %s is empty" % path)
        boxes[picture] = (box[0] - ox, box[1] - oy, box[2] - ox, box[3] - oy)
    return boxes


def main():
    parser = argparse.ArgumentParser(description="Build the show's ten 3D objects.")
    parser.add_argument("--out", default=os.path.join(ROOT, "filez"))
    parser.add_argument("--quiet", action="store_true", help="do not print the check figures")
    args = parser.parse_args()
    if not os.path.isdir(args.out):
        fail("no output folder %s" % args.out)
    models = [build() for build in BUILDERS]
    boxes = picture_boxes()
    scales = {"bob": PICTURE_SCALE, "singlebob": SINGLE_BOB_PICTURE_SCALE}
    figures = [check_model(model, boxes, scales) for model in models]
    for model in models:
        write_model(model, args.out)
    if not args.quiet:
        print("\n".join(figures))


if __name__ == "__main__":
    main()
