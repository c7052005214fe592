"""The ten objects of the show, each built from the drawing kit in code."""

import math

import numpy as np

from kit import Lcg, Model, band_outline, extrude, lathe, polygon_area, rotate_x, rotate_y, rotate_z

# The end credits (lines in (172, 212, 211) and (200, 212, 211)) lie over the whole end object: at 4.5:1
# the credit lines need everything under them at a relative luminance of 0.0957 or less. The object keeps
# below 0.07, which leaves room for the closing picture's own faint glow where the two meet.
END_OBJECT_BRIGHTEST = 0.07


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
