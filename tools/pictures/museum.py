"""The thirteen museum cards that glide in at the lower left: one machine or piece of gear each.

Each card is 720 x 568 and is drawn with its centre at about (520, 905), so only its top 460 rows are on
screen; the name plate and the exhibit stand in that part, the plinth runs off the bottom edge.
"""
import math

from bobs import _blob, draw_breadbox, draw_tower, draw_wedge
from common import Canvas, linear, pixel_text, radial, rounded_rect

CARD_W, CARD_H = 720, 568
VISIBLE_H = 460


def card(number, title, draw, wall="navy"):
    cv = Canvas(CARD_W, CARD_H)
    ctx = cv.ctx
    frame = lambda c: rounded_rect(c, 6, 6, CARD_W - 12, CARD_H - 12, 30)
    ctx.save()
    ctx.new_path()
    frame(ctx)
    ctx.clip()
    cv.shape(lambda c: c.rectangle(0, 0, CARD_W, CARD_H), linear(0, 0, 0, 400, [(0, "deep"), (1, wall)]),
             outline=False)
    cv.shape(lambda c: c.rectangle(0, 0, CARD_W, CARD_H),
             radial(360, 40, 460, [(0, (1, 0.95, 0.8, 0.28)), (1, (1, 0.95, 0.8, 0.0))]), outline=False)
    # floor and plinth
    cv.rect(0, 390, CARD_W, CARD_H - 390, linear(0, 390, 0, CARD_H, [(0, "slate"), (1, "ink")]), outline=False)
    cv.line([(0, 390), (CARD_W, 390)], "ink", 6)
    ctx.save()
    draw(cv)
    ctx.restore()
    ctx.restore()
    cv.ink_width = 6
    # name plate at the top, exhibit number on the right
    cv.rect(24, 22, 300, 40, "cream", radius=8, width=5)
    pixel_text(cv, "QBX MUSEUM", 40, 31, 2, "ink")
    cv.rect(CARD_W - 124, 22, 100, 40, "yellow", radius=8, width=5)
    pixel_text(cv, "No.%02d" % number, CARD_W - 74, 31, 2, "ink", align="centre")
    # the exhibit's label, on the plinth below the visible part
    cv.rect(160, 478, 400, 46, "cream", radius=8, width=5)
    pixel_text(cv, title, 360, 490, 2, "ink", align="centre")
    cv.shape(frame, None, "ink", 12)
    return cv.image()


def _fit(cv, box_w, box_h, x, y, w):
    """Scales a drawing made for a box_w x box_h canvas so that it is w wide with its top-left at (x, y)."""
    s = w / box_w
    cv.ctx.translate(x, y)
    cv.ctx.scale(s, s)


def exhibit_breadbox(cv):
    _fit(cv, 1492, 946, 70, 60, 580)
    cv.ink_width = 18
    draw_breadbox(cv)


def exhibit_wedge(cv):
    _fit(cv, 1094, 734, 90, 50, 540)
    cv.ink_width = 14
    draw_wedge(cv)


def exhibit_tower(cv):
    _fit(cv, 1492, 946, 46, 52, 552)
    cv.ink_width = 18
    draw_tower(cv)


def exhibit_monitor(cv):
    cv.ink_width = 7
    cv.poly([(290, 330), (430, 330), (470, 392), (250, 392)], "grey")
    cv.rect(170, 80, 380, 270, "cream", radius=26)
    cv.rect(200, 106, 320, 210, "ink", radius=30, width=6)
    cv.rect(212, 116, 296, 190, "teal", outline=False, radius=28)
    for k, line in enumerate(("READY.", "10 PRINT", '"HELLO"', "RUN")):
        pixel_text(cv, line, 232, 130 + k * 36, 3, "lime")
    cv.rect(232 + 4 * 21, 130 + 3 * 36 + 2, 18, 30, "lime", outline=False)
    cv.ellipse(500, 334, 8, 8, "red", width=3)


def exhibit_floppies(cv):
    cv.ink_width = 7
    # a big soft disk, slightly turned
    ctx = cv.ctx
    ctx.save()
    ctx.translate(250, 240)
    ctx.rotate(-0.12)
    cv.rect(-140, -140, 280, 280, "slate", radius=6)
    cv.ellipse(0, 0, 36, 36, "cream")
    cv.ellipse(0, 0, 16, 16, "ink", outline=False)
    cv.rect(-20, 56, 40, 80, "ink", outline=False, radius=18)
    cv.rect(-110, -130, 120, 60, "white", width=4)
    pixel_text(cv, "DEMO", -96, -116, 3, "red")
    ctx.restore()
    # two hard-shell disks
    for k, (x, y, a, c) in enumerate(((450, 230, 0.1, "blue"), (520, 300, 0.25, "red"))):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        cv.rect(-100, -100, 200, 200, c, radius=6)
        cv.rect(-56, -100, 112, 70, "grey", width=5)
        cv.rect(10, -92, 30, 54, c, outline=False)
        cv.rect(-74, -6, 148, 100, "white", width=5)
        pixel_text(cv, "DISK %d" % (k + 1), 0, 20, 3, "ink", align="centre")
        ctx.restore()


def exhibit_joystick(cv):
    cv.ink_width = 8
    cv.shape(lambda c: _blob(c, 360, 330, 210, 56, 0.05), "ink")
    cv.rect(160, 250, 400, 90, "slate", radius=24)
    cv.poly([(160, 270), (560, 270), (560, 300), (160, 300)], "grey", outline=False)
    cv.ellipse(360, 262, 70, 26, "grey")
    cv.line([(360, 262), (330, 110)], "ink", 34)
    cv.line([(360, 262), (330, 110)], "slate", 20)
    cv.ellipse(326, 98, 40, 40, "red")
    cv.ellipse(314, 86, 12, 10, "pink", outline=False)
    cv.ellipse(210, 262, 28, 14, "red")
    cv.line([(520, 300), (600, 330), (640, 380)], "ink", 10)


def exhibit_cassette(cv):
    cv.ink_width = 7
    cv.rect(130, 160, 460, 200, "grey", radius=18)
    cv.rect(150, 180, 260, 150, "slate", radius=10)
    cv.rect(168, 196, 224, 118, "cream", radius=6, width=5)
    for x in (232, 328):
        cv.ellipse(x, 250, 30, 30, "white", width=5)
        for k in range(6):
            a = k * math.pi / 3
            cv.line([(x, 250), (x + 22 * math.cos(a), 250 + 22 * math.sin(a))], "ink", 4)
    cv.rect(250, 290, 60, 20, "ink", outline=False)
    for k, c in enumerate(("ink", "ink", "ink", "red", "ink", "ink")):
        cv.rect(430 + (k % 3) * 50, 190 + (k // 3) * 70, 40, 56, "cream" if c == "ink" else "red", radius=4, width=5)
    cv.ellipse(560, 190 + 70 * 2 - 10, 10, 10, "green", width=3)
    cv.line([(130, 300), (60, 340), (60, 390)], "ink", 10)


def exhibit_repair(cv):
    cv.ink_width = 6
    ctx = cv.ctx
    cv.rect(110, 150, 420, 230, "green", radius=8)
    for k in range(14):
        y = 170 + k * 15
        cv.line([(120, y), (520, y + (k % 3) * 4)], (0.1, 0.42, 0.2, 1), 3)
    for x, y, w, h in ((150, 180, 140, 60), (320, 180, 90, 60), (150, 270, 90, 70), (270, 270, 140, 70),
                       (440, 190, 60, 150)):
        cv.rect(x, y, w, h, "ink", width=3)
        for i in range(int(w / 16)):
            cv.line([(x + 8 + i * 16, y - 6), (x + 8 + i * 16, y)], "grey", 4)
            cv.line([(x + 8 + i * 16, y + h), (x + 8 + i * 16, y + h + 6)], "grey", 4)
    pixel_text(cv, "CPU", 220, 200, 2, "grey", align="centre")
    # soldering iron with a wisp of smoke
    ctx.save()
    ctx.translate(500, 120)
    ctx.rotate(0.55)
    cv.rect(-10, -10, 160, 44, "red", radius=20)
    cv.rect(-70, 0, 62, 24, "grey", radius=6)
    cv.poly([(-70, 4), (-110, 12), (-70, 20)], "slate")
    ctx.restore()
    for k in range(3):
        cv.line([(430 - k * 12, 110 - k * 30), (444 - k * 12, 90 - k * 30)], (0.9, 0.9, 0.9, 0.6 - k * 0.15), 6)


def exhibit_printer(cv):
    cv.ink_width = 7
    # paper with tractor holes and printed lines coming out of the back
    cv.poly([(210, 60), (510, 60), (530, 200), (190, 200)], "white")
    for y in range(76, 200, 20):
        cv.ellipse(204 + (y - 60) * -0.1, y, 5, 5, "grey", outline=False)
        cv.ellipse(516 + (y - 60) * 0.1, y, 5, 5, "grey", outline=False)
    for k, w in enumerate((220, 180, 240, 120, 200)):
        cv.line([(240, 86 + k * 22), (240 + w, 86 + k * 22)], "navy", 6)
    cv.rect(110, 190, 500, 160, "cream", radius=16)
    cv.rect(150, 210, 420, 40, "slate", radius=8)
    cv.rect(170, 222, 380, 14, "ink", outline=False)
    for k, c in enumerate(("green", "yellow", "cream", "cream")):
        cv.rect(420 + k * 40, 290, 28, 28, c, radius=4, width=4)
    for k in range(8):
        cv.line([(140 + k * 24, 280), (140 + k * 24, 320)], "tan", 8)


def exhibit_chicken(cv):
    """The museum's chicken, standing guard on a box of disks."""
    cv.ink_width = 7
    cv.rect(170, 300, 380, 90, "brown", radius=6)
    pixel_text(cv, "DISKS", 360, 330, 3, "cream", align="centre")
    cv.line([(320, 300), (300, 250), (320, 236)], "orange", 10)
    cv.line([(390, 300), (400, 250), (420, 236)], "orange", 10)
    cv.shape(lambda c: _blob(c, 360, 200, 130, 95, 0.12), "white")
    cv.shape(lambda c: _blob(c, 300, 200, 60, 44, 0.2), "cream")  # wing
    cv.ellipse(456, 120, 62, 62, "white")
    cv.shape(lambda c: _comb(c, 456, 58), "red")
    cv.poly([(512, 120), (560, 132), (512, 146)], "yellow")
    cv.ellipse(500, 160, 12, 20, "red")
    cv.ellipse(470, 110, 12, 14, "ink", outline=False)
    cv.ellipse(474, 106, 4, 4, "white", outline=False)
    for k in range(3):
        cv.line([(236, 180 + k * 20), (200 - k * 6, 150 + k * 24)], "ink", 8)


def _comb(ctx, x, y):
    ctx.move_to(x - 40, y + 6)
    for k in range(3):
        ctx.arc(x - 26 + k * 26, y, 16, math.pi, 0)
    ctx.line_to(x + 40, y + 10)
    ctx.close_path()


def exhibit_bramble(cv):
    """A home computer as it came in from a barn, brambles and all."""
    ctx = cv.ctx
    ctx.save()
    _fit(cv, 1492, 946, 70, 70, 580)
    cv.ink_width = 18
    draw_breadbox(cv)
    ctx.restore()
    cv.ink_width = 5
    vines = [[(60, 380), (160, 300), (240, 330), (330, 250), (420, 290)],
             [(660, 390), (600, 300), (520, 320), (470, 230), (380, 200)],
             [(100, 390), (130, 260), (90, 170), (150, 110)]]
    for vine in vines:
        cv.line(vine, "ink", 14)
        cv.line(vine, "brick", 8)
    for k, (x, y) in enumerate(((160, 300), (330, 250), (600, 300), (470, 230), (130, 260), (420, 290),
                                (90, 170), (520, 320))):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(k * 1.3)
        cv.shape(lambda c: _leaf(c), "green")
        ctx.restore()
    for x, y in ((250, 330), (380, 200), (150, 110), (560, 320), (245, 300), (395, 215)):
        for dx, dy in ((0, 0), (10, 8), (-9, 9), (2, 17)):
            cv.ellipse(x + dx, y + dy, 9, 9, "purple", width=3)


def _leaf(ctx):
    ctx.move_to(0, 0)
    ctx.curve_to(18, -20, 50, -16, 60, 0)
    ctx.curve_to(50, 16, 18, 20, 0, 0)
    ctx.close_path()


def exhibit_synth(cv):
    """A music keyboard with knobs and a speaker: where the show's tune was made."""
    cv.ink_width = 7
    cv.rect(470, 80, 170, 250, "slate", radius=12)
    cv.ellipse(555, 150, 50, 50, "ink", outline=False)
    cv.ellipse(555, 150, 20, 20, "grey")
    cv.ellipse(555, 260, 60, 60, "ink", outline=False)
    cv.ellipse(555, 260, 24, 24, "grey")
    cv.poly([(70, 220), (470, 220), (500, 350), (40, 350)], "red")
    for k in range(6):
        cv.ellipse(110 + k * 56, 246, 14, 14, "cream", width=4)
    keys = 14
    for k in range(keys):
        x = 60 + k * (430 / keys)
        cv.rect(x, 280, 430 / keys, 64, "white", width=4)
    for k in (0, 1, 3, 4, 5, 7, 8, 10, 11, 12):
        x = 60 + (k + 1) * (430 / keys) - 9
        cv.rect(x, 280, 18, 38, "ink", outline=False)
    for k, y in enumerate((120, 90, 140)):
        cv.ellipse(150 + k * 80, y, 16, 12, "yellow", width=5)
        cv.line([(166 + k * 80, y), (166 + k * 80, y - 60)], "yellow", 6)


def exhibit_radio(cv):
    """A radio transceiver with a dial and a meter, a hand microphone and a Morse key."""
    cv.ink_width = 7
    cv.rect(90, 110, 440, 200, "slate", radius=14)
    cv.rect(120, 136, 200, 80, "ink", radius=6, width=4)
    pixel_text(cv, "145.000", 220, 160, 3, "orange", align="centre")
    cv.rect(350, 136, 150, 80, "cream", radius=6, width=5)
    ctx = cv.ctx
    ctx.new_path()
    ctx.arc(425, 216, 60, math.pi * 1.15, math.pi * 1.85)
    cv.colour("ink")
    ctx.set_line_width(4)
    ctx.stroke()
    cv.line([(425, 214), (460, 166)], "red", 5)
    cv.ellipse(180, 262, 30, 30, "grey")
    cv.ellipse(260, 262, 20, 20, "grey")
    cv.ellipse(420, 262, 34, 34, "grey")
    cv.line([(420, 262), (436, 240)], "ink", 6)
    # antenna lead and microphone
    cv.line([(530, 180), (600, 200), (610, 260)], "ink", 8)
    cv.rect(580, 250, 60, 100, "ink", radius=24, width=4)
    cv.rect(592, 266, 36, 20, "grey", radius=6, outline=False)
    # Morse key on the bench
    cv.rect(130, 340, 200, 30, "brown", radius=6)
    cv.line([(160, 334), (300, 322)], "grey", 12)
    cv.ellipse(300, 318, 20, 12, "ink", outline=False)


EXHIBITS = {
    "qbx_1": (1, "BREADBOX 1982", exhibit_breadbox, "navy"),
    "qbx_2": (2, "WEDGE 1987", exhibit_wedge, "teal"),
    "qbx_3": (3, "TOWER 1992", exhibit_tower, "purple"),
    "qbx_4": (4, "MONITOR 1984", exhibit_monitor, "navy"),
    "qbx_5": (5, "DISKS 1980-1995", exhibit_floppies, "teal"),
    "qbx_6": (6, "JOYSTICK 1983", exhibit_joystick, "purple"),
    "qbx_7": (7, "DATA TAPE 1982", exhibit_cassette, "navy"),
    "qbx_8": (8, "THE REPAIR BENCH", exhibit_repair, "teal"),
    "qbx_9": (9, "PRINTER 1985", exhibit_printer, "purple"),
    "QBX_kurczak": (10, "THE GUARD CHICKEN", exhibit_chicken, "navy"),
    "QBX_bramblet": (11, "FOUND IN A BARN", exhibit_bramble, "teal"),
    "QBX_beatbitch": (12, "THE MUSIC CORNER", exhibit_synth, "purple"),
    "qbx_PWML": (13, "RADIO ROOM", exhibit_radio, "navy"),
}


def museum_card(name):
    number, title, draw, wall = EXHIBITS[name]
    return card(number, title, draw, wall)
