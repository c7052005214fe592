"""The large pictures: the tall background, the tree, the closing Morse picture, the then-and-now portraits,
the small creature and the dial emblem."""
import math
import os

import numpy as np
from PIL import Image

from bobs import blob, draw_breadbox
from common import ASSETS, Canvas, Rng, fatal, linear, luminance, pixel_text, radial, source_lines, value_noise

# The luminance below which pure red text (255, 0, 0) keeps a contrast of 4.5:1.
DARK_LIMIT = 0.0083


# The tall background: the horizon's row, and the end of the rows the flashing beat words pass over while the
# picture climbs (rows 0 to 1622, with a margin).
HORIZON = 1990
WORDS_END = 1640


def background():
    """1920 x 2261: a night sky that deepens towards a glowing horizon and a grid floor at the bottom,
    seen only when the picture has climbed to its top (100 s to 111 s)."""
    w, h = 1920, 2261
    cv = Canvas(w, h)
    # The rows under the words stay dark enough for pure red text (4.5:1). The horizon below them is only seen
    # once no word flashes any more.
    cv.rect(0, 0, w, h, linear(0, 0, 0, HORIZON, [(0, (0.016, 0.016, 0.05, 1)), (0.55, (0.03, 0.02, 0.075, 1)),
                                                   (WORDS_END / HORIZON, (0.04, 0.02, 0.08, 1)),
                                                   (1, (0.16, 0.04, 0.2, 1))]),
            outline=False)
    _nebula(cv, w, h)
    _stars(cv, w)
    _ringed_planet(cv)
    _sinking_sun(cv, w)
    _grid_floor(cv, w, h)
    image = np.asarray(cv.image(alpha=False)).copy()
    _darken_under_words(image)
    return Image.fromarray(image, "RGB")


def _nebula(cv, w, h):
    """Wisps of deep violet and sea-green nebula; blue weighs little in luminance, so they can show."""
    wisps = value_noise(w, WORDS_END + 200, 2261, 5)
    hue = value_noise(w, WORDS_END + 200, 1922, 3, octaves=2)
    glow = np.clip((wisps - 0.45) * 3.0, 0.0, 1.0) ** 1.5
    violet, sea = np.array([0.07, 0.015, 0.33]), np.array([0.0, 0.06, 0.18])
    colour = violet * hue[..., None] + sea * (1.0 - hue[..., None])
    fade = np.clip((WORDS_END + 200 - np.arange(WORDS_END + 200)) / 200.0, 0.0, 1.0)[:, None]
    layer = np.zeros((h, w, 4), np.float32)
    layer[:WORDS_END + 200, :, :3] = colour
    layer[:WORDS_END + 200, :, 3] = glow * 0.8 * fade
    cv.paint_array(layer)


def _stars(cv, w):
    """Stars, dim enough to stay under the beat words."""
    rng = Rng(1988)
    for _ in range(900):
        x, y = rng.uniform(0, w), rng.uniform(0, HORIZON - 300)
        r = rng.uniform(0.8, 2.2)
        tone = rng.uniform(0.4, 1.0)
        cv.ellipse(x, y, r, r, (0.05 * tone, 0.05 * tone, 0.2 * tone, 1), outline=False)


def _ringed_planet(cv):
    """A faint ringed planet, off to the right of the words; the far half of its ring passes behind it."""
    ctx = cv.ctx

    def ring(start, end):
        ctx.save()
        ctx.translate(1660, 560)
        ctx.rotate(-0.3)
        ctx.scale(1, 0.22)
        ctx.new_path()
        ctx.arc(0, 0, 210, start, end)
        ctx.restore()
        cv.colour((0.12, 0.07, 0.2, 1))
        ctx.set_line_width(10)
        ctx.stroke()

    ring(math.pi, 2 * math.pi)
    cv.ellipse(1660, 560, 120, 120, radial(1620, 520, 160, [(0, (0.09, 0.05, 0.16, 1)), (1, (0.03, 0.02, 0.07, 1))]),
               outline=False)
    ring(0, math.pi)


def _sinking_sun(cv, w):
    """The sun sinking into the horizon, cut by dark bands, and its glow up to the words' rows."""
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    ctx.rectangle(0, 0, w, HORIZON)
    ctx.clip()
    sun = radial(960, HORIZON, 330, [(0, "yellow"), (0.6, "orange"), (1, "red")])
    ctx.new_path()
    ctx.arc(960, HORIZON, 300, 0, 2 * math.pi)
    ctx.set_source(sun)
    ctx.fill()
    ctx.save()
    ctx.new_path()
    ctx.arc(960, HORIZON, 300, 0, 2 * math.pi)
    ctx.clip()
    for k in range(7):
        y = HORIZON - 40 - k * 38
        cv.rect(600, y, 720, 8 + (6 - k) * 2.2, (0.05, 0.02, 0.09, 1), outline=False)
    ctx.restore()
    glow = radial(960, HORIZON, HORIZON - WORDS_END, [(0, (0.9, 0.3, 0.4, 0.35)), (1, (0.9, 0.3, 0.4, 0.0))])
    ctx.rectangle(0, WORDS_END, w, HORIZON - WORDS_END)
    ctx.set_source(glow)
    ctx.fill()
    ctx.restore()


def _grid_floor(cv, w, h):
    """The grid floor below the horizon, its lines running to the vanishing point."""
    floor = linear(0, HORIZON, 0, h, [(0, (0.1, 0.02, 0.14, 1)), (1, (0.02, 0.0, 0.04, 1))])
    cv.rect(0, HORIZON, w, h - HORIZON, floor, outline=False)
    for k in range(-22, 23):
        cv.line([(960 + k * 40, HORIZON), (960 + k * 260, h)], (0.75, 0.25, 0.7, 0.55), 3)
    for k in range(1, 12):
        y = HORIZON + (h - HORIZON) * (k / 11.0) ** 1.8
        cv.line([(0, y), (w, y)], (0.75, 0.25, 0.7, 0.55), 3)
    cv.line([(0, HORIZON), (w, HORIZON)], "pink", 4)


def _darken_under_words(image):
    """Keeps every row the words can pass over under the limit, whatever the layers above added up to."""
    top = image[:WORDS_END].astype(np.float64)
    for _ in range(3):
        over = luminance(top) > DARK_LIMIT
        scale = (DARK_LIMIT / np.maximum(luminance(top), 1e-9)) ** (1 / 2.2)
        top[over] *= scale[over][:, None]
        top = np.floor(top)
    image[:WORDS_END] = top.astype(np.uint8)


def dance_tree():
    """1920 x 1080: a blossoming tree on a dark hill under the moon, for the tree section."""
    w, h = 1920, 1080
    cv = Canvas(w, h)
    cv.rect(0, 0, w, h, linear(0, 0, 0, 820, [(0, (0.02, 0.03, 0.08, 1)), (1, (0.1, 0.06, 0.2, 1))]), outline=False)
    rng = Rng(2020)
    for _ in range(260):
        x, y = rng.uniform(0, w), rng.uniform(0, 760)
        r = rng.uniform(0.8, 2.4)
        cv.ellipse(x, y, r, r, (0.55, 0.55, 0.7, rng.uniform(0.3, 0.8)), outline=False)
    _moon(cv)
    _blossom_tree(cv)
    _hills_and_cottage(cv)
    return cv.image(alpha=False)


def _moon(cv):
    """The moon with a soft halo, up in the corner the words leave free."""
    mx, my = 170, 170
    cv.ellipse(mx, my, 240, 240, radial(mx, my, 240, [(0, (1, 0.95, 0.8, 0.25)), (1, (1, 0.95, 0.8, 0))]),
               outline=False)
    cv.ellipse(mx, my, 88, 88, "cream", outline=False)
    cv.ellipse(mx - 30, my - 20, 18, 18, "tan", outline=False)
    cv.ellipse(mx + 30, my + 30, 12, 12, "tan", outline=False)


def _blossom_tree(cv):
    """The tree, right of the lines of text (they reach x = 1427 in rows 130 to 379), with its falling petals."""
    ctx = cv.ctx
    ctx.save()
    ctx.translate(260, 0)
    trunk = [(1380, 830), (1392, 700), (1370, 600), (1400, 500)]
    cv.line(trunk, "ink", 70)
    cv.line(trunk, "brown", 50)
    for branch in ([(1380, 620), (1290, 540), (1250, 470)], [(1395, 560), (1490, 480), (1540, 420)],
                   [(1400, 500), (1380, 400), (1410, 300)], [(1390, 680), (1500, 610)]):
        cv.line(branch, "ink", 34)
        cv.line(branch, "brown", 20)
    # canopy: clusters of blossom, darker at the back
    rng = Rng(77)
    for layer, colours in enumerate((("purple", "deep"), ("pink", "purple"), ("pink", "cream"))):
        for _ in range(26):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(0, 1) ** 0.6
            x = 1400 + math.cos(a) * d * 180
            y = 400 + math.sin(a) * d * 185
            r = rng.uniform(45, 85) * (1.0 - 0.2 * layer)
            fill = radial(x - r * 0.3, y - r * 0.3, r * 1.3, [(0, colours[1]), (1, colours[0])])
            cv.ellipse(x, y, r, r, fill, outline="ink", width=6)
    # falling petals
    for _ in range(40):
        x, y = rng.uniform(1180, 1660), rng.uniform(500, 800)
        cv.ellipse(x, y, 7, 4, "pink", outline=False)
    ctx.restore()


def _hills_and_cottage(cv):
    """Distant hills, then the near hill with a cottage whose window glows with a screen, and a row of pines."""
    # the hill: pure black, so the grey note lines at the bottom keep all the contrast they can have
    def hill(c):
        c.move_to(0, 826)
        c.curve_to(500, 816, 900, 796, 1380, 790)
        c.curve_to(1650, 786, 1800, 810, 1920, 830)
        c.line_to(1920, 1080)
        c.line_to(0, 1080)
        c.close_path()

    def far_hills(c):
        c.move_to(0, 760)
        c.curve_to(300, 690, 520, 720, 760, 740)
        c.curve_to(1000, 760, 1150, 700, 1400, 720)
        c.curve_to(1650, 740, 1800, 700, 1920, 720)
        c.line_to(1920, 900)
        c.line_to(0, 900)
        c.close_path()

    cv.shape(far_hills, (0.06, 0.04, 0.12, 1), outline=False)
    cv.shape(hill, (0, 0, 0, 1), outline=False)
    cv.poly([(300, 830), (300, 752), (380, 700), (460, 752), (460, 830)], (0, 0, 0, 1), outline=False)
    cv.rect(420, 690, 22, 44, (0, 0, 0, 1), outline=False)  # chimney
    cv.rect(330, 760, 56, 40, radial(358, 780, 80, [(0, (0.36, 0.82, 0.81, 0.5)), (1, (0.36, 0.82, 0.81, 0))]),
            outline=False)
    cv.rect(340, 766, 36, 28, "cyan", outline=False)
    cv.line([(358, 766), (358, 794)], (0, 0, 0, 1), 4)
    cv.line([(340, 780), (376, 780)], (0, 0, 0, 1), 4)
    for k in range(30):
        x = 900 + k * 32
        y = 800 - (x - 900) * 0.01 + (0 if x < 1380 else (x - 1380) * 0.07)
        cv.poly([(x - 8, y + 12), (x, y - 14 - (k % 3) * 6), (x + 8, y + 12)], (0, 0, 0, 1), outline=False)


def load_morse():
    """The rows of the closing call and the Morse alphabet they are keyed in, from morse.txt."""
    path = os.path.join(ASSETS, "morse.txt")
    table, rows = {}, []
    for path, number, line in source_lines("morse.txt"):
        key, _, value = line.partition(" ")
        if key == "message" and value.strip():
            rows.append(value.strip())
        elif len(key) == 1 and value.strip() and set(value.strip()) <= {".", "-"}:
            table[key] = value.strip()
        else:
            fatal("%s:%d: expected 'message TEXT' or a character and its dots and dashes" % (path, number))
    if not rows:
        fatal("%s: no message line" % path)
    for ch in "".join(rows):
        if ch != " " and ch not in table:
            fatal("%s: the message uses %r, which has no Morse code" % (path, ch))
    return rows, table


def morse_units(message, table):
    """Keys a message as (start, length, letter) marks in Morse units (dot 1, dash 3; gaps 1, 3 and 7)
    and returns them with the message's whole length; letter is set on the first mark of each letter."""
    marks, t = [], 0
    words = message.split()
    for wi, word in enumerate(words):
        for ci, ch in enumerate(word):
            for si, sym in enumerate(table[ch]):
                length = 1 if sym == "." else 3
                marks.append((t, length, ch if si == 0 else ""))
                t += length
                if si < len(table[ch]) - 1:
                    t += 1
            if ci < len(word) - 1:
                t += 3
        if wi < len(words) - 1:
            t += 7
    return marks, t


# The rows of the end credits' lines on the screen (top, bottom), with the closing picture under them: twelve
# small lines of 21 pixels and three large ones of 41, each row 1.2 times its size.
CREDIT_ROWS = ([(y, y + 25) for y in (20, 60, 100, 140, 180, 220, 260, 300, 780, 820, 900, 940)] +
               [(y, y + 49) for y in (400, 470, 560)])
RING_FLOOR = 770  # the mast's rings keep above this row, clear of the credit line at y 780


def morse_code():
    """1920 x 1080: the closing picture. A radio mast keys the call in Morse across the dark band that the
    end credits leave free (y 620 to 770); everything under the credit lines stays near black."""
    w, h = 1920, 1080
    cv = Canvas(w, h)
    cv.rect(0, 0, w, h, (0, 0, 0, 1), outline=False)
    cv.rect(0, 0, w, h, radial(1740, 260, 900, [(0, (0.06, 0.08, 0.2, 1)), (1, (0.0, 0.0, 0.0, 1))]),
            outline=False)
    rng = Rng(145)
    for _ in range(160):
        x, y = rng.uniform(1520, w), rng.uniform(0, 1000)
        r = rng.uniform(0.8, 2.0)
        alpha = rng.uniform(0.15, 0.35)
        # no star under a line of the credits: only the dark sky lies under their glyphs
        if not any(top - r - 2 <= y <= bottom + r + 2 for top, bottom in CREDIT_ROWS):
            cv.ellipse(x, y, r, r, (0.7, 0.7, 0.8, alpha), outline=False)
    # A moon in the corner the credits leave free (x > 1330, y 345 to 560), and a radio mast below the
    # last credit lines, its light and rings kept dim wherever a line of text can reach.
    cv.ellipse(1700, 440, 105, 105, radial(1700, 440, 105, [(0, (1, 0.95, 0.8, 0.16)), (1, (1, 0.95, 0.8, 0))]),
               outline=False)
    cv.ellipse(1700, 440, 62, 62, "cream", outline=False)
    cv.ellipse(1728, 426, 56, 58, (0, 0, 0, 1), outline=False)
    top, base, half = (1690, 840), 1080, 54
    ctx = cv.ctx
    for k, radius in enumerate((70, 130, 190)):
        # each ring ends above the credit line at y 780 that runs past the mast
        reach = math.degrees(math.asin(min(1.0, (top[1] - 14 - RING_FLOOR) / radius)))
        ctx.new_path()
        ctx.arc(top[0], top[1] - 14, radius, math.radians(-180 + max(20, reach)), math.radians(-max(20, reach)))
        cv.colour((0.36, 0.82, 0.81, 0.34 - k * 0.08))
        ctx.set_line_width(6)
        ctx.stroke()
    legs = [(top[0] - 6, top[1]), (top[0] - half, base), (top[0] + half, base), (top[0] + 6, top[1])]
    cv.line(legs[:2], "slate", 9)
    cv.line(legs[2:], "slate", 9)
    for k in range(5):
        y0 = top[1] + (base - top[1]) * k / 5
        y1 = top[1] + (base - top[1]) * (k + 1) / 5
        w0 = 6 + (half - 6) * k / 5
        w1 = 6 + (half - 6) * (k + 1) / 5
        cv.line([(top[0] - w0, y0), (top[0] + w1, y1)], "slate", 5)
        cv.line([(top[0] + w0, y0), (top[0] - w1, y1)], "slate", 5)
        cv.line([(top[0] - w1, y1), (top[0] + w1, y1)], "slate", 5)
    cv.ellipse(top[0], top[1] - 14, 34, 34, radial(top[0], top[1] - 14, 34, [(0, (1, 0.3, 0.2, 0.7)),
                                                                           (1, (1, 0.3, 0.2, 0))]), outline=False)
    cv.ellipse(top[0], top[1] - 14, 10, 10, "red", outline=False)
    # the call, keyed row by row across the free band, all rows on one unit so dots match
    rows, table = load_morse()
    keyed = [morse_units(row, table) for row in rows]
    left, right, band_top, band_bottom = 60, 1560, 622, 768
    unit = (right - left) / max(length for _, length in keyed)
    pitch = (band_bottom - band_top) / len(rows)
    height = min(unit, pitch * 0.3)
    for r, (marks, _) in enumerate(keyed):
        y = band_top + pitch * r + height
        for start, length, letter in marks:
            x0 = left + start * unit
            x1 = x0 + length * unit
            for spread, alpha in ((9, 0.12), (5, 0.25)):
                cv.rect(x0 + 1 - spread, y - height / 2 - spread, x1 - x0 - 2 + 2 * spread, height + 2 * spread,
                        (0.95, 0.55, 0.2, alpha), outline=False, radius=height / 2 + spread - 0.5)
            cv.rect(x0 + 1, y - height / 2, x1 - x0 - 2, height, "yellow", outline=False, radius=height / 2 - 0.5)
            if letter:
                pixel_text(cv, letter, x0, y + height, 2, "cyan")
    return cv.image(alpha=False)


def gizmo():
    """494 x 470: a small round creature with big ears and a spark for a tail; drawn at a fifth of its size."""
    cv = Canvas(494, 470)
    cv.ink_width = 12
    cv.poly([(380, 330), (450, 270), (425, 320), (480, 300), (420, 380), (440, 335), (390, 360)], "yellow")
    for s in (-1, 1):
        cv.poly([(247 + s * 60, 150), (247 + s * 210, 30), (247 + s * 150, 210)], "purple")
        cv.poly([(247 + s * 90, 155), (247 + s * 185, 70), (247 + s * 145, 180)], "pink", outline=False)
    cv.shape(lambda c: blob(c, 247, 270, 170, 160, 0.1), "purple")
    cv.ellipse(247, 320, 100, 95, "cream", outline=False)
    for s in (-1, 1):
        cv.ellipse(247 + s * 62, 230, 52, 60, "white")
        cv.ellipse(247 + s * 56, 240, 30, 38, "ink", outline=False)
        cv.ellipse(247 + s * 48, 226, 11, 11, "white", outline=False)
    cv.ellipse(247, 292, 18, 12, "ink", outline=False)
    ctx = cv.ctx
    ctx.new_path()
    ctx.arc(247, 300, 36, 0.3, math.pi - 0.3)
    cv.colour("ink")
    ctx.set_line_width(10)
    ctx.stroke()
    for s in (-1, 1):
        cv.ellipse(247 + s * 90, 430, 56, 26, "purple")
    return cv.image()


def spectrum():
    """800 x 554: the dial emblem: a ringed disc with rainbow stripes and a sine wave running through it."""
    cv = Canvas(800, 554)
    cx, cy, r = 400, 277, 262
    ctx = cv.ctx
    cv.ellipse(cx, cy, r, r, "night", width=16)
    ctx.save()
    ctx.new_path()
    ctx.arc(cx, cy, r - 8, 0, 2 * math.pi)
    ctx.clip()
    for k, c in enumerate(("red", "yellow", "green", "cyan")):
        x = 300 + k * 70
        cv.poly([(x, 554), (x + 60, 554), (x + 360, 0), (x + 300, 0)], c, outline=False)
    ctx.restore()
    for k in range(60):
        a = k * math.pi / 30
        inner = r - (46 if k % 5 == 0 else 28)
        cv.line([(cx + math.cos(a) * inner, cy + math.sin(a) * inner),
                 (cx + math.cos(a) * (r - 14), cy + math.sin(a) * (r - 14))], "white" if k % 5 == 0 else "grey",
                8 if k % 5 == 0 else 5)
    wave = [(x, cy - 120 * math.sin((x - 20) / 760 * 4 * math.pi)) for x in range(20, 781, 4)]
    cv.line(wave, "ink", 34)
    cv.line(wave, "lime", 18)
    cv.ellipse(cx, cy, 46, 46, "white", width=12)
    cv.ellipse(cx, cy, 16, 16, "red", outline=False)
    cv.line([(cx, cy), (cx, cy - r + 60)], "white", 14)
    return cv.image()


def _person(cv, age):
    """The same person in 1988 (age 0) and in 2020 (age 1), head and shoulders, at the machine."""
    cx = 300
    hair = "brown" if age == 0 else "grey"
    # shoulders: a striped jumper then, a workshop apron now
    def body(c):
        c.move_to(40, 934)
        c.curve_to(40, 700, 140, 620, 240, 610)
        c.line_to(360, 610)
        c.curve_to(460, 620, 560, 700, 560, 934)
        c.close_path()

    cv.shape(body, "red" if age == 0 else "teal")
    if age == 0:
        ctx = cv.ctx
        ctx.save()
        ctx.new_path()
        body(ctx)
        ctx.clip()
        for k in range(5):
            cv.rect(0, 680 + k * 60, 600, 22, "yellow", outline=False)
        ctx.restore()
        cv.shape(body, None)
    else:
        cv.poly([(200, 680), (400, 680), (420, 934), (180, 934)], "tan")
        cv.line([(200, 680), (240, 610)], "ink", 10)
        cv.line([(400, 680), (360, 610)], "ink", 10)
    cv.rect(cx - 45, 520, 90, 110, "tan")
    # hair behind the head
    if age == 0:
        cv.shape(lambda c: blob(c, cx, 330, 200, 200, 0.35), hair)
    else:
        cv.ellipse(cx, 360, 170, 180, hair)
    cv.ellipse(cx, 400, 140, 165, "tan")
    if age == 0:
        cv.shape(lambda c: blob(c, cx, 270, 160, 80, 0.3), hair, outline=False)
    else:
        cv.ellipse(cx, 260, 120, 40, hair, outline=False)
        cv.shape(lambda c: _beard(c, cx), "cream")
    for s in (-1, 1):
        cv.ellipse(cx + s * 55, 390, 18, 20, "white", width=5)
        cv.ellipse(cx + s * 55 + 4, 394, 9, 11, "ink", outline=False)
        cv.line([(cx + s * 30, 350 - age * 8), (cx + s * 80, 345)], hair if age == 0 else "ink", 10)
    if age == 1:
        for s in (-1, 1):
            cv.ellipse(cx + s * 55, 392, 40, 32, None, outline="ink", width=8)
        cv.line([(cx - 15, 390), (cx + 15, 390)], "ink", 8)
    cv.line([(cx, 410), (cx - 12, 460), (cx + 6, 462)], "ink", 6)
    ctx = cv.ctx
    ctx.new_path()
    ctx.arc(cx, 470, 40, 0.35, math.pi - 0.35)
    cv.colour("ink")
    ctx.set_line_width(7)
    ctx.stroke()


def _beard(ctx, cx):
    ctx.move_to(cx - 130, 440)
    ctx.curve_to(cx - 120, 580, cx - 40, 610, cx, 610)
    ctx.curve_to(cx + 40, 610, cx + 120, 580, cx + 130, 440)
    ctx.curve_to(cx + 80, 480, cx + 40, 500, cx, 500)
    ctx.curve_to(cx - 40, 500, cx - 80, 480, cx - 130, 440)
    ctx.close_path()


def portrait(year):
    """600 x 934: the maker in 1988, lit by a television, and in 2020, in the workshop of rescued machines."""
    w, h = 600, 934
    cv = Canvas(w, h)
    cv.ink_width = 9
    if year == 1988:
        cv.rect(0, 0, w, h, linear(0, 0, 0, h, [(0, "deep"), (1, "night")]), outline=False)
        # a poster on the bedroom wall
        cv.rect(24, 24, 150, 200, "purple", width=8)
        pixel_text(cv, "1988", 99, 40, 3, "cream", align="centre")
        cv.ellipse(99, 120, 34, 34, "yellow", width=6)
        cv.poly([(40, 210), (99, 150), (158, 210)], "ink", outline=False)
        cv.rect(0, 0, w, h, radial(300, 980, 700, [(0, (0.36, 0.82, 0.81, 0.45)), (1, (0.36, 0.82, 0.81, 0))]),
                outline=False)
    else:
        cv.rect(0, 0, w, h, linear(0, 0, 0, h, [(0, "navy"), (1, "night")]), outline=False)
        # shelves of rescued machines
        for k, y in enumerate((190, 420)):
            cv.rect(0, y, w, 18, "brown")
            ctx = cv.ctx
            ctx.save()
            ctx.translate(20 + k * 280, y - 120)
            ctx.scale(0.17, 0.17)
            cv.ink_width = 40
            draw_breadbox(cv)
            ctx.restore()
            cv.ink_width = 9
        cv.rect(400, 300, 140, 120, "cream", radius=14)
        cv.rect(416, 314, 108, 78, "teal", radius=10, width=5)
        cv.rect(0, 0, w, h, radial(300, 980, 700, [(0, (1, 0.85, 0.5, 0.3)), (1, (1, 0.85, 0.5, 0))]),
                outline=False)
    _person(cv, 0 if year == 1988 else 1)
    # the same home computer in front of both: new then, opened up and being mended now
    ctx = cv.ctx
    ctx.save()
    ctx.translate(60, 700)
    ctx.scale(0.33, 0.33)
    cv.ink_width = 26
    draw_breadbox(cv)
    ctx.restore()
    cv.ink_width = 9
    if year == 1988:
        cv.rect(0, 0, w, h, radial(300, 760, 260, [(0, (0.36, 0.82, 0.81, 0.18)), (1, (0.36, 0.82, 0.81, 0))]),
                outline=False)
    else:
        ctx.save()
        ctx.translate(430, 760)
        ctx.rotate(-0.5)
        cv.rect(0, -14, 150, 28, "red", radius=12)
        cv.rect(-60, -8, 64, 16, "grey", radius=4)
        cv.poly([(-60, -5), (-96, 0), (-60, 5)], "slate", width=5)
        ctx.restore()
        for k in range(3):
            cv.line([(372 - k * 8, 770 - k * 26), (382 - k * 8, 752 - k * 26)], (0.9, 0.9, 0.9, 0.5 - k * 0.12), 6)
    # the last rows stay dark: the year is written just below the picture
    cv.rect(0, h - 16, w, 16, "ink", outline=False)
    return cv.image(alpha=False)

