#!/usr/bin/env python3
"""Draws the card pictures of jncardres.dll as BMP files: 54 faces (71 x 96,
24-bit), the three masks (1-bit: white where the table shows through, black
where the card lies) and one spare picture. Every shape is drawn here from
simple geometry; nothing is copied from any card game.
Usage: make_cards.py OUT_DIR  (writes face00.bmp .. face53.bmp,
mask_large.bmp, mask_small.bmp, mask_side.bmp, spare.bmp and jncardres.rc,
the resource script that names them by id; the ids are those of
include/cardres/card_ids.h)."""
import os
import struct
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res"))
from picture_kit import Canvas, bmp_bytes, draw_suit, in_polygon, in_rounded, mix, star_points  # noqa: E402

# Outside the card's rounded corners: the key colour (red 0, green and blue
# 255), so the faces also work with a key-colour blit; the masks mark the
# same pixels white.
KEY = (0, 255, 255)
WHITE = (255, 255, 255)
RED = (200, 16, 24)
BLACK = (16, 16, 16)
BORDER = (90, 90, 90)
GOLD = (214, 170, 40)

FACE_W, FACE_H = 71, 96
RADIUS = 5
SMALL_RADIUS = RADIUS  # the info panel shows a face's corner through the small mask

# Ranks of one suit in picture order.
RANKS = ["3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"]
# Suits in picture order (0 diamonds, 1 clubs, 2 hearts, 3 spades).
SUITS = ["diamond", "club", "heart", "spade"]

# 5 x 7 rank glyphs, drawn two pixels a cell (10 x 14).
GLYPHS = {
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "10": ["10111", "10101", "10101", "10101", "10101", "10101", "10111"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "A": ["00100", "01010", "10001", "10001", "11111", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
}


def inside_rounded(x, y, width, height, radius):
    """Whether pixel (x, y) lies on a width x height card with round corners."""
    return in_rounded(x + 0.5, y + 0.5, 0, 0, width, height, radius)


def on_rounded_edge(x, y, width, height, radius):
    """The outermost pixels of the card: its outline."""
    if not inside_rounded(x, y, width, height, radius):
        return False
    return any(not (0 <= x + dx < width and 0 <= y + dy < height) or
               not inside_rounded(x + dx, y + dy, width, height, radius)
               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def card_blank(width, height, radius):
    c = Canvas(width, height, KEY)
    for y in range(height):
        for x in range(width):
            if inside_rounded(x, y, width, height, radius):
                c.put(x, y, BORDER if on_rounded_edge(x, y, width, height, radius) else WHITE)
    return c


def draw_glyph(canvas, ch, x0, y0, sx, sy, colour):
    for gy, row in enumerate(GLYPHS[ch]):
        for gx, bit in enumerate(row):
            if bit == "1":
                canvas.fill(x0 + gx * sx, y0 + gy * sy, x0 + (gx + 1) * sx, y0 + (gy + 1) * sy, colour)


def rotated(canvas, draw):
    """Runs draw on a copy and lays it back turned half round (the index in
    the lower right corner reads from the other side); draw works on white,
    and only what it changed is laid."""
    other = Canvas(canvas.width, canvas.height, WHITE)
    draw(other)
    for y in range(canvas.height):
        for x in range(canvas.width):
            c = other.get(x, y)
            if c != WHITE:
                canvas.put(canvas.width - 1 - x, canvas.height - 1 - y, c)


# Pip centres (x, y) of the number cards; those below the middle are drawn
# upside down.
L, C, R = 23, 35, 47
PIPS = {
    "2": [(C, 20), (C, 76)],
    "3": [(C, 20), (C, 48), (C, 76)],
    "4": [(L, 20), (R, 20), (L, 76), (R, 76)],
    "5": [(L, 20), (R, 20), (C, 48), (L, 76), (R, 76)],
    "6": [(L, 20), (R, 20), (L, 48), (R, 48), (L, 76), (R, 76)],
    "7": [(L, 20), (R, 20), (C, 34), (L, 48), (R, 48), (L, 76), (R, 76)],
    "8": [(L, 20), (R, 20), (C, 34), (L, 48), (R, 48), (C, 62), (L, 76), (R, 76)],
    "9": [(L, 20), (R, 20), (L, 39), (R, 39), (C, 48), (L, 57), (R, 57), (L, 76), (R, 76)],
    "10": [(L, 20), (R, 20), (C, 30), (L, 39), (R, 39), (L, 57), (R, 57), (C, 66), (L, 76), (R, 76)],
}
PIP_W, PIP_H = 12, 13


def index(canvas, rank, suit, colour):
    """Rank and small suit mark in the top left corner, inside 16 x 30 (the
    part of a card that stays visible under its neighbour)."""
    draw_glyph(canvas, rank, 3, 4, 2, 2, colour)
    draw_suit(canvas, suit, 3, 20, 10, 10, colour)


def face(suit_number, rank):
    suit = SUITS[suit_number]
    colour = RED if suit in ("diamond", "heart") else BLACK
    c = card_blank(FACE_W, FACE_H, RADIUS)
    index(c, rank, suit, colour)
    rotated(c, lambda o: (draw_glyph(o, rank, 3, 4, 2, 2, colour), draw_suit(o, suit, 3, 20, 10, 10, colour)))
    if rank in PIPS:
        for x, y in PIPS[rank]:
            draw_suit(c, suit, x - PIP_W // 2 + 1, y - PIP_H // 2, PIP_W, PIP_H, colour, upside_down=y > 48)
    elif rank == "A":
        draw_suit(c, suit, 18, 31, 35, 36, colour)
    else:
        # Court cards: a gold frame, the letter large, a mark in two corners.
        c.frame(16, 11, 56, 86, GOLD)
        c.frame(17, 12, 55, 85, GOLD)
        c.fill(18, 13, 54, 84, mix(WHITE, GOLD, 0.12))
        draw_glyph(c, rank, 26, 30, 4, 5, colour)
        draw_suit(c, suit, 20, 15, 10, 10, colour)
        draw_suit(c, suit, 42, 72, 10, 10, colour, upside_down=True)
    return c


def joker(big):
    """The jokers: the word down the left side and a star; the big joker in
    red and gold, the small one in black."""
    colour = RED if big else BLACK
    c = card_blank(FACE_W, FACE_H, RADIUS)
    for i, ch in enumerate("JOKER"):
        draw_glyph(c, ch, 4, 4 + i * 16, 2, 2, colour)
    fill = GOLD if big else (255, 255, 255)
    star(c, 40, 50, 22, colour, fill)
    if big:
        # A crown above the star marks the big one as well as its colours.
        for x in range(30, 51):
            for y in range(14, 26):
                tooth = min(abs(x - 30), abs(x - 40), abs(x - 50))
                if y >= 22 or (y >= 14 + tooth * 1.6 and tooth < 5):
                    c.put(x, y, GOLD)
    return c


def star(canvas, cx, cy, r, outline, fill):
    points = star_points(cx, cy, r)
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            if not in_polygon(points, x + 0.5, y + 0.5):
                continue
            edge = not all(in_polygon(points, x + 0.5 + dx, y + 0.5 + dy)
                           for dx, dy in ((1.5, 0), (-1.5, 0), (0, 1.5), (0, -1.5)))
            canvas.put(x, y, outline if edge else fill)


def mask(width, height, radius):
    """1 where the table shows through (outside the card), 0 on the card."""
    return [[0 if inside_rounded(x, y, width, height, radius) else 1 for x in range(width)] for y in range(height)]


def spare():
    """The DLL's extra picture: a card turned face down in plain colours."""
    c = card_blank(FACE_W, FACE_H, RADIUS)
    c.fill(5, 5, FACE_W - 5, FACE_H - 5, (40, 70, 150))
    for y in range(5, FACE_H - 5):
        for x in range(5, FACE_W - 5):
            if (x + y) % 6 == 0:
                c.put(x, y, (90, 120, 200))
    return c


def bmp1(bits):
    """A 1-bit BMP of rows of 0 / 1, palette black and white."""
    height, width = len(bits), len(bits[0])
    stride = (width + 31) // 32 * 4
    rows = b""
    for row in reversed(bits):
        line = bytearray(stride)
        for x, bit in enumerate(row):
            if bit:
                line[x // 8] |= 0x80 >> (x % 8)
        rows += bytes(line)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(rows), 2835, 2835, 2, 2)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return header + info + palette + rows


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {}
    for s in range(4):
        for r, rank in enumerate(RANKS):
            files["face%02d.bmp" % (s * 13 + r)] = bmp_bytes(face(s, rank))
    files["face52.bmp"] = bmp_bytes(joker(False))
    files["face53.bmp"] = bmp_bytes(joker(True))
    files["mask_large.bmp"] = bmp1(mask(FACE_W, FACE_H, RADIUS))
    files["mask_small.bmp"] = bmp1(mask(50, 68, SMALL_RADIUS))
    files["mask_side.bmp"] = bmp1(mask(68, 50, SMALL_RADIUS))
    files["spare.bmp"] = bmp_bytes(spare())
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    ids = [(28600 + i, "face%02d.bmp" % i) for i in range(54)]
    ids += [(28596, "spare.bmp"), (28597, "mask_large.bmp"), (28598, "mask_side.bmp"), (28599, "mask_small.bmp")]
    script = "// Made by make_cards.py: the card pictures by id.\n"
    for number, name in ids:
        path = os.path.abspath(os.path.join(out, name)).replace("\\", "/")
        script += '%d BITMAP "%s"\n' % (number, path)
    with open(os.path.join(out, "jncardres.rc"), "w") as f:
        f.write(script)


main()
