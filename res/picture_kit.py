"""Drawing helpers shared by the picture generators (make_media.py, and
skins/make_skin.py): a canvas of colour tuples, rounded shapes, Chinese
texts from glyphs.py, and BMP, PNG and ICO writers. Standard library only.
Colours are (r, g, b) or, for pictures with alpha, (r, g, b, a)."""
import math
import struct
import zlib

from glyphs import GLYPHS

MAGENTA = (255, 0, 255)  # the key colour of the skin and mark pictures


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, amount):
    return mix(c, (255, 255, 255), amount)


def darker(c, amount):
    return mix(c, (0, 0, 0), amount)


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def get(self, x, y):
        return self.rows[y][x]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.rows[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.fill(x0, y0, x1, y0 + 1, colour)
        self.fill(x0, y1 - 1, x1, y1, colour)
        self.fill(x0, y0, x0 + 1, y1, colour)
        self.fill(x1 - 1, y0, x1, y1, colour)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        span = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            self.fill(x0, y, x1, y + 1, mix(top, bottom, (y - y0) / span))

    def hgradient(self, x0, y0, x1, y1, left, right):
        span = max(1, x1 - x0 - 1)
        for x in range(x0, x1):
            self.fill(x, y0, x + 1, y1, mix(left, right, (x - x0) / span))

    def blit(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                self.put(x0 + x, y0 + y, other.rows[y][x])

    def shape(self, cx, cy, inside, colour):
        """Sets every pixel whose offset (dx, dy) from the centre satisfies inside."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x - cx, y - cy):
                    self.rows[y][x] = colour

    def blend(self, x, y, colour, coverage):
        """Lays colour over the pixel by coverage 0..1; with alpha pictures
        the pixel's alpha grows as paint over a see-through pixel would."""
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        old = self.rows[y][x]
        rgb = mix(old[:3], colour[:3], coverage)
        if len(old) == 4:
            a_new = coverage * (colour[3] / 255 if len(colour) == 4 else 1.0)
            a_old = old[3] / 255
            a = a_new + a_old * (1 - a_new)
            if a <= 0:
                return
            rgb = tuple(int(round((colour[i] * a_new + old[i] * a_old * (1 - a_new)) / a)) for i in range(3))
            self.rows[y][x] = rgb + (int(round(a * 255)),)
        else:
            self.rows[y][x] = rgb

    def smooth_shape(self, x0, y0, x1, y1, inside, colour, samples=4):
        """Paints the points (x, y) of the box where inside(x, y), smoothed by
        samples x samples points a pixel."""
        for py in range(max(0, y0), min(self.height, y1)):
            for px in range(max(0, x0), min(self.width, x1)):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    self.blend(px, py, colour, hits / (samples * samples))


def in_rounded(x, y, x0, y0, x1, y1, radius):
    """Whether point (x, y) lies in the box with round corners."""
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def rounded(canvas, x0, y0, x1, y1, radius, colour):
    """A box with round corners, hard-edged (for pictures with a key colour)."""
    for y in range(y0, y1):
        for x in range(x0, x1):
            if in_rounded(x + 0.5, y + 0.5, x0, y0, x1, y1, radius):
                canvas.put(x, y, colour)


def smooth_rounded(canvas, x0, y0, x1, y1, radius, colour):
    canvas.smooth_shape(x0, y0, x1, y1, lambda x, y: in_rounded(x, y, x0, y0, x1, y1, radius), colour)


def disc(canvas, cx, cy, r, colour):
    canvas.smooth_shape(int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2,
                        lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)


# 3 x 5 glyphs for digits and a few letters, drawn at a scale.
TINY_FONT = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "J": ["001", "001", "001", "101", "111"], "Q": ["111", "101", "101", "111", "001"],
    "K": ["101", "110", "100", "110", "101"], "A": ["010", "101", "111", "101", "101"],
    "?": ["111", "001", "011", "000", "010"], "X": ["101", "101", "010", "101", "101"],
}


def tiny_glyph(canvas, ch, x0, y0, scale, colour):
    for gy, row in enumerate(TINY_FONT[ch]):
        for gx, bit in enumerate(row):
            if bit == "1":
                canvas.fill(x0 + gx * scale, y0 + gy * scale, x0 + (gx + 1) * scale, y0 + (gy + 1) * scale, colour)


def glyph_ink(size, ch):
    """The glyph's rows of coverage 0..1 and its inked rows (top, bottom)."""
    rows = [[int(d, 16) / 15 for d in row] for row in GLYPHS[(size, ch)]]
    inked = [y for y, row in enumerate(rows) if any(row)]
    return rows, (inked[0], inked[-1] + 1) if inked else (0, size)


def text_width(text, size, spacing=1):
    return len(text) * size + (len(text) - 1) * spacing


def draw_text(canvas, text, size, x0, cy, colour, spacing=1, shadow=None):
    """Draws text from glyphs.py, cells of size pixels, the ink centred on
    row cy; with a shadow colour, first one pixel down and right."""
    top = min(glyph_ink(size, ch)[1][0] for ch in text)
    bottom = max(glyph_ink(size, ch)[1][1] for ch in text)
    y0 = int(round(cy - (top + bottom) / 2))
    passes = ([(1, 1, shadow)] if shadow else []) + [(0, 0, colour)]
    for dx, dy, c in passes:
        x = x0
        for ch in text:
            rows, _ = glyph_ink(size, ch)
            for gy, row in enumerate(rows):
                for gx, v in enumerate(row):
                    if v:
                        canvas.blend(x + gx + dx, y0 + gy + dy, c, v)
            x += size + spacing


def draw_text_centred(canvas, text, size, cx, cy, colour, spacing=1, shadow=None):
    draw_text(canvas, text, size, int(round(cx - text_width(text, size, spacing) / 2)), cy, colour, spacing, shadow)


def bmp_bytes(canvas):
    """24-bit BMP; alpha, if any, is dropped."""
    stride = (canvas.width * 3 + 3) // 4 * 4
    rows = b""
    for row in reversed(canvas.rows):  # BMP rows run bottom up
        line = b"".join(struct.pack("BBB", c[2], c[1], c[0]) for c in row)
        rows += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def png_bytes(canvas, key=None):
    """RGBA PNG: pixels of four values keep their alpha; three-value pixels
    are opaque, except key, which is see-through."""
    raw = b""
    for row in canvas.rows:
        raw += b"\0" + b"".join(bytes(c) if len(c) == 4 else bytes(c) + (b"\0" if c == key else b"\xff")
                                for c in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico_bytes(canvases):
    """One 32-bit image with its AND mask per canvas; four-value pixels
    keep their alpha, MAGENTA is see-through."""
    images = []
    for canvas in canvases:
        w, h = canvas.width, canvas.height
        pixels = b""
        mask = b""
        mask_stride = (w + 31) // 32 * 4
        for row in reversed(canvas.rows):
            line = bytearray(mask_stride)
            for x, c in enumerate(row):
                alpha = c[3] if len(c) == 4 else (0 if c == MAGENTA else 255)
                pixels += bytes((c[2], c[1], c[0], alpha)) if alpha else b"\0\0\0\0"
                if alpha == 0:
                    line[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(line)
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        images.append((w, h, info + pixels + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, image in images:
        out += struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(image for _, _, image in images)


def suit_inside(suit, u, v):
    """Whether (u, v), both -1..1 across the mark's box, lies on the suit
    mark ("diamond", "club", "heart" or "spade")."""
    if suit == "diamond":
        return abs(u) / 0.78 + abs(v) <= 1.0
    if suit == "heart":
        if (u + 0.46) ** 2 + (v + 0.42) ** 2 <= 0.52 ** 2 or (u - 0.46) ** 2 + (v + 0.42) ** 2 <= 0.52 ** 2:
            return True
        return -0.42 <= v <= 0.95 and abs(u) <= 0.98 * (0.95 - v) / 1.37
    stem = 0.35 <= v <= 1.0 and abs(u) <= 0.08 + (v - 0.35) * 0.45
    if suit == "spade":
        if (u + 0.46) ** 2 + (v - 0.2) ** 2 <= 0.46 ** 2 or (u - 0.46) ** 2 + (v - 0.2) ** 2 <= 0.46 ** 2:
            return True
        if -0.98 <= v <= 0.2 and abs(u) <= 0.92 * (v + 0.98) / 1.18:
            return True
        return stem
    # club: three leaves round a middle, and the stem
    for cu, cv in ((0.0, -0.5), (-0.5, 0.12), (0.5, 0.12)):
        if (u - cu) ** 2 + (v - cv) ** 2 <= 0.42 ** 2:
            return True
    return (u * u + v * v <= 0.3 ** 2) or stem


def draw_suit(canvas, suit, x0, y0, w, h, colour, upside_down=False):
    """The suit mark smoothed into the box (x0, y0, w, h)."""
    canvas.smooth_shape(x0, y0, x0 + w, y0 + h,
                        lambda x, y: suit_inside(suit, (x - x0) / w * 2 - 1,
                                                 ((y - y0) / h * 2 - 1) * (-1 if upside_down else 1)), colour)


def star_points(cx, cy, r, inner=0.42, points=5):
    return [(cx + (r if i % 2 == 0 else r * inner) * math.cos(-math.pi / 2 + i * math.pi / points),
             cy + (r if i % 2 == 0 else r * inner) * math.sin(-math.pi / 2 + i * math.pi / points))
            for i in range(points * 2)]


def in_polygon(points, x, y):
    hit = False
    for i in range(len(points)):
        (x1, y1), (x2, y2) = points[i], points[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit
