"""The drawing kit of the object builders: materials, the model they build into, and the shapes they are
made of (lathes, extrusions, bands, turns), with a seeded generator. Also the tool's one way to stop."""

import math
import sys

import numpy as np

KINDS = {"doublesided": 1, "singlesided": 2, "line": 3, "bob": 4, "singlebob": 5}


def fail(message):
    """Stops the tool with one line on standard error."""
    sys.stderr.write("make_models: " + message + "\n")
    sys.exit(1)


def number(x):
    text = "%.2f" % x
    return "0.00" if text == "-0.00" else text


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


def signed_volume(vertices, faces):
    """Six times the volume enclosed by the faces; positive when (p2-p1)x(p3-p1) points outwards."""
    total = 0.0
    for f in faces:
        a = np.array(vertices[f[0]])
        for i in range(1, len(f) - 1):
            b, c = np.array(vertices[f[i]]), np.array(vertices[f[i + 1]])
            total += float(np.dot(a, np.cross(b, c)))
    return total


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
