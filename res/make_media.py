#!/usr/bin/env python3
"""Writes the client's sound and icon files into res/media (run by hand;
the files are committed): short tones as 8-bit mono WAVs, the program's
icon (32 x 32 and 16 x 16, 32-bit with an AND mask), the default
portrait (32 x 32, 24-bit), the face button's icon and the table's
pictures (24-bit BMPs on their key colours; shapes, and texts from
glyphs.py). Usage: make_media.py [DIR]"""
import math
import os
import struct
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_kit import (MAGENTA, Canvas, bmp_bytes, darker, disc, draw_text, draw_text_centred, ico_bytes,  # noqa: E402
                         in_polygon, lighter, rounded, text_width, tiny_glyph)

RATE = 11025


def wav(tones, volume=0.6):
    """tones: (frequency, milliseconds) pairs played one after the other,
    each faded in and out so that no click is heard."""
    samples = bytearray()
    for freq, ms in tones:
        n = RATE * ms // 1000
        fade = max(1, n // 8)
        for i in range(n):
            env = min(1.0, i / fade, (n - 1 - i) / fade)
            value = math.sin(2 * math.pi * freq * i / RATE) * volume * env
            samples.append(128 + int(round(value * 127)))
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    if len(samples) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def icon_image(size):
    """A green card table with a white card on it, BGRA rows bottom up."""
    rows = []
    for y in range(size - 1, -1, -1):
        row = b""
        for x in range(size):
            cx, cy = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
            inside = cx * cx + cy * cy <= 0.25
            card = 0.30 <= (x + 0.5) / size <= 0.70 and 0.22 <= (y + 0.5) / size <= 0.78
            pip = abs(cx) + abs(cy - 0.0) <= 0.09
            if not inside:
                row += struct.pack("BBBB", 0, 0, 0, 0)
            elif card and pip:
                row += struct.pack("BBBB", 40, 40, 210, 255)   # red diamond
            elif card:
                row += struct.pack("BBBB", 250, 250, 250, 255)
            else:
                row += struct.pack("BBBB", 60, 130, 30, 255)   # table green
        rows.append(row)
    pixels = b"".join(rows)
    mask_stride = ((size + 31) // 32) * 4
    mask = b"\0" * (mask_stride * size)  # the alpha channel decides
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def ico(sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    return out + b"".join(images)


def portrait_bmp(size=32):
    """The default portrait: a grey head and shoulders on light blue, a
    24-bit bottom-up bitmap file."""
    stride = (size * 3 + 3) // 4 * 4
    rows = []
    for y in range(size - 1, -1, -1):
        row = b""
        for x in range(size):
            cx, cy = (x + 0.5) / size - 0.5, (y + 0.5) / size
            head = cx * cx + (cy - 0.38) ** 2 <= 0.04
            body = cy >= 0.66 and cx * cx + (cy - 1.0) ** 2 <= 0.12
            row += bytes((120, 120, 120)) if head or body else bytes((235, 205, 170))
        rows.append(row + b"\0" * (stride - size * 3))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


# ---- The table's pictures ----

DIGIT_KEY = (0, 255, 0)
RED_FIVE_KEY = (255, 255, 255)
GOLD = (230, 190, 60)
PANEL_TEXT = (255, 250, 235)

# Segments of a clock digit in its 13 x 23 cell: (x0, y0, x1, y1).
SEGMENTS = {
    "a": (3, 1, 10, 4), "b": (9, 3, 12, 11), "c": (9, 12, 12, 20), "d": (3, 19, 10, 22),
    "e": (1, 12, 4, 20), "f": (1, 3, 4, 11), "g": (3, 10, 10, 13),
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def clock_digits():
    """Eleven 13 x 23 cells: the digits 0 to 9 as lit segments with a dark
    outline (readable on any table), then a colon; key colour green."""
    strip = Canvas(143, 23, DIGIT_KEY)
    lit, edge = (255, 215, 40), (90, 45, 0)
    for cell in range(11):
        x0 = cell * 13
        on = set()
        if cell < 10:
            for seg in DIGIT_SEGMENTS[cell]:
                sx0, sy0, sx1, sy1 = SEGMENTS[seg]
                on |= {(x, y) for x in range(sx0, sx1) for y in range(sy0, sy1)}
        else:
            on = {(x, y) for x in range(5, 8) for y in list(range(6, 9)) + list(range(14, 17))}
        for x, y in on:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if 0 <= x + dx < 13 and 0 <= y + dy < 23:
                        strip.put(x0 + x + dx, y + dy, edge)
        for x, y in on:
            strip.put(x0 + x, y, lit)
    return strip


def badge(width, height, face, border, radius):
    """A panel with round corners on the key colour: border, then face."""
    c = Canvas(width, height, MAGENTA)
    rounded(c, 0, 0, width, height, radius, border)
    rounded(c, 2, 2, width - 2, height - 2, radius - 2, face)
    # A light band along the top edge of the face.
    for x in range(radius, width - radius):
        if c.get(x, 3) == face:
            c.put(x, 3, lighter(face, 0.25))
    return c


def hosted_banner():
    c = badge(260, 45, (35, 70, 130), GOLD, 12)
    draw_text_centred(c, "自动托管中", 26, 130, 22, PANEL_TEXT, spacing=2, shadow=(10, 25, 60))
    return c


def ready_mark():
    c = badge(86, 39, (220, 130, 20), (120, 60, 0), 10)
    # A tick before the text.
    tick = [(7, 19), (11, 15), (15, 20), (24, 9), (28, 13), (15, 27)]
    c.smooth_shape(4, 6, 30, 30, lambda x, y: in_polygon(tick, x, y), PANEL_TEXT)
    draw_text(c, "准备", 26, 31, 19, PANEL_TEXT, spacing=0, shadow=(110, 55, 0))
    return c


def offline_mark():
    c = badge(37, 39, (80, 80, 85), (30, 30, 30), 7)
    disc(c, 18.5, 12, 8, (210, 40, 40))
    for t in range(-5, 6):  # a white cross on the red disc: cut off
        for w in (-1, 0, 1):
            c.put(18 + t, 12 + t + w, (250, 250, 250))
            c.put(18 + t, 12 - t + w, (250, 250, 250))
    draw_text_centred(c, "断线", 16, 18.5, 29, PANEL_TEXT, spacing=1)
    return c


def bottom_wait():
    c = badge(175, 30, (25, 50, 90), GOLD, 9)
    text = "等待庄家埋底"
    width = text_width(text, 20) + 22
    x = (175 - width) // 2
    draw_text(c, text, 20, x, 15, PANEL_TEXT, shadow=(5, 20, 45))
    for i in range(3):
        disc(c, x + text_width(text, 20) + 6 + i * 7, 21, 2, PANEL_TEXT)
    return c


def call_phase():
    """The tray behind the four call buttons: they cover it from x 14 to
    130, leaving a gold star at each end."""
    c = badge(146, 37, (25, 60, 40), GOLD, 8)
    for cx in (8, 138):
        star = [(cx + 5 * math.cos(-math.pi / 2 + i * math.pi / 5) * (1 if i % 2 == 0 else 0.45),
                 18.5 + 5 * math.sin(-math.pi / 2 + i * math.pi / 5) * (1 if i % 2 == 0 else 0.45)) for i in range(10)]
        c.smooth_shape(cx - 6, 12, cx + 7, 26, lambda x, y, star=star: in_polygon(star, x, y), GOLD)
    return c


def banker_icon():
    c = Canvas(25, 25, MAGENTA)
    c.shape(12.5, 12.5, lambda dx, dy: (dx - 0.5) ** 2 + (dy - 0.5) ** 2 <= 12.3 ** 2, (120, 20, 20))
    c.shape(12.5, 12.5, lambda dx, dy: (dx - 0.5) ** 2 + (dy - 0.5) ** 2 <= 10.5 ** 2, (210, 40, 30))
    draw_text_centred(c, "庄", 18, 12.5, 12.5, (255, 235, 150), spacing=0)
    return c


def red_five(suit, count, taken):
    """A small "5" card of hearts or diamonds and a badge with the count:
    green when the seat took them, dark red and the card greyed when it
    lost them. White is the key colour: nothing inside is pure white."""
    c = Canvas(30, 30, RED_FIVE_KEY)
    card = (250, 247, 235) if taken else (200, 200, 200)
    ink = (210, 20, 30) if taken else (140, 70, 70)
    rounded(c, 1, 1, 21, 28, 3, (90, 90, 90))
    rounded(c, 2, 2, 20, 27, 2, card)
    tiny_glyph(c, "5", 4, 4, 2, ink)
    if suit == "heart":
        inside = lambda x, y: ((x - 11) ** 2 + (y - 17) ** 2 <= 9 or (x - 16) ** 2 + (y - 17) ** 2 <= 9 or
                               (y >= 17 and abs(x - 13.5) <= (24 - y) * 0.8))
    else:
        inside = lambda x, y: abs(x - 13.5) / 4.5 + abs(y - 19) / 6 <= 1
    c.smooth_shape(6, 12, 21, 26, inside, ink)
    ring, face = ((20, 90, 30), (40, 160, 60)) if taken else ((90, 10, 10), (170, 30, 30))
    c.shape(23, 22, lambda dx, dy: dx * dx + dy * dy <= 6.6 ** 2, ring)
    c.shape(23, 22, lambda dx, dy: dx * dx + dy * dy <= 5.4 ** 2, face)
    tiny_glyph(c, str(count), 22 - 1, 22 - 2, 1, (250, 250, 245))
    # A count drawn one pixel bolder reads better at this size.
    tiny_glyph(c, str(count), 22, 22 - 2, 1, (250, 250, 245))
    return c


def bottom_mark():
    """A gold diamond on black (the key colour of this mark)."""
    c = Canvas(10, 10, (0, 0, 0))
    c.shape(4.5, 4.5, lambda dx, dy: abs(dx) + abs(dy) <= 4.6, (120, 60, 0))
    c.shape(4.5, 4.5, lambda dx, dy: abs(dx) + abs(dy) <= 3.4, (255, 200, 40))
    c.put(4, 3, (255, 245, 190))
    return c


def face_icon(size):
    """The chat pane's face button: a smiling face, see-through round it."""
    c = Canvas(size, size, (0, 0, 0, 0))
    r = size / 2 - 0.5
    c.smooth_shape(0, 0, size, size, lambda x, y: (x - size / 2) ** 2 + (y - size / 2) ** 2 <= r * r, (150, 90, 0))
    c.smooth_shape(0, 0, size, size, lambda x, y: (x - size / 2) ** 2 + (y - size / 2) ** 2 <= (r - 1.2) ** 2,
                   (255, 210, 40))
    s = size / 16
    for ex in (5.5, 10.5):
        c.smooth_shape(0, 0, size, size, lambda x, y, ex=ex: (x - ex * s) ** 2 + (y - 6 * s) ** 2 <= (1.3 * s) ** 2,
                       (60, 30, 0))
    c.smooth_shape(0, 0, size, size, lambda x, y: (abs(math.hypot(x - 8 * s, y - 7.5 * s) - 4.2 * s) <= 0.75 * s and
                                                    y > 9 * s), (60, 30, 0))
    return c


def table_pictures():
    pictures = {
        "clock_digits.bmp": clock_digits(),
        "hosted.bmp": hosted_banner(),
        "ready.bmp": ready_mark(),
        "offline.bmp": offline_mark(),
        "bottom_wait.bmp": bottom_wait(),
        "call_phase.bmp": call_phase(),
        "banker.bmp": banker_icon(),
        "bottom_mark.bmp": bottom_mark(),
    }
    # 314.. in order: heart fives taken, heart fives lost, diamond fives
    # taken, diamond fives lost; counts 1, 2, 3 each.
    for suit in ("heart", "diamond"):
        for taken in (True, False):
            for count in (1, 2, 3):
                name = "five_%s_%s%d.bmp" % (suit, "taken" if taken else "lost", count)
                pictures[name] = red_five(suit, count, taken)
    return pictures


# The table's and the game's sounds: (resource id, file, tones). Short, so
# that a sound played to its end holds the table only a moment.
GAME_SOUNDS = [
    (2000, "deal.wav", [(1200, 18)]),
    (2001, "play.wav", [(700, 45)]),
    (2003, "deal_callable.wav", [(1000, 30), (1400, 35)]),
    (2004, "call_shown.wav", [(660, 60), (990, 80)]),
    (2005, "refused.wav", [(300, 90), (250, 90)]),
    (2006, "trick_clear.wav", [(520, 30)]),
    (2007, "fly.wav", [(1800, 20), (1400, 25)]),
    (2008, "trump_decided.wav", [(523, 60), (659, 60), (784, 90)]),
    (2009, "bottom.wav", [(440, 60), (330, 80)]),
    (2010, "result.wav", [(523, 80), (659, 80), (784, 80), (1046, 130)]),
    (2011, "trick_won.wav", [(880, 50), (1175, 70)]),
    (2015, "play_red_five.wav", [(988, 50), (1319, 80)]),
    (2018, "red_five_seen.wav", [(1319, 40)]),
    (29000, "countdown0.wav", [(1760, 140)]),
] + [(29000 + n, "countdown%d.wav" % n, [(900 + 60 * n, 35)]) for n in range(1, 7)] + [
    (29012, "call_player.wav", [(1175, 60), (0, 40), (1175, 60), (0, 40), (1175, 60)]),
    (29015, "notice.wav", [(784, 60), (1046, 90)]),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "media")
    os.makedirs(out, exist_ok=True)
    files = {
        "msgbox.wav": wav([(880, 60), (1320, 90)]),
        "kobu.ico": ico([32, 16]),
        "click.wav": wav([(1500, 25)]),
        "portrait.bmp": portrait_bmp(),
        "face.ico": ico_bytes([face_icon(16)]),
    }
    for _, name, tones in GAME_SOUNDS:
        files[name] = wav(tones)
    for name, canvas in table_pictures().items():
        files[name] = bmp_bytes(canvas)
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
