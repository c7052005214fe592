"""The six bob pictures that ride on the 3D objects: bold, light shapes with ink outlines on transparency.

The show multiplies them by face colours and draws them from 1 % to 100 % of their size, so every subject
fills its canvas, keeps its details large and stays mostly light so that the tint shows.
"""
import math

import cairo
import numpy as np
from PIL import Image

from common import Canvas, rgb

BOB_W, BOB_H = 1492, 946     # pixels of a bob picture
INK = 18.0                   # outline width, pixels
WEDGE_SIZE = (1094, 734)     # the wedge computer's picture is smaller than the others
WEDGE_INK = 14.0


def bob_picture(draw, size=(BOB_W, BOB_H), ink=INK):
    """One bob picture: `draw(canvas)` on a transparent canvas of `size` pixels, its outlines `ink` wide."""
    cv = Canvas(*size)
    cv.ink_width = ink
    draw(cv)
    return cv.image()


def draw_cow(cv):
    """A cow seen from the side, its head turned to the viewer, with a bell on its collar."""
    # tail first, behind the body
    cv.line([(300, 380), (230, 470), (215, 640)], "ink", 22)
    cv.ellipse(212, 668, 30, 44, "ink", outline=False)
    legs = [(360, "cream"), (470, "white"), (900, "cream"), (1010, "white")]
    for x, fill in legs:
        cv.rect(x, 560, 96, 300, fill, radius=30)
        cv.rect(x - 4, 812, 104, 60, "ink", radius=18)
    # udder
    cv.ellipse(690, 650, 110, 70, "pink")
    for dx in (-55, 0, 55):
        cv.rect(690 + dx - 14, 700, 28, 50, "pink", radius=12)
    # body with its patches clipped inside
    body = lambda c: blob(c, 740, 470, 470, 220, 0.16)
    cv.shape(body, "white", outline=False)
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    for px, py, rx, ry, a in ((520, 360, 170, 120, 0.4), (860, 560, 190, 120, -0.3), (980, 330, 110, 90, 0.9),
                              (330, 560, 110, 140, 0.1)):
        ctx.save()
        ctx.translate(px, py)
        ctx.rotate(a)
        ctx.new_path()
        blob(ctx, 0, 0, rx, ry, 0.25)
        ctx.restore()
        cv.colour("ink")
        ctx.fill()
    ctx.restore()
    cv.shape(body, None)
    # head, facing the viewer a little
    cv.poly([(1150, 260), (1110, 190), (1180, 215)], "cream")  # horn
    cv.poly([(1330, 250), (1390, 170), (1390, 250)], "cream")
    cv.ellipse(1075, 300, 80, 40, "white")  # ear
    cv.ellipse(1415, 300, 80, 40, "white")
    cv.shape(lambda c: blob(c, 1245, 360, 150, 150, 0.05), "white")
    cv.ellipse(1200, 300, 60, 70, "ink", outline=False)  # patch over one eye
    cv.ellipse(1245, 480, 150, 95, "pink")
    cv.ellipse(1195, 485, 22, 30, "ink", outline=False)
    cv.ellipse(1295, 485, 22, 30, "ink", outline=False)
    for ex in (1195, 1300):
        cv.ellipse(ex, 340, 34, 40, "white", width=10)
        cv.ellipse(ex + 6, 346, 18, 22, "ink", outline=False)
        cv.ellipse(ex + 12, 336, 7, 7, "white", outline=False)
    # bell on a collar
    cv.line([(1110, 600), (1245, 655), (1370, 600)], "red", 26)
    cv.shape(lambda c: c.arc(1245, 700, 42, 0, 2 * math.pi), "yellow")


def blob(ctx, cx, cy, rx, ry, wobble):
    """A soft rounded body outline: an ellipse with a gentle wobble, so shapes look drawn, not stamped."""
    n = 48
    for i in range(n + 1):
        a = 2 * math.pi * i / n
        r = 1.0 + wobble * 0.35 * math.sin(3 * a + 0.7) + wobble * 0.2 * math.cos(5 * a)
        x, y = cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def draw_badger(cv):
    """The group's mascot: a badger's head and shoulders in a headset, like a portrait badge."""
    cx = 746
    # shoulders in a hoodie
    cv.shape(lambda c: _shoulders(c, cx), "blue")
    cv.line([(cx - 120, 760), (cx - 90, 900)], "white", 16)
    cv.line([(cx + 120, 760), (cx + 90, 900)], "white", 16)
    # ears
    for s in (-1, 1):
        cv.ellipse(cx + s * 250, 190, 80, 80, "grey")
        cv.ellipse(cx + s * 250, 195, 40, 40, "ink", outline=False)
    # head: grey cheeks, white face, two dark stripes
    head = lambda c: _head(c, cx)
    cv.shape(head, "grey", outline=False)
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    head(ctx)
    ctx.clip()
    cv.shape(lambda c: _stripe(c, cx, 0), "white", outline=False)
    for s in (-1, 1):
        cv.shape(lambda c, s=s: _stripe(c, cx, s), "ink", outline=False)
    ctx.restore()
    cv.shape(head, None)
    # eyes inside the stripes
    for s in (-1, 1):
        cv.ellipse(cx + s * 120, 360, 42, 46, "white", width=10)
        cv.ellipse(cx + s * 112, 368, 22, 26, "ink", outline=False)
        cv.ellipse(cx + s * 104, 358, 8, 8, "white", outline=False)
    # nose and smile
    cv.ellipse(cx, 560, 64, 42, "ink", outline=False)
    cv.ellipse(cx - 18, 548, 16, 10, "grey", outline=False)
    cv.line([(cx, 600), (cx, 630)], "ink", 12)
    ctx.new_path()
    ctx.arc(cx - 40, 630, 40, 0.1, math.pi - 0.4)
    cv.colour("ink")
    ctx.set_line_width(12)
    ctx.stroke()
    ctx.arc(cx + 40, 630, 40, 0.4, math.pi - 0.1)
    ctx.stroke()
    # headset: band over the head, ear cups, microphone
    ctx.new_path()
    ctx.arc(cx, 370, 320, math.pi * 1.08, math.pi * 1.92)
    cv.colour("ink")
    ctx.set_line_width(48)
    ctx.stroke()
    ctx.set_line_width(28)
    cv.colour("red")
    ctx.arc(cx, 370, 320, math.pi * 1.08, math.pi * 1.92)
    ctx.stroke()
    for s in (-1, 1):
        cv.rect(cx + s * 320 - 60, 310, 120, 190, "red", radius=50)
        cv.rect(cx + s * 320 - 30, 345, 60, 120, "ink", outline=False, radius=24)
    cv.line([(cx + 350, 470), (cx + 300, 620), (cx + 160, 680)], "ink", 20)
    cv.ellipse(cx + 150, 684, 36, 30, "ink", outline=False)


def _shoulders(ctx, cx):
    ctx.move_to(cx - 520, 946)
    ctx.curve_to(cx - 520, 760, cx - 380, 680, cx - 180, 670)
    ctx.line_to(cx + 180, 670)
    ctx.curve_to(cx + 380, 680, cx + 520, 760, cx + 520, 946)
    ctx.close_path()


def _head(ctx, cx):
    ctx.move_to(cx, 110)
    ctx.curve_to(cx + 240, 110, cx + 330, 260, cx + 320, 420)
    ctx.curve_to(cx + 310, 560, cx + 170, 720, cx, 730)
    ctx.curve_to(cx - 170, 720, cx - 310, 560, cx - 320, 420)
    ctx.curve_to(cx - 330, 260, cx - 240, 110, cx, 110)
    ctx.close_path()


def _stripe(ctx, cx, side):
    """side 0: the white face band; -1 or 1: a dark stripe from the nose over one eye to the crown."""
    if side == 0:
        ctx.move_to(cx - 250, 90)
        ctx.curve_to(cx - 250, 300, cx - 190, 560, cx - 110, 740)
        ctx.line_to(cx + 110, 740)
        ctx.curve_to(cx + 190, 560, cx + 250, 300, cx + 250, 90)
        ctx.close_path()
        return
    s = side
    ctx.move_to(cx + s * 40, 90)
    ctx.curve_to(cx + s * 50, 260, cx + s * 60, 420, cx + s * 50, 540)
    ctx.line_to(cx + s * 110, 540)
    ctx.curve_to(cx + s * 190, 420, cx + s * 200, 250, cx + s * 170, 90)
    ctx.close_path()


def _affine(ctx, origin, ex, ey):
    """Maps the unit square onto the parallelogram origin + u*ex + v*ey."""
    ctx.transform(cairo.Matrix(ex[0], ex[1], ey[0], ey[1], origin[0], origin[1]))


def _keyboard(cv, origin, ex, ey, rows, cols, key, accent_cols=(), accent="orange", gap=0.18):
    """A grid of keys on a parallelogram (the keyboard of a home computer seen from above the front)."""
    ctx = cv.ctx
    for j, row in enumerate(rows):
        offset, count = row
        for i in range(count):
            ctx.save()
            _affine(ctx, origin, ex, ey)
            x0 = (offset + i) / cols
            y0 = j / len(rows)
            ctx.new_path()
            ctx.rectangle(x0 + gap / cols / 2, y0 + gap / len(rows) / 2, (1 - gap) / cols, (1 - gap) / len(rows))
            ctx.restore()
            cv.colour(accent if i in accent_cols else key)
            ctx.fill_preserve()
            cv.colour("ink")
            ctx.set_line_width(5)
            ctx.stroke()


def draw_breadbox(cv):
    """A rounded-top home computer with a keyboard and a column of orange function keys (in a 1492 x 946 box)."""
    # front face
    cv.poly([(150, 600), (1250, 600), (1300, 780), (100, 780)], "brown")
    # sloping top (keyboard plane), drawn as a parallelogram
    top = [(330, 220), (1380, 220), (1250, 600), (150, 600)]
    cv.poly(top, "tan")
    cv.line([(330, 220), (150, 600)], "ink", INK)
    # right side
    cv.poly([(1380, 220), (1420, 400), (1300, 780), (1250, 600)], "brown")
    origin, ex, ey = (360, 270), (920, 0), (-170, 300)
    rows = [(0, 16), (0.6, 15), (0.9, 14), (1.3, 13), (3.5, 8)]
    _keyboard(cv, origin, ex, ey, rows, 17, "slate", accent_cols=())
    # function keys at the right end of the keyboard
    for j in range(4):
        y = 280 + j * 70
        x = 1300 - j * 22
        cv.poly([(x, y), (x + 60, y), (x + 48, y + 50), (x - 12, y + 50)], "orange", width=6)
    # a power light and a rainbow stripe on the front face
    cv.ellipse(1180, 680, 18, 18, "red", width=6)
    for k, c in enumerate(("red", "orange", "yellow", "green", "sky")):
        cv.rect(200 + k * 56, 650, 48, 70, c, width=6)


def draw_wedge(cv):
    """A low wedge-shaped computer with the keyboard in its slope and a floppy slot in its side (1094 x 734)."""
    cv.poly([(90, 520), (980, 520), (1010, 640), (60, 640)], "grey")
    cv.poly([(200, 150), (900, 150), (980, 520), (90, 520)], "cream")
    cv.poly([(900, 150), (1040, 250), (1050, 560), (1010, 640), (980, 520)], "tan")
    # floppy slot and eject button on the side
    cv.poly([(1000, 330), (1038, 356), (1040, 380), (1002, 354)], "ink", width=6)
    cv.rect(1014, 400, 20, 26, "slate", width=5)
    # the keyboard fills the front of the slope; the top strip is the case's ridged lid
    for k in range(6):
        y = 170 + k * 14
        cv.line([(210 + k * 1, y), (890 - k * 1, y)], "grey", 6)
    origin, ex, ey = (210, 270), (700, 0), (-100, 230)
    rows = [(0, 14), (0.5, 13), (0.8, 13), (1.2, 12), (3.0, 7)]
    _keyboard(cv, origin, ex, ey, rows, 15, "white", accent_cols=(0,), accent="grey")
    cv.rect(150, 560, 160, 40, "slate", radius=8, width=6)
    cv.ellipse(860, 580, 14, 14, "green", width=5)
    cv.ellipse(920, 580, 14, 14, "red", width=5)


def draw_tower(cv):
    """A tower-case computer in three-quarter view with drive bays, vents and a power light (1492 x 946)."""
    x0, x1, y0, y1 = 560, 900, 90, 880
    depth = (240, -70)
    # side and top
    cv.poly([(x1, y0), (x1 + depth[0], y0 + depth[1]), (x1 + depth[0], y1 + depth[1]), (x1, y1)], "grey")
    cv.poly([(x0, y0), (x0 + depth[0], y0 + depth[1]), (x1 + depth[0], y0 + depth[1]), (x1, y0)], "white")
    cv.rect(x0, y0, x1 - x0, y1 - y0, "cream")
    # bays
    cv.rect(x0 + 40, y0 + 50, 260, 90, "white", width=10)
    cv.rect(x0 + 70, y0 + 86, 200, 16, "ink", outline=False)
    cv.rect(x0 + 40, y0 + 160, 260, 90, "white", width=10)
    cv.rect(x0 + 70, y0 + 196, 200, 16, "ink", outline=False)
    cv.rect(x0 + 90, y0 + 280, 160, 70, "white", width=10)
    cv.rect(x0 + 110, y0 + 305, 120, 12, "ink", outline=False)
    cv.rect(x0 + 230, y0 + 330, 14, 10, "slate", outline=False)
    # power button, lights
    cv.ellipse(x0 + 90, y0 + 430, 40, 40, "red", width=10)
    cv.ellipse(x0 + 210, y0 + 420, 14, 14, "green", width=6)
    cv.ellipse(x0 + 260, y0 + 420, 14, 14, "yellow", width=6)
    # vents
    for k in range(7):
        y = y0 + 520 + k * 32
        cv.line([(x0 + 60, y), (x1 - 60, y)], "slate", 12)
    # side panel vents
    for k in range(5):
        y = y0 + 460 + k * 50
        cv.line([(x1 + 60, y - 20), (x1 + 180, y - 55)], "slate", 12)
    # feet
    cv.rect(x0 + 20, y1, 70, 30, "ink", outline=False)
    cv.rect(x1 - 90, y1, 70, 30, "ink", outline=False)


def chequered_ball():
    """A red-and-white chequered ball, tilted, lit from the upper left; rendered per pixel at 2x in the
    ball's own square, then boxed down."""
    scale = 2
    radius = 440
    size = 2 * radius + 8  # the ball's square, with a margin for the antialiased rim
    n = size * scale
    r = radius * scale
    y, x = np.mgrid[0:n, 0:n].astype(np.float32)
    nx = (x + 0.5 - n / 2) / r
    ny = (y + 0.5 - n / 2) / r
    d2 = nx * nx + ny * ny
    inside = d2 <= 1.0
    nz = np.sqrt(np.clip(1.0 - d2, 0.0, 1.0))
    tilt, spin = math.radians(22.0), math.radians(12.0)
    # turn the surface point about the view axis (tilt), then about the vertical axis (spin)
    px = nx * math.cos(tilt) + ny * math.sin(tilt)
    py = -nx * math.sin(tilt) + ny * math.cos(tilt)
    qx = px * math.cos(spin) + nz * math.sin(spin)
    qz = -px * math.sin(spin) + nz * math.cos(spin)
    lon = np.arctan2(qx, qz)
    lat = np.arcsin(np.clip(py, -1.0, 1.0))
    cells = (np.floor(lon / (math.pi / 8)) + np.floor(lat / (math.pi / 8))).astype(np.int32) % 2
    red = np.array(rgb("red")[:3], np.float32) * 255
    white = np.array(rgb("white")[:3], np.float32) * 255
    base = np.where(cells[..., None] == 0, red, white)
    light = np.array([-0.45, -0.55, 0.70], np.float32)
    light /= np.linalg.norm(light)
    lambert = np.clip(nx * light[0] + ny * light[1] + nz * light[2], 0.0, 1.0)
    shade = 0.55 + 0.45 * lambert
    spec = lambert ** 40 * 0.6
    colour = np.clip(base * shade[..., None] + spec[..., None] * 255, 0, 255)
    rim = (d2 > (1.0 - 36.0 * scale / r)) & inside
    colour[rim] = np.array(rgb("ink")[:3], np.float32) * 255
    alpha = np.where(inside, np.float32(255.0), np.float32(0.0))
    rgba = np.dstack([colour * (alpha[..., None] / 255.0), alpha])
    # box filter down to the final size: premultiplied average, then un-premultiply
    small = rgba.reshape(size, scale, size, scale, 4).mean(axis=(1, 3))
    a = small[..., 3]
    square = np.zeros((size, size, 4), np.uint8)
    safe = np.where(a == 0, 1, a)
    for i in range(3):
        square[..., i] = np.where(a == 0, 0, np.clip(np.rint(small[..., i] * 255.0 / safe), 0, 255))
    square[..., 3] = np.rint(a)
    out = np.zeros((BOB_H, BOB_W, 4), np.uint8)
    top, left = BOB_H // 2 - size // 2, BOB_W // 2 - size // 2
    out[top:top + size, left:left + size] = square
    return Image.fromarray(out, "RGBA")
