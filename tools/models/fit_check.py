"""The fit check: turns each object over every frame of the scenes that draw it, as the show does, and
stops the tool when it would leave the screen, come near the eye plane, overflow the show's tables or frame
budget, or shine too bright under the end credits."""

import math
import os
import re

import numpy as np

from kit import KINDS, fail

def read_screen_centre():
    """The screen's centre, from the show's own screen size in src/common/screen.h."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "common", "screen.h")
    with open(path) as header:
        sizes = dict(re.findall(r"constexpr unsigned (show_width|show_height)\s*=\s*(\d+);", header.read()))
    if len(sizes) != 2:
        fail("cannot read the screen size from %s" % os.path.normpath(path))
    return int(sizes["show_width"]) / 2, int(sizes["show_height"]) / 2


# How the show turns and projects an object.
EYE_Z = np.float32(-2104.0)      # eye plane, model units
LENS = np.float32(-14220.0)      # projection factor, model units
PI_F = np.float32(3.1415927)
HALF_W, HALF_H = read_screen_centre()  # pixels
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


def draws_picture(material, picture_scales):
    """Whether a face of this material draws a bob picture; `picture_scales` gives, by face kind, the scale
    factor of each picture the show draws."""
    return material.picture in picture_scales.get(material.kind, {})


def relative_luminance(rgb):
    """Relative luminance of an 8-bit sRGB colour, 0 for black to 1 for white."""
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in (v / 255.0 for v in rgb)]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def brightest_colour(material):
    """The brightest colour the show can draw a face of this material in, at full shade."""
    if material.kind not in BRIGHTEST_SHADE:
        return (255.0, 0.0, 0.0)  # outlines are drawn in pure red whatever their material
    return tuple(min(255.0, c * 255.0 * BRIGHTEST_SHADE[material.kind]) for c in material.colour)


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


def check_model(model, boxes, picture_scales):
    """Checks one object against the show's tables and screen, its bob pictures drawn as `boxes` (from
    picture_boxes) at the factors of `picture_scales` (see draws_picture); stops the tool on the first fault.

    Returns a line of the figures it measured."""
    name = model.name
    if len(model.vertices) > MAX_VERTICES:
        fail("%s: %d vertices, more than %d" % (name, len(model.vertices), MAX_VERTICES))
    if len(model.materials) > MAX_MATERIAL:
        fail("%s: %d materials, more than %d" % (name, len(model.materials), MAX_MATERIAL))
    drawn, bob_vertices, line_or_polygon_vertices, picture_faces = check_faces(model, picture_scales)
    pictures_per_frame = sum(len(i) if m.kind == "bob" else 1 for m, i in picture_faces) * COPIES_PER_FRAME.get(name, 1)
    if pictures_per_frame > MAX_PICTURE_BOBS_PER_FRAME:
        fail("%s: %d picture bobs in one frame, more than %d" % (name, pictures_per_frame, MAX_PICTURE_BOBS_PER_FRAME))
    for first, end in model.solids:
        check_closed(model, first, end)
    check_brightness(model)

    vertices = np.array(model.vertices, dtype=np.float32)
    pictures = picture_places(vertices, picture_faces, boxes, picture_scales)
    bobs = np.array(sorted(bob_vertices), dtype=np.int64)
    others = np.array(sorted(line_or_polygon_vertices), dtype=np.int64)
    extent_x, extent_y, nearest = sweep_scenes(name, vertices, bobs, others, pictures)
    if nearest < EYE_MARGIN:
        fail("%s: a vertex comes within %.0f units of the eye plane" % (name, nearest))
    if extent_x > HALF_W or extent_y > HALF_H:
        fail("%s: reaches %.0f x %.0f pixels from the screen centre, beyond %.0f x %.0f"
             % (name, extent_x, extent_y, HALF_W, HALF_H))
    kinds = sorted({(m.kind, m.picture) for m, _ in model.faces}, key=lambda k: (KINDS[k[0]], k[1]))
    return ("%-15s %4d vertices %4d file faces %4d drawn faces %3d pictures/frame  reach %3.0f x %3.0f px  "
               "eye gap %4.0f  kinds %s" % (
                   name, len(model.vertices), len(model.faces), drawn, pictures_per_frame, extent_x, extent_y,
                   nearest, " ".join("%s/%d" % k for k in kinds)))


def check_faces(model, picture_scales):
    """Checks each face's vertices and the faces the show draws once bob faces are split. Returns that number
    of faces, the vertices drawn as plain bobs, the vertices of lines and polygons, and the faces that draw
    bob pictures."""
    name = model.name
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
        if material.kind == "bob" and not draws_picture(material, picture_scales):
            bob_vertices.update(indices)
        elif material.kind not in ("bob", "singlebob"):
            line_or_polygon_vertices.update(indices)
        if draws_picture(material, picture_scales):
            picture_faces.append((material, indices))
    if drawn > MAX_DRAWN_FACES:
        fail("%s: %d faces after splitting bobs, more than %d" % (name, drawn, MAX_DRAWN_FACES))
    return drawn, bob_vertices, line_or_polygon_vertices, picture_faces


def check_brightness(model):
    """Under the end credits, no material may reach the object's ceiling of relative luminance."""
    if model.brightest is not None:
        for material in model.materials:
            bright = relative_luminance(brightest_colour(material))
            if bright > model.brightest:
                fail("%s: %s reaches a relative luminance of %.3f, more than %.3f" % (
                    model.name, material.name, bright, model.brightest))


def picture_places(vertices, picture_faces, boxes, picture_scales):
    """Every picture the object draws, as a row of weights over the vertices that places it: a bob picture
    stands on its vertex, a single-bob picture on the average of its face's vertices. Returns those rows, the
    pictures' boxes as left, top, right and bottom columns, and their scale factors."""
    places, box, factor = [], [], []
    for material, indices in picture_faces:
        groups = [[i] for i in indices] if material.kind == "bob" else [indices]
        scale = picture_scales[material.kind][material.picture]
        for group in groups:
            row = np.zeros(len(vertices), dtype=np.float32)
            row[group] = 1.0 / len(group)
            places.append(row)
            box.append(boxes[material.picture])
            factor.append(scale)
    places = np.array(places, dtype=np.float32).reshape(len(places), len(vertices))
    left, top, right, bottom = np.array(box, dtype=np.float32).reshape(len(box), 4).T
    factor = np.array(factor, dtype=np.float32)
    return places, (left, top, right, bottom), factor


def sweep_scenes(name, vertices, bobs, others, pictures):
    """Turns the object over every frame of its scenes. Returns how far it reaches from the screen centre,
    across and down, in pixels, and how near its vertices come to the eye plane, in model units."""
    places, (left, top, right, bottom), factor = pictures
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
    return extent_x, extent_y, nearest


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
