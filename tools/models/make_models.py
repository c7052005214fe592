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

Usage: make_models.py [--out DIR] [--quiet]
Run with Debian's Python (/usr/bin/python3), which has numpy and PIL. The output is the same bytes
on every run.
"""

import argparse
import math
import os
import sys

import numpy as np
from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOL = "tools/models/make_models.py"

# How the show turns and projects an object.
EYE_Z = np.float32(-2104.0)      # eye plane, model units
LENS = np.float32(-14220.0)      # projection factor, model units
PI_F = np.float32(3.1415927)
HALF_W, HALF_H = 960.0, 540.0    # screen centre, pixels
BOB_RADIUS = 30.0                # plain bobs are circles of 30 pixels whatever their depth
EYE_MARGIN = 1000.0              # no rotated vertex comes nearer than this to the eye plane
FRAME_STEP = 1.0 / 120.0         # time step when sweeping a scene, seconds

# Limits the show's tables and frame budget put on one object.
MAX_VERTICES = 999               # the smallest model tables hold 999 entries
MAX_DRAWN_FACES = 600            # faces after splitting bob faces into one-vertex faces
MAX_MATERIAL = 129
MAX_PICTURE_BOBS_PER_FRAME = 150

# The most a channel of each kind of face can reach at full shade, in units of its material colour times 255:
# polygons X (0.7 + 1/3), bob pictures X times a texel of at most 255, single bobs X (0.8 + 2), held at 255.
BRIGHTEST_SHADE = {"doublesided": 0.7 + 1 / 3, "singlesided": 0.7 + 1 / 3, "bob": 1.0, "singlebob": 2.8}
# The end credits (lines in (172, 212, 211) and (200, 212, 211)) lie over the whole end object: at 4.5:1
# the credit lines need everything under them at a relative luminance of 0.0957 or less. The object keeps
# below 0.07, which leaves room for the closing picture's own faint glow where the two meet.
END_OBJECT_BRIGHTEST = 0.07

KINDS = {"doublesided": 1, "singlesided": 2, "line": 3, "bob": 4, "singlebob": 5}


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


def fail(message):
    """Stops the tool with one line on standard error."""
    sys.stderr.write("make_models: " + message + "\n")
    sys.exit(1)


class Material:
    def __init__(self, number, kind, picture, colour, opacity):
        self.number = number
        self.kind = kind
        self.picture = picture
        self.colour = colour
        self.opacity = opacity

    @property
    def name(self):
        return "mat_%d_%s_%d" % (self.number, self.kind, self.picture)

    def draws_picture(self):
        if self.kind == "bob":
            return self.picture in PICTURE_SCALE
        if self.kind == "singlebob":
            return self.picture in SINGLE_BOB_PICTURE_SCALE
        return False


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


class Model:
    """One object: vertices, materials and faces, with closed solids remembered for checking."""

    def __init__(self, name, title, scale=1.0, brightest=None):
        self.name = name
        self.title = title
        self.scale = scale       # every point is grown by this factor, to fill the screen's height
        self.brightest = brightest  # relative luminance no colour of the object may pass, or None
        self.vertices = []
        self.vertex_index = {}   # written coordinates -> index, so touching faces share vertices
        self.materials = []
        self.faces = []          # (material, [0-based vertex indices])
        self.solids = []         # (first face, end face) of each closed single-sided solid

    def material(self, kind, colour, opacity=1.0, picture=0):
        if kind not in KINDS:
            fail("%s: unknown face kind %r" % (self.name, kind))
        m = Material(len(self.materials) + 1, kind, picture, colour, opacity)
        self.materials.append(m)
        return m

    def vertex(self, p):
        key = tuple(number(c * self.scale) for c in p)
        if key not in self.vertex_index:
            self.vertex_index[key] = len(self.vertices)
            self.vertices.append(tuple(float(c) for c in key))
        return self.vertex_index[key]

    def face(self, material, indices):
        self.faces.append((material, list(indices)))

    def begin_solid(self):
        return len(self.faces)

    def end_solid(self, first):
        """Marks faces first.. as one closed solid and turns them all outwards if they face in."""
        faces = self.faces[first:]
        if signed_volume(self.vertices, [f for _, f in faces]) < 0:
            self.faces[first:] = [(m, list(reversed(f))) for m, f in faces]
        self.solids.append((first, len(self.faces)))


def relative_luminance(rgb):
    """Relative luminance of an 8-bit sRGB colour, 0 for black to 1 for white."""
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in (v / 255.0 for v in rgb)]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def brightest_colour(material):
    """The brightest colour the show can draw a face of this material in, at full shade."""
    if material.kind not in BRIGHTEST_SHADE:
        return (255.0, 0.0, 0.0)  # outlines are drawn in pure red whatever their material
    return tuple(min(255.0, c * 255.0 * BRIGHTEST_SHADE[material.kind]) for c in material.colour)


def signed_volume(vertices, faces):
    """Six times the volume enclosed by the faces; positive when (p2-p1)x(p3-p1) points outwards."""
    total = 0.0
    for f in faces:
        a = np.array(vertices[f[0]])
        for i in range(1, len(f) - 1):
            b, c = np.array(vertices[f[i]]), np.array(vertices[f[i + 1]])
            total += float(np.dot(a, np.cross(b, c)))
    return total


# ---------------------------------------------------------------------------------------------
# Building blocks


def rotate_y(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rotate_x(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rotate_z(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


def lathe(model, profile, segments, pick, place=lambda p: p, closed_profile=False):
    """Turns a profile of (radius, height) points about the y axis into a closed solid.

    `pick(ring, segment)` gives the material of each band cell. Points with radius 0 are poles and
    close the band with triangles. `place` moves the finished points (to tilt or shift the solid).
    """
    first = model.begin_solid()
    rows = []
    for r, y in profile:
        if r == 0:
            rows.append([model.vertex(place((0.0, y, 0.0)))] * segments)
        else:
            rows.append([model.vertex(place((r * math.cos(2 * math.pi * k / segments), y,
                                              r * math.sin(2 * math.pi * k / segments))))
                         for k in range(segments)])
    bands = len(profile) if closed_profile else len(profile) - 1
    for i in range(bands):
        top, bottom = rows[i], rows[(i + 1) % len(rows)]
        for k in range(segments):
            k1 = (k + 1) % segments
            quad = [top[k], top[k1], bottom[k1], bottom[k]]
            cell = [v for j, v in enumerate(quad) if v != quad[j - 1]]
            model.face(pick(i, k), cell)
    model.end_solid(first)


def extrude(model, outline, pieces, depth, cap, side, place=lambda p: p):
    """Extrudes a counter-clockwise (x right, y up) outline into a closed solid `depth` thick.

    The caps are drawn as the given convex pieces (lists of outline positions); the sides follow the
    outline edges.
    """
    first = model.begin_solid()
    front = [model.vertex(place((x, y, -depth / 2))) for x, y in outline]
    back = [model.vertex(place((x, y, depth / 2))) for x, y in outline]
    for piece in pieces:
        model.face(cap, [front[i] for i in reversed(piece)])
        model.face(cap, [back[i] for i in piece])
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        model.face(side, [front[i], front[j], back[j], back[i]])
    model.end_solid(first)


def band_outline(left, right):
    """Outline and quad pieces of a band given as matching left and right edge points, top first."""
    outline = list(reversed(left)) + right
    n = len(left)
    # left is stored bottom-first in the outline: position of left[i] is n-1-i, of right[i] is n+i.
    pieces = [[n - 1 - i, n - 2 - i, n + i + 1, n + i][::-1] for i in range(n - 1)]
    return outline, pieces


def polygon_area(points):
    """Signed area of a 2D polygon: positive when it runs counter-clockwise (x right, y up)."""
    return 0.5 * sum(points[i - 1][0] * points[i][1] - points[i][0] * points[i - 1][1] for i in range(len(points)))


class Lcg:
    """A small seeded generator, so the tree grows the same on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648.0

    def between(self, low, high):
        return low + (high - low) * self.next()


# ---------------------------------------------------------------------------------------------
# The ten objects


def glenz_solid(model, half, lift, colours, opacity, turn=0.0):
    """A cube whose faces rise to a point, each face cut into eight triangles of two colours."""
    light = model.material("doublesided", colours[0], opacity)
    dark = model.material("doublesided", colours[1], opacity)

    def place(p):
        return rotate_y(rotate_x(p, turn * 0.6), turn)

    first = model.begin_solid()
    for axis in range(3):
        for sign in (-1, 1):
            u, v = (axis + 1) % 3, (axis + 2) % 3

            def point(a, b, c):
                p = [0.0, 0.0, 0.0]
                p[axis], p[u], p[v] = a, b, c
                return place(p)
            ring = []
            for a, b in ((-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)):
                ring.append(model.vertex(point(sign * half, a * half, b * half)))
            if sign < 0:
                ring.reverse()  # keep every triangle wound the same way round, seen from outside
            centre = model.vertex(point(sign * (half + lift), 0.0, 0.0))
            for k in range(8):
                model.face(light if k % 2 == 0 else dark, [centre, ring[k], ring[(k + 1) % 8]])
    model.end_solid(first)


def make_glenz():
    model = Model("glenz", "a translucent glenz star: a cube raised to a point on every face", scale=1.55)
    glenz_solid(model, 250.0, 170.0, ((0.15, 0.45, 1.0), (0.95, 0.95, 1.0)), 0.55)
    return model


def make_multiglenz():
    model = Model("multiglenz", "three glenz solids nested inside each other, the inner one turned", scale=1.5)
    glenz_solid(model, 260.0, 160.0, ((1.0, 0.25, 0.2), (1.0, 0.85, 0.6)), 0.4)
    glenz_solid(model, 150.0, 95.0, ((0.2, 0.55, 1.0), (0.6, 1.0, 0.95)), 0.6, turn=45.0)
    glenz_solid(model, 70.0, 45.0, ((1.0, 0.9, 0.1), (1.0, 0.55, 0.0)), 0.9, turn=20.0)
    return model


def make_cowx():
    model = Model("cowX", "a thick X with cows at its four tips and a string of bobs along each arm", scale=1.3)
    cap = model.material("singlesided", (0.95, 0.75, 0.1))
    side = model.material("singlesided", (0.55, 0.25, 0.05))
    bead = model.material("bob", (1.0, 1.0, 1.0))
    cow = model.material("bob", (1.0, 1.0, 1.0), picture=1)
    arm, width = 420.0, 60.0
    # The X: a square middle and four arms along the diagonals, each arm a convex quad.
    d = width / math.sqrt(2)
    outline = []
    for k in range(4):
        a = math.radians(45 + 90 * k)
        ux, uy = math.cos(a), math.sin(a)
        nx, ny = -uy, ux
        outline += [(ux * d - nx * d, uy * d - ny * d),
                    (ux * arm - nx * width, uy * arm - ny * width),
                    (ux * arm + nx * width, uy * arm + ny * width)]
    middle = [0, 3, 6, 9]
    pieces = [middle] + [[3 * k, 3 * k + 1, 3 * k + 2, (3 * k + 3) % 12] for k in range(4)]
    extrude(model, outline, pieces, 90.0, cap, side)
    for k in range(4):
        a = math.radians(45 + 90 * k)
        tip = model.vertex((math.cos(a) * (arm + 20), math.sin(a) * (arm + 20), 0.0))
        model.face(cow, [tip])
        beads = [model.vertex((math.cos(a) * r, math.sin(a) * r, z))
                 for r in (140.0, 230.0, 320.0) for z in (-95.0, 95.0)]
        model.face(bead, beads)
    return model


def c_logo(model, shell, flag_top, flag_bottom, place):
    """The two-part computer maker's logo: an open ring with two flags in its mouth."""
    outer, inner, gap = 260.0, 150.0, 38.0
    steps = 18
    start = math.radians(gap)
    arc = [start + (2 * math.pi - 2 * start) * i / steps for i in range(steps + 1)]
    outer_edge = [(outer * math.cos(a), outer * math.sin(a)) for a in arc]
    inner_edge = [(inner * math.cos(a), inner * math.sin(a)) for a in arc]
    outline = outer_edge + list(reversed(inner_edge))
    n = steps + 1
    pieces = [[i, i + 1, 2 * n - 2 - i, 2 * n - 1 - i] for i in range(steps)]
    extrude(model, outline, pieces, 80.0, shell, shell, place)
    # The flags sit in the ring's mouth, one above the other, their right ends cut at a slant.
    x0, x1, h = 170.0, 300.0, 52.0
    top = [(x0, 8.0), (x1 - 4, 8.0), (x1 + h - 4, 8.0 + h), (x0, 8.0 + h)]
    bottom = [(x0, -8.0 - h), (x1 + h - 4, -8.0 - h), (x1 - 4, -8.0), (x0, -8.0)]
    for flag, colour in ((top, flag_top), (bottom, flag_bottom)):
        extrude(model, flag, [[0, 1, 2, 3]], 80.0, colour, colour, place)


def make_demo_commodore():
    model = Model("demo_commodore", "the ring-and-flags logo with home computers circling it", scale=1.35)
    shell = model.material("singlesided", (0.2, 0.3, 0.9))
    flag_top = model.material("singlesided", (0.25, 0.45, 1.0))
    flag_bottom = model.material("singlesided", (1.0, 0.15, 0.15))
    c64 = model.material("bob", (1.0, 1.0, 1.0), picture=4)
    spark = model.material("bob", (0.5, 0.8, 1.0))
    c_logo(model, shell, flag_top, flag_bottom, lambda p: ((p[0] - 60.0) * 1.35, p[1] * 1.35, p[2]))
    model.face(c64, [model.vertex(rotate_y((470.0, 0.0, 0.0), 90 * k + 45)) for k in range(4)])
    model.face(spark, [model.vertex(rotate_y((470.0, 0.0, 0.0), 30 * k + 15)) for k in range(12) if k % 3 != 1])
    return model


def make_amigas():
    model = Model("amigas", "a chequered ball orbited by bouncing balls and home computers", scale=1.3)
    red = model.material("singlesided", (1.0, 0.1, 0.1))
    white = model.material("singlesided", (1.0, 1.0, 1.0))
    ball = model.material("bob", (1.0, 1.0, 1.0), picture=6)
    amiga = model.material("bob", (1.0, 1.0, 1.0), picture=2)
    rings, segments, radius = 8, 16, 230.0
    profile = [(radius * math.sin(math.pi * i / rings), radius * math.cos(math.pi * i / rings))
               for i in range(rings + 1)]
    profile[0] = (0.0, radius)
    profile[-1] = (0.0, -radius)
    lathe(model, profile, segments, lambda i, k: red if (i + k) % 2 == 0 else white,
          place=lambda p: rotate_z(p, 20.0))
    for k in range(8):
        p = rotate_x(rotate_y((450.0, 0.0, 0.0), 45 * k), 25.0 if k % 2 else -25.0)
        model.face(ball if k % 2 == 0 else amiga, [model.vertex(p)])
    return model


def icosahedron(radius):
    t = (1 + math.sqrt(5)) / 2
    raw = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
           (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    scale = radius / math.sqrt(1 + t * t)
    points = [(x * scale, y * scale, z * scale) for x, y, z in raw]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
             (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    return points, faces


def make_multi():
    model = Model("multi", "a ringed torus inside a red wire cage, with bobs on the cage", scale=1.35)
    colours = [(1.0, 0.55, 0.0), (0.95, 0.2, 0.45), (0.3, 0.35, 1.0), (0.1, 0.85, 0.6)]
    torus = [model.material("singlesided", c) for c in colours]
    major, minor = 220.0, 80.0
    profile = [(major + minor * math.cos(2 * math.pi * i / 10), minor * math.sin(2 * math.pi * i / 10))
               for i in range(10)]
    lathe(model, profile, 20, lambda i, k: torus[(k // 5 + (i >= 5) * 2) % 4], closed_profile=True,
          place=lambda p: rotate_x(p, 70.0))
    cage = model.material("line", (1.0, 0.0, 0.0))
    glow = model.material("bob", (0.4, 1.0, 0.4))
    heart = model.material("singlebob", (0.45, 0.4, 1.0))
    points, faces = icosahedron(470.0)
    corners = [model.vertex(p) for p in points]
    edges = sorted({tuple(sorted((f[i], f[(i + 1) % 3]))) for f in faces for i in range(3)})
    for a, b in edges:
        model.face(cage, [corners[a], corners[b]])
    model.face(glow, corners)
    # A glowing bob over the middle of every other cage triangle.
    for f in faces[::2]:
        model.face(heart, [corners[i] for i in f])
    return model


def make_atari_ok():
    model = Model("atari_ok", "the three-pronged mountain logo above an OK in red outline, with Falcons", scale=1.3)
    red = model.material("singlesided", (0.95, 0.1, 0.1))
    rim = model.material("singlesided", (0.6, 0.05, 0.05))
    falcon = model.material("bob", (1.0, 1.0, 1.0), picture=5)
    wire = model.material("line", (1.0, 0.0, 0.0))
    lift = 110.0
    # Middle prong: a straight bar.
    bar = [(-34.0, -150.0 + lift), (34.0, -150.0 + lift), (34.0, 230.0 + lift), (-34.0, 230.0 + lift)]
    extrude(model, bar, [[0, 1, 2, 3]], 70.0, red, rim)
    # Side prongs: bands that sweep outwards as they fall, widening towards the foot.
    steps = 8
    for sign in (-1, 1):
        left, right = [], []
        for i in range(steps + 1):
            s = i / steps
            y = 230.0 - 380.0 * s + lift
            x = 80.0 + 170.0 * s ** 2.2
            w = 26.0 + 34.0 * s
            left.append((x - w, y))
            right.append((x + w, y))
        if sign < 0:
            left, right = [(-x, y) for x, y in right], [(-x, y) for x, y in left]
        outline, pieces = band_outline(left, right)
        if polygon_area(outline) < 0:
            outline = list(reversed(outline))
            pieces = [[len(outline) - 1 - i for i in p][::-1] for p in pieces]
        extrude(model, outline, pieces, 70.0, red, rim)
    # "OK" below the logo, each letter drawn as the outline of a thick letter. Lines are one pixel wide, so
    # every outline is a bundle of strands a few units apart, bold enough to read as the object turns.
    k_outline = ((20, -150), (58, -150), (58, -212), (120, -150), (168, -150), (92, -228), (170, -320),
                 (122, -320), (58, -246), (58, -320), (20, -320))
    outlines = [[(-105.0 + rx * math.cos(2 * math.pi * k / 16), -235.0 + ry * math.sin(2 * math.pi * k / 16))
                 for k in range(16)] for rx, ry in ((75.0, 85.0), (38.0, 48.0))] + [k_outline]
    for outline in outlines:
        for dx, dy in ((0.0, 0.0), (-3.0, 0.0), (3.0, 0.0), (0.0, -3.0), (0.0, 3.0)):
            model.face(wire, [model.vertex((x + dx, y + dy, 0.0)) for x, y in outline])
    model.face(falcon, [model.vertex(rotate_y((450.0, 40.0, 0.0), 60 * k)) for k in range(6)])
    return model


def make_gizmo():
    model = Model("gizmo", "a hovering gadget: a domed saucer with fins, rim lights and an antenna", scale=1.7)
    hull = model.material("singlesided", (0.7, 0.75, 0.8))
    dome = model.material("singlesided", (0.3, 0.9, 1.0))
    belly = model.material("singlesided", (0.35, 0.35, 0.45))
    fin = model.material("doublesided", (1.0, 0.6, 0.1), 0.85)
    lights = [model.material("bob", c) for c in ((1.0, 0.2, 0.2), (1.0, 1.0, 0.3), (0.3, 1.0, 0.3))]
    antenna = model.material("line", (1.0, 0.0, 0.0))
    tip = model.material("bob", (1.0, 1.0, 1.0))
    profile = [(0.0, 190.0), (70.0, 175.0), (115.0, 130.0), (130.0, 75.0), (300.0, 40.0), (360.0, 0.0),
               (300.0, -40.0), (150.0, -80.0), (0.0, -95.0)]
    segments = 16
    lathe(model, profile, segments,
          lambda i, k: dome if i < 3 else (hull if i < 5 else belly))
    for k in range(6):
        a = 60 * k + 30
        base = [rotate_y(p, a) for p in ((150.0, -75.0, -25.0), (150.0, -75.0, 25.0),
                                         (330.0, -40.0, 0.0))]
        foot = rotate_y((290.0, -230.0, 0.0), a)
        model.face(fin, [model.vertex(base[0]), model.vertex(foot), model.vertex(base[2])])
        model.face(fin, [model.vertex(base[1]), model.vertex(base[2]), model.vertex(foot)])
    for k in range(24):
        p = (385.0 * math.cos(2 * math.pi * k / 24), 0.0, 385.0 * math.sin(2 * math.pi * k / 24))
        model.face(lights[k % 3], [model.vertex(p)])
    mast = [model.vertex((0.0, 190.0, 0.0)), model.vertex((0.0, 330.0, 0.0)),
            model.vertex((60.0, 380.0, 0.0)), model.vertex((-60.0, 380.0, 0.0))]
    model.face(antenna, [mast[0], mast[1]])
    model.face(antenna, [mast[1], mast[2]])
    model.face(antenna, [mast[1], mast[3]])
    model.face(tip, [mast[2], mast[3]])
    return model


def make_dancing_tree():
    """A tree grown from red branch lines with leaf and blossom bobs.

    Its scene turns it only about the vertical axis and then half a turn about the view axis, which
    puts model +y at the top of the screen: the tree is modelled upright, trunk at the bottom.
    """
    model = Model("dancing_tree", "a branching tree of red lines dressed in green leaf bobs and blossoms", scale=1.1)
    branch = model.material("line", (1.0, 0.0, 0.0))
    leaves = [model.material("bob", c) for c in ((0.1, 0.75, 0.2), (0.35, 0.95, 0.25), (0.05, 0.5, 0.15))]
    blossom = model.material("bob", (1.0, 0.6, 0.85))
    crown = model.material("singlebob", (1.0, 0.95, 0.4))
    random = Lcg(20201122)
    tips = []

    def grow(base, direction, length, depth):
        end = tuple(base[i] + direction[i] * length for i in range(3))
        # Lines are one pixel wide, so the trunk and the first boughs are bundles of parallel strands.
        strands = {5: ((0, 0), (-9, 0), (9, 0), (0, -9), (0, 9)), 4: ((0, 0), (-6, 0), (6, 0))}.get(depth, ((0, 0),))
        for dx, dz in strands:
            model.face(branch, [model.vertex((base[0] + dx, base[1], base[2] + dz)),
                                model.vertex((end[0] + dx, end[1], end[2] + dz))])
        if depth == 0:
            tips.append(end)
            return
        count = 3 if depth > 2 else 2
        turn = random.between(0, 360)
        for k in range(count):
            spread = random.between(30, 48)
            d = rotate_y(rotate_z(direction, spread), turn + 360.0 * k / count)
            # Lean every branch a little back up, as real crowns do.
            d = (d[0] * 0.9, d[1] * 0.9 + 0.25, d[2] * 0.9)
            norm = math.sqrt(sum(c * c for c in d))
            grow(end, tuple(c / norm for c in d), length * random.between(0.74, 0.86), depth - 1)

    grow((0.0, -660.0, 0.0), (0.0, 1.0, 0.0), 300.0, 5)
    for end in tips:
        pair = [model.vertex((end[0] + random.between(-40, 40), end[1] + random.between(-25, 35),
                              end[2] + random.between(-40, 40))) for _ in range(2)]
        model.face(leaves[int(random.between(0, 3))], pair)
        if random.next() < 0.3:
            model.face(blossom, [model.vertex((end[0], end[1] + 30.0, end[2]))])
    height = max(y for _, y, _ in tips) + 70.0
    model.face(crown, [model.vertex((40.0 * math.cos(2 * math.pi * k / 5), height,
                                     40.0 * math.sin(2 * math.pi * k / 5))) for k in range(5)])
    return model


def make_end_object3():
    # The end credits lie over the whole object, so every colour it can show stays dark enough for the lines
    # to keep 4.5:1 against it: deep blue stripes, a portrait dimmed by its tint, embers for sparks.
    model = Model("end_object3", "a striped trefoil knot tube wound round a portrait, closing the show", scale=1.25,
                  brightest=END_OBJECT_BRIGHTEST)
    stripes = [model.material("singlesided", c) for c in ((0.03, 0.22, 0.42), (0.04, 0.1, 0.5))]
    portrait = model.material("bob", (0.24, 0.28, 0.42), picture=3)
    sparks = model.material("singlebob", (0.1, 0.07, 0.025))
    steps, sides, tube = 72, 6, 55.0

    def knot(s):
        a = 2 * math.pi * s
        r = 150.0 * (2 + math.cos(3 * a))
        return (r * math.cos(2 * a), r * math.sin(2 * a), -150.0 * math.sin(3 * a))

    centres = [np.array(knot(i / steps)) for i in range(steps)]
    first = model.begin_solid()
    rings = []
    for i in range(steps):
        tangent = centres[(i + 1) % steps] - centres[i - 1]
        tangent /= np.linalg.norm(tangent)
        # The tube's ring lies across the curve; its "up" points away from the knot's axis.
        out = np.array([centres[i][0], centres[i][1], 0.0])
        normal = out - tangent * np.dot(out, tangent)
        normal /= np.linalg.norm(normal)
        binormal = np.cross(tangent, normal)
        rings.append([model.vertex(centres[i] + tube * (math.cos(2 * math.pi * k / sides) * normal +
                                                          math.sin(2 * math.pi * k / sides) * binormal))
                      for k in range(sides)])
    for i in range(steps):
        a, b = rings[i], rings[(i + 1) % steps]
        for k in range(sides):
            k1 = (k + 1) % sides
            model.face(stripes[(i // 4) % 2], [a[k], b[k], b[k1], a[k1]])
    model.end_solid(first)
    # One portrait at the knot's empty heart, so the tube winds in front of it and behind it.
    model.face(portrait, [model.vertex((0.0, 0.0, 0.0))])
    for j in range(3):
        model.face(sparks, rings[(steps // 6 + j * steps // 3) % steps])
    return model


BUILDERS = [make_cowx, make_glenz, make_multiglenz, make_demo_commodore, make_amigas, make_multi,
            make_atari_ok, make_gizmo, make_dancing_tree, make_end_object3]


# ---------------------------------------------------------------------------------------------
# The show's scenes, for the fit check


def scene_angles(name, t):
    """The rotation angles, in degrees, that the show uses for an object at show time t."""
    if name == "gizmo":
        return 2 * t, 24 * t, 10 * t
    if name == "dancing_tree":
        return 0.0, 4 * t - 90, 180.0
    if name == "cowX":
        return 11 * t, 23 * t, 36 * t
    if name == "end_object3":
        return 14 * t, 13 * t, 16 * t
    return 44 * t, 63 * t, 46 * t


SCENES = {
    "cowX": [(11.85, 15.7)], "glenz": [(25.3, 33.41)], "multiglenz": [(34.1, 41.0)],
    "demo_commodore": [(43.0, 44.9)], "amigas": [(45.0, 50.9)], "multi": [(68.85, 84.05)],
    "atari_ok": [(85.0, 100.5)], "gizmo": [(100.92, 110.0)], "dancing_tree": [(111.0, 132.39)],
    "end_object3": [(143.0, 163.0)],
}
COPIES_PER_FRAME = {"multi": 2}  # multi is drawn twice over itself for most of its time


def project(vertices, t, name):
    """Rotates and projects every vertex as the show does, in single precision."""
    f32 = np.float32
    trig = []
    for a in scene_angles(name, f32(t)):
        r = f32(a) * PI_F / f32(180)
        trig.append((f32(math.sin(float(r))), f32(math.cos(float(r)))))
    (sx, cx), (sy, cy), (sz, cz) = trig
    x, y, z = vertices[:, 0], vertices[:, 1], vertices[:, 2]
    y1 = y * cx - z * sx
    z1 = y * sx + z * cx
    x2 = x * cy + z1 * sy
    z2 = z1 * cy - x * sy
    x3 = x2 * cz - y1 * sz
    y3 = x2 * sz + y1 * cz
    px = x3 / (EYE_Z - z2) * (LENS - x3) / f32(10)
    py = y3 / (EYE_Z - z2) * (LENS - y3) / f32(10)
    return px, py, z2


def check_model(model, boxes):
    """Checks one object against the show's tables and screen, its bob pictures drawn as `boxes` (from
    picture_boxes); stops the tool on the first fault.

    Returns a line of the figures it measured."""
    name = model.name
    if len(model.vertices) > MAX_VERTICES:
        fail("%s: %d vertices, more than %d" % (name, len(model.vertices), MAX_VERTICES))
    if len(model.materials) > MAX_MATERIAL:
        fail("%s: %d materials, more than %d" % (name, len(model.materials), MAX_MATERIAL))
    drawn = 0
    bob_vertices, line_or_polygon_vertices = set(), set()
    picture_faces = []
    for material, indices in model.faces:
        if len(set(indices)) != len(indices):
            fail("%s: a %s face repeats a vertex" % (name, material.kind))
        if material.kind in ("doublesided", "singlesided") and len(indices) < 3:
            fail("%s: a %s face has %d vertices" % (name, material.kind, len(indices)))
        if material.kind == "line" and len(indices) < 2:
            fail("%s: a line face has one vertex" % name)
        drawn += len(indices) if material.kind == "bob" else 1
        if material.kind == "bob" and not material.draws_picture():
            bob_vertices.update(indices)
        elif material.kind not in ("bob", "singlebob"):
            line_or_polygon_vertices.update(indices)
        if material.draws_picture():
            picture_faces.append((material, indices))
    if drawn > MAX_DRAWN_FACES:
        fail("%s: %d faces after splitting bobs, more than %d" % (name, drawn, MAX_DRAWN_FACES))
    pictures_per_frame = sum(len(i) if m.kind == "bob" else 1 for m, i in picture_faces) * COPIES_PER_FRAME.get(name, 1)
    if pictures_per_frame > MAX_PICTURE_BOBS_PER_FRAME:
        fail("%s: %d picture bobs in one frame, more than %d" % (name, pictures_per_frame, MAX_PICTURE_BOBS_PER_FRAME))
    for first, end in model.solids:
        check_closed(model, first, end)
    if model.brightest is not None:
        for material in model.materials:
            bright = relative_luminance(brightest_colour(material))
            if bright > model.brightest:
                fail("%s: %s reaches a relative luminance of %.3f, more than %.3f" % (
                    name, material.name, bright, model.brightest))

    vertices = np.array(model.vertices, dtype=np.float32)
    # Every picture the object draws, as a row of weights over the vertices that places it: a bob picture
    # stands on its vertex, a single-bob picture on the average of its face's vertices.
    places, box, factor = [], [], []
    for material, indices in picture_faces:
        groups = [[i] for i in indices] if material.kind == "bob" else [indices]
        scale = (PICTURE_SCALE if material.kind == "bob" else SINGLE_BOB_PICTURE_SCALE)[material.picture]
        for group in groups:
            row = np.zeros(len(vertices), dtype=np.float32)
            row[group] = 1.0 / len(group)
            places.append(row)
            box.append(boxes[material.picture])
            factor.append(scale)
    places = np.array(places, dtype=np.float32).reshape(len(places), len(vertices))
    left, top, right, bottom = np.array(box, dtype=np.float32).reshape(len(box), 4).T
    factor = np.array(factor, dtype=np.float32)
    bobs = np.array(sorted(bob_vertices), dtype=np.int64)
    others = np.array(sorted(line_or_polygon_vertices), dtype=np.int64)
    extent_x = extent_y = 0.0
    nearest = 1e9
    for start, end in SCENES[name]:
        frames = int(math.floor((end - start) / FRAME_STEP)) + 1
        for n in range(frames + 1):
            t = min(start + n * FRAME_STEP, end)
            px, py, z = project(vertices, t, name)
            nearest = min(nearest, float(z.min()) - float(EYE_Z))
            for group, margin in ((others, 0.0), (bobs, BOB_RADIUS)):
                if len(group):
                    extent_x = max(extent_x, float(np.abs(px[group]).max()) + margin)
                    extent_y = max(extent_y, float(np.abs(py[group]).max()) + margin)
            if len(places):
                # The bob scale the show gives a picture at its depth, times the picture's own factor.
                size = np.clip((2000.0 - places @ z) * 0.0001, 0.01, 0.5) * factor
                x, y = places @ px, places @ py
                extent_x = max(extent_x, float(np.maximum(-(x + left * size), x + right * size).max()))
                extent_y = max(extent_y, float(np.maximum(-(y + top * size), y + bottom * size).max()))
    if nearest < EYE_MARGIN:
        fail("%s: a vertex comes within %.0f units of the eye plane" % (name, nearest))
    if extent_x > HALF_W or extent_y > HALF_H:
        fail("%s: reaches %.0f x %.0f pixels from the screen centre, beyond 960 x 540" % (name, extent_x, extent_y))
    kinds = sorted({(m.kind, m.picture) for m, _ in model.faces}, key=lambda k: (KINDS[k[0]], k[1]))
    return ("%-15s %4d vertices %4d file faces %4d drawn faces %3d pictures/frame  reach %3.0f x %3.0f px  "
               "eye gap %4.0f  kinds %s" % (
                   name, len(model.vertices), len(model.faces), drawn, pictures_per_frame, extent_x, extent_y,
                   nearest, " ".join("%s/%d" % k for k in kinds)))


def check_closed(model, first, end):
    """A closed solid uses every edge once in each direction, so all its faces turn the same way."""
    edges = {}
    for _, indices in model.faces[first:end]:
        for i in range(len(indices)):
            edge = (indices[i], indices[(i + 1) % len(indices)])
            edges[edge] = edges.get(edge, 0) + 1
    for (a, b), count in edges.items():
        if count != 1 or edges.get((b, a)) != 1:
            fail("%s: a solid is open or turned inside out at the edge %d-%d" % (model.name, a + 1, b + 1))


# ---------------------------------------------------------------------------------------------
# Writing

OBJ_KEYWORDS = {"usemtl", "v", "vn", "s", "f"}
MTL_KEYWORDS = {"newmtl", "Kd", "d", "Ks", "Ka"}


def number(x):
    text = "%.2f" % x
    return "0.00" if text == "-0.00" else text


def comment(text, keywords):
    line = "# " + text
    if any(token in keywords for token in line.split(" ")):
        fail("comment would be read as data: %r" % line)
    return line


def write_model(model, out_dir):
    obj = [comment("%s: %s" % (model.name, model.title), OBJ_KEYWORDS),
           comment("Made by %s from code; change the tool and run it again." % TOOL, OBJ_KEYWORDS),
           "mtllib %s.mtl" % model.name,
           "o %s" % model.name]
    obj += ["v %s %s %s" % tuple(number(c) for c in p) for p in model.vertices]
    current = None
    for material, indices in model.faces:
        if material is not current:
            obj.append("usemtl " + material.name)
            current = material
        obj.append("f " + " ".join(str(i + 1) for i in indices))
    mtl = [comment("%s: materials, named mat_number_kind_picture" % model.name, MTL_KEYWORDS),
           comment("Made by %s from code; change the tool and run it again." % TOOL, MTL_KEYWORDS)]
    for m in model.materials:
        mtl += ["newmtl " + m.name, "Kd %s %s %s" % tuple("%.3f" % c for c in m.colour), "d %.3f" % m.opacity, ""]
    for ext, lines in ((".obj", obj), (".mtl", mtl)):
        with open(os.path.join(out_dir, model.name + ext), "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(lines).rstrip("\n") + "\n")


def main():
    parser = argparse.ArgumentParser(description="Build the show's ten 3D objects.")
    parser.add_argument("--out", default=os.path.join(ROOT, "filez"))
    parser.add_argument("--quiet", action="store_true", help="do not print the check figures")
    args = parser.parse_args()
    if not os.path.isdir(args.out):
        fail("no output folder %s" % args.out)
    models = [build() for build in BUILDERS]
    boxes = picture_boxes()
    figures = [check_model(model, boxes) for model in models]
    for model in models:
        write_model(model, args.out)
    if not args.quiet:
        print("\n".join(figures))


if __name__ == "__main__":
    main()
