"""Shared drawing kit of the picture tool: the palette, Cairo canvases, pixel text and PNG output."""
import io
import math
import os

import cairo
import numpy as np
from PIL import Image, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets", "pictures")


def fatal(message):
    raise SystemExit("pictures: " + message)


def source_lines(name):
    """The numbered lines of a source file in assets/pictures/, without comments and blank lines."""
    path = os.path.join(ASSETS, name)
    try:
        with open(path, encoding="ascii") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as error:
        fatal("cannot read %s: %s" % (path, getattr(error, "strerror", None) or error))
    lines = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].rstrip()
        if line.strip():
            lines.append((path, number, line))
    return lines


def load_palette():
    colours = {}
    for path, number, line in source_lines("palette.txt"):
        parts = line.split()
        if len(parts) != 4 or not all(p.isdigit() and int(p) <= 255 for p in parts[1:]):
            fatal("%s:%d: expected a name and three numbers from 0 to 255" % (path, number))
        colours[parts[0]] = tuple(int(v) for v in parts[1:])
    return colours


PALETTE = load_palette()


def rgb(name, alpha=1.0):
    """A palette colour as Cairo's (r, g, b, a) in 0..1."""
    r, g, b = PALETTE[name]
    return (r / 255.0, g / 255.0, b / 255.0, alpha)


def mix(a, b, t):
    """A colour t of the way from palette colour a to palette colour b, as Cairo's (r, g, b, 1)."""
    ca, cb = PALETTE[a], PALETTE[b]
    return tuple((ca[i] + (cb[i] - ca[i]) * t) / 255.0 for i in range(3)) + (1.0,)


class Canvas:
    """A Cairo image surface with the few drawing moves every picture uses: fill with an ink outline."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        self.ink_width = 8.0

    def colour(self, c):
        if isinstance(c, str):
            c = rgb(c)
        self.ctx.set_source_rgba(*c)

    def paint(self, c):
        self.colour(c)
        self.ctx.paint()

    def shape(self, path, fill, outline=True, width=None):
        """Draws a path made by the callable `path`, filled with `fill` and stroked in ink."""
        ctx = self.ctx
        ctx.new_path()
        path(ctx)
        if fill is not None:
            if isinstance(fill, cairo.Pattern):
                ctx.set_source(fill)
            else:
                self.colour(fill)
            ctx.fill_preserve()
        if outline:
            self.colour(outline if isinstance(outline, (str, tuple)) else "ink")
            ctx.set_line_width(width if width is not None else self.ink_width)
            ctx.stroke()
        ctx.new_path()

    def rect(self, x, y, w, h, fill, outline=True, radius=0.0, width=None):
        self.shape(lambda c: rounded_rect(c, x, y, w, h, radius), fill, outline, width)

    def ellipse(self, cx, cy, rx, ry, fill, outline=True, width=None):
        def path(c):
            c.save()
            c.translate(cx, cy)
            c.scale(rx, ry)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()

        self.shape(path, fill, outline, width)

    def poly(self, points, fill, outline=True, width=None, closed=True):
        def path(c):
            c.move_to(*points[0])
            for p in points[1:]:
                c.line_to(*p)
            if closed:
                c.close_path()

        self.shape(path, fill, outline, width)

    def line(self, points, colour="ink", width=None):
        self.poly(points, None, colour, width, closed=False)

    def paint_array(self, rgba):
        """Paints a (height, width, 4) array of straight colours in 0..1 over the canvas."""
        premultiplied = np.empty((self.height, self.width, 4), np.uint8)
        a = np.clip(rgba[..., 3], 0.0, 1.0)
        for dst, src in ((0, 2), (1, 1), (2, 0)):
            premultiplied[..., dst] = np.rint(np.clip(rgba[..., src], 0.0, 1.0) * a * 255.0)
        premultiplied[..., 3] = np.rint(a * 255.0)
        stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, self.width)
        if stride != self.width * 4:
            fatal("unexpected Cairo row stride %d for width %d" % (stride, self.width))
        layer = cairo.ImageSurface.create_for_data(memoryview(premultiplied), cairo.FORMAT_ARGB32, self.width,
                                                   self.height, stride)
        self.ctx.set_source_surface(layer, 0, 0)
        self.ctx.paint()
        layer.finish()

    def image(self, alpha=True):
        """The canvas as a PIL image, un-premultiplied, RGBA or RGB (composited over black)."""
        self.surface.flush()
        data = np.ndarray((self.height, self.width, 4), np.uint8, self.surface.get_data()).copy()
        bgra = data.astype(np.uint32)
        a = bgra[:, :, 3]
        out = np.zeros((self.height, self.width, 4), np.uint8)
        for dst, src in ((0, 2), (1, 1), (2, 0)):
            channel = bgra[:, :, src]
            if alpha:
                safe = np.where(a == 0, 1, a)
                channel = np.where(a == 0, 0, (channel * 255 + safe // 2) // safe)
            out[:, :, dst] = np.minimum(channel, 255)
        out[:, :, 3] = a
        if alpha:
            return Image.fromarray(out, "RGBA")
        return Image.fromarray(out[:, :, :3], "RGB")


def rounded_rect(ctx, x, y, w, h, r):
    if r <= 0:
        ctx.rectangle(x, y, w, h)
        return
    ctx.move_to(x + r, y)
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def linear(x0, y0, x1, y1, stops):
    """A linear gradient through (offset, colour) stops; colours are palette names or tuples."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, c in stops:
        g.add_color_stop_rgba(offset, *(rgb(c) if isinstance(c, str) else c))
    return g


def radial(cx, cy, r, stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for offset, c in stops:
        g.add_color_stop_rgba(offset, *(rgb(c) if isinstance(c, str) else c))
    return g


# Pillow 10.1 made load_default() return a scalable TrueType font when FreeType is there, and kept the old
# bitmap font under load_default_imagefont(); the pictures are drawn with the bitmap font on every version.
_FONT = getattr(ImageFont, "load_default_imagefont", ImageFont.load_default)()


def text_mask(text):
    """The built-in bitmap font of the imaging library as a 0/1 numpy mask (11 pixels tall)."""
    mask = _FONT.getmask(text, mode="1")
    w, h = mask.size
    return (np.array(mask, np.uint8).reshape(h, w) > 0).astype(np.uint8)


def pixel_text(canvas, text, x, y, scale, colour, align="left"):
    """Writes chunky pixel text on a canvas: each font pixel becomes a scale x scale square."""
    m = text_mask(text)
    h, w = m.shape
    if align == "centre":
        x -= w * scale / 2.0
    ctx = canvas.ctx
    canvas.colour(colour)
    for j in range(h):
        for i in range(w):
            if m[j, i]:
                ctx.rectangle(x + i * scale, y + j * scale, scale, scale)
    ctx.fill()
    return w * scale


def png_bytes(image):
    """Fixed PNG settings and no metadata, so the same pixels always give the same bytes."""
    out = io.BytesIO()
    image.save(out, format="PNG", compress_level=6, optimize=False)
    return out.getvalue()


def value_noise(width, height, seed, cells, octaves=4):
    """Smooth seeded noise in 0..1: random values on a coarse grid, resized bicubically, summed over
    octaves of doubling detail and halving weight."""
    rng = Rng(seed)
    total = np.zeros((height, width), np.float32)
    weight, norm = 1.0, 0.0
    for octave in range(octaves):
        cw, ch = cells * 2 ** octave, max(2, int(cells * 2 ** octave * height / width))
        grid = np.array([[rng.uniform() for _ in range(cw)] for _ in range(ch)], np.float32)
        layer = Image.fromarray(grid, "F").resize((width, height), Image.BICUBIC)
        total += np.asarray(layer, np.float32) * np.float32(weight)
        norm += weight
        weight *= 0.5
    return np.clip(total / norm, 0.0, 1.0)


def luminance(rgb8):
    """Relative luminance (sRGB) of an array of 8-bit colours."""
    c = np.asarray(rgb8, np.float64) / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


class Rng:
    """A small seeded generator (xorshift32) so that textures do not depend on any library's randomness."""

    def __init__(self, seed):
        self.state = (seed & 0xFFFFFFFF) or 0x9E3779B9

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, lo=0.0, hi=1.0):
        return lo + (hi - lo) * (self.next() / 4294967296.0)
