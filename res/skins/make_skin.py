#!/usr/bin/env python3
"""Makes the pictures of our skin "skin1" and copies its skin.ini beside them.
Every picture is drawn here from shapes and colours; nothing is copied.
Usage: make_skin.py SOURCE_SKIN_DIR OUT_SKIN_DIR"""
import os
import shutil
import struct
import sys
import zlib

KEY = (255, 0, 255)  # shows what lies behind, in pictures drawn with a key colour


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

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
            t = (y - y0) / span
            self.fill(x0, y, x1, y + 1, mix(top, bottom, t))

    def hgradient(self, x0, y0, x1, y1, left, right):
        span = max(1, x1 - x0 - 1)
        for x in range(x0, x1):
            t = (x - x0) / span
            self.fill(x, y0, x + 1, y1, mix(left, right, t))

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


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, amount):
    return mix(c, (255, 255, 255), amount)


def darker(c, amount):
    return mix(c, (0, 0, 0), amount)


# 3 x 5 glyphs, drawn at a scale of 3 (9 x 15 in a 13 x 20 cell).
GLYPHS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "J": ["001", "001", "001", "101", "111"], "Q": ["111", "101", "101", "111", "001"],
    "K": ["101", "110", "100", "110", "101"], "A": ["010", "101", "111", "101", "101"],
    "?": ["111", "001", "011", "000", "010"], "X": ["101", "101", "010", "101", "101"],
}


def glyph(canvas, ch, x0, y0, scale, colour):
    for gy, row in enumerate(GLYPHS[ch]):
        for gx, bit in enumerate(row):
            if bit == "1":
                canvas.fill(x0 + gx * scale, y0 + gy * scale, x0 + (gx + 1) * scale, y0 + (gy + 1) * scale, colour)


def digit_strip(colour):
    """Glyphs 0..9, J, Q, K, A in 13 x 20 cells on the key colour."""
    strip = Canvas(13 * 14, 20, KEY)
    for i, ch in enumerate("0123456789JQKA"):
        glyph(strip, ch, i * 13 + 2, 3, 3, darker(colour, 0.6))  # shadow
        glyph(strip, ch, i * 13 + 1, 2, 3, colour)
    return strip


def rounded(canvas, x0, y0, x1, y1, radius, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            dx = max(x0 + radius - x - 0.5, 0, x - (x1 - radius) + 0.5)
            dy = max(y0 + radius - y - 0.5, 0, y - (y1 - radius) + 0.5)
            if dx * dx + dy * dy <= radius * radius:
                canvas.put(x, y, colour)


def button_strip(width, height, base, icon=None):
    """Four frames: normal, hot, pressed, disabled; corners in the key colour."""
    strip = Canvas(width * 4, height, KEY)
    faces = [base, lighter(base, 0.3), darker(base, 0.3), (150, 150, 150)]
    for i, face in enumerate(faces):
        x0 = i * width
        rounded(strip, x0, 0, x0 + width, height, 5, darker(face, 0.5))
        rounded(strip, x0 + 1, 1, x0 + width - 1, height - 1, 4, face)
        strip.fill(x0 + 5, 2, x0 + width - 5, 3, lighter(face, 0.4))  # highlight
        if icon is not None:
            shift = 1 if i == 2 else 0  # pressed: the icon moves down and right
            icon(strip, x0 + width // 2 + shift, height // 2 + shift, i == 3)
    return strip


def suit_icon(suit):
    red = suit in ("diamond", "heart")

    def draw(canvas, cx, cy, disabled):
        colour = (110, 110, 110) if disabled else ((200, 20, 30) if red else (20, 20, 20))
        r = 7
        if suit == "diamond":
            inside = lambda dx, dy: abs(dx) * 0.75 + abs(dy) * 0.55 <= r * 0.6
        elif suit == "heart":
            inside = lambda dx, dy: ((dx + 3) ** 2 + (dy + 2) ** 2 <= 16 or (dx - 3) ** 2 + (dy + 2) ** 2 <= 16 or
                                     (dy >= -1 and abs(dx) <= 7 - (dy + 1)))
        elif suit == "spade":
            inside = lambda dx, dy: ((dx + 3) ** 2 + (dy - 1) ** 2 <= 12 or (dx - 3) ** 2 + (dy - 1) ** 2 <= 12 or
                                     (dy <= 1 and abs(dx) <= 7 + (dy - 1) and dy >= -7) or
                                     (abs(dx) <= 1 and 1 <= dy <= 7) or (dy == 7 and abs(dx) <= 3))
        else:  # club: three leaves apart and a stem
            inside = lambda dx, dy: (dx ** 2 + (dy + 4) ** 2 <= 9 or (dx + 4) ** 2 + (dy - 1) ** 2 <= 9 or
                                     (dx - 4) ** 2 + (dy - 1) ** 2 <= 9 or (abs(dx) <= 1 and -2 <= dy <= 7) or
                                     (dy == 7 and abs(dx) <= 3))
        for y in range(cy - 9, cy + 10):
            for x in range(cx - 9, cx + 10):
                if inside(x - cx, y - cy):
                    canvas.put(x, y, colour)
    return draw


def text_icon(ch):
    def draw(canvas, cx, cy, disabled):
        glyph(canvas, ch, cx - 6, cy - 10, 4, (110, 110, 110) if disabled else (255, 255, 240))
    return draw


def card_back(width, height, colour):
    back = Canvas(width, height, (250, 250, 245))
    back.frame(0, 0, width, height, (60, 60, 60))
    back.fill(4, 4, width - 4, height - 4, colour)
    for y in range(4, height - 4):
        for x in range(4, width - 4):
            if (x + y) % 8 == 0 or (x - y) % 8 == 0:
                back.put(x, y, lighter(colour, 0.45))
    back.frame(4, 4, width - 4, height - 4, darker(colour, 0.4))
    return back


def felt(base, seed):
    cloth = Canvas(64, 64, base)
    value = seed
    for y in range(64):
        for x in range(64):
            value = (value * 1103515245 + 12345) & 0x7FFFFFFF
            d = (value >> 16) % 9 - 4
            cloth.put(x, y, tuple(max(0, min(255, c + d)) for c in base))
    return cloth


def panel(width, height, first, second, horizontal):
    p = Canvas(width, height, first)
    if horizontal:
        p.vgradient(0, 0, width, height, lighter(first, 0.2), second)
    else:
        p.hgradient(0, 0, width, height, lighter(first, 0.2), second)
    p.frame(0, 0, width, height, darker(second, 0.5))
    return p


def banker_label():
    label = Canvas(126, 29, KEY)
    rounded(label, 0, 0, 62, 29, 6, (170, 30, 30))
    rounded(label, 64, 0, 126, 29, 6, (30, 70, 160))
    rounded(label, 3, 3, 59, 26, 4, (220, 70, 60))
    rounded(label, 67, 3, 123, 26, 4, (70, 120, 210))
    return label


def bmp_bytes(canvas):
    stride = (canvas.width * 3 + 3) // 4 * 4
    rows = b""
    for row in reversed(canvas.rows):  # BMP rows run bottom up
        line = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
        rows += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def png_bytes(canvas, key_transparent=True):
    raw = b""
    for row in canvas.rows:
        raw += b"\0" + b"".join(bytes(c) + (b"\0" if key_transparent and c == KEY else b"\xff") for c in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico_bytes(canvas):
    """One 32-bit image with its AND mask; key pixels transparent."""
    w, h = canvas.width, canvas.height
    pixels = b""
    for row in reversed(canvas.rows):
        pixels += b"".join(bytes((b, g, r, 0 if (r, g, b) == KEY else 255)) for (r, g, b) in row)
    mask_stride = (w + 31) // 32 * 4
    mask = b""
    for row in reversed(canvas.rows):
        line = bytearray(mask_stride)
        for x, c in enumerate(row):
            if c == KEY:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 22) + image


def bubble(width, height, tail):
    b = Canvas(width, height, KEY)
    body = (255, 255, 225)
    rounded(b, 0, 0, width, height - 10, 10, (120, 110, 60))
    rounded(b, 1, 1, width - 1, height - 11, 9, body)
    for i in range(10):  # the tail, towards the speaker
        x = tail + i // 2
        b.fill(x, height - 11 + i, x + 10 - i, height - 10 + i, body)
    return b


def main():
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    green = (46, 110, 52)
    pictures = {
        "num1.bmp": digit_strip((255, 220, 60)),
        "num2.bmp": digit_strip((250, 250, 250)),
        "num3.bmp": digit_strip((255, 110, 90)),
        "zhuangxian.bmp": banker_label(),
        "hzhuang.bmp": panel(229, 24, (180, 130, 40), (120, 70, 20), True),
        "hxian.bmp": panel(229, 24, (50, 120, 130), (20, 70, 90), True),
        "szhuang.bmp": panel(24, 229, (180, 130, 40), (120, 70, 20), False),
        "sxian.bmp": panel(24, 229, (50, 120, 130), (20, 70, 90), False),
        "splitter_ver.bmp": panel(8, 64, (90, 130, 80), (40, 70, 40), False),
        "splitter_hor.bmp": panel(64, 6, (90, 130, 80), (40, 70, 40), True),
        "operate.bmp": panel(64, 50, (70, 120, 70), (30, 70, 35), True),
        "operate2.bmp": panel(64, 50, (80, 130, 90), (35, 80, 45), True),
        "corner.bmp": panel(16, 16, (60, 100, 60), (30, 60, 30), True),
        "tablecloth.bmp": felt((30, 96, 40), 7),
        "tablecloth1.bmp": felt((24, 80, 100), 11),
        "commdlg.bmp": felt((215, 225, 205), 3),
        "dialog.bmp": felt((205, 220, 200), 5),
        "button.bmp": button_strip(64, 28, (60, 140, 70)),
        "btn_suit0.bmp": button_strip(40, 32, (235, 230, 210), suit_icon("diamond")),
        "btn_suit1.bmp": button_strip(40, 32, (235, 230, 210), suit_icon("club")),
        "btn_suit2.bmp": button_strip(40, 32, (235, 230, 210), suit_icon("heart")),
        "btn_suit3.bmp": button_strip(40, 32, (235, 230, 210), suit_icon("spade")),
        "btn_rules.bmp": button_strip(48, 40, (60, 110, 170), text_icon("?")),
        "btn_settings.bmp": button_strip(48, 40, (60, 140, 70), text_icon("K")),
        "btn_spare.bmp": button_strip(48, 40, (110, 110, 110)),
        "btn_exit.bmp": button_strip(48, 40, (170, 50, 50), text_icon("X")),
    }
    backs = [(40, 70, 150), (150, 40, 50), (40, 120, 60), (110, 60, 140)]
    for i, colour in enumerate(backs):
        # Positions 0 and 2 show their small backs sideways.
        small = card_back(68, 50, colour) if i in (0, 2) else card_back(50, 68, colour)
        pictures["back_small%d.bmp" % i] = small
        pictures["back_large%d.bmp" % i] = card_back(71, 96, colour)
    for name, canvas in pictures.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp_bytes(canvas))

    info = Canvas(132, 88, (20, 60, 30))
    info.vgradient(0, 0, 132, 88, (40, 90, 50), (15, 45, 20))
    info.frame(0, 0, 132, 88, (200, 180, 90))
    logo = Canvas(120, 40, KEY)
    rounded(logo, 0, 0, 120, 40, 12, (200, 180, 90))
    rounded(logo, 3, 3, 117, 37, 10, (40, 90, 50))
    for i, ch in enumerate("KQJA"):
        glyph(logo, ch, 18 + i * 24, 8, 4, (240, 225, 150))
    icon = Canvas(32, 32, KEY)
    rounded(icon, 1, 1, 31, 31, 8, (40, 110, 50))
    glyph(icon, "A", 10, 6, 4, (250, 240, 200))
    pngs = {
        "info.png": info,
        "logo.png": logo,
        "chatup.png": bubble(120, 50, 20),
        "chatright.png": bubble(120, 50, 90),
        "chatbottom.png": bubble(120, 50, 55),
    }
    for name, canvas in pngs.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png_bytes(canvas))
    with open(os.path.join(out, "skin.ico"), "wb") as f:
        f.write(ico_bytes(icon))
    shutil.copyfile(os.path.join(source, "skin.ini"), os.path.join(out, "skin.ini"))


main()
