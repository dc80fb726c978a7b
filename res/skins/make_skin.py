#!/usr/bin/env python3
"""Makes the pictures of our skin "skin1" and copies its skin.ini beside them.
Every picture is drawn here from shapes and colours; nothing is copied.
Usage: make_skin.py SOURCE_SKIN_DIR OUT_SKIN_DIR"""
import os
import shutil
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from picture_kit import (MAGENTA as KEY, Canvas, bmp_bytes, darker, draw_suit, draw_text, draw_text_centred,  # noqa: E402
                         ico_bytes, in_polygon, in_rounded, lighter, png_bytes, rounded, star_points, tiny_glyph)

# Card backs: the round corners of the card-picture DLL's masks.
CARD_RADIUS = 5


def digit_strip(colour):
    """Glyphs 0..9, J, Q, K, A in 13 x 20 cells on the key colour."""
    strip = Canvas(13 * 14, 20, KEY)
    for i, ch in enumerate("0123456789JQKA"):
        tiny_glyph(strip, ch, i * 13 + 2, 3, 3, darker(colour, 0.6))  # shadow
        tiny_glyph(strip, ch, i * 13 + 1, 2, 3, colour)
    return strip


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
        draw_suit(canvas, suit, cx - 8, cy - 9, 17, 19, colour)
    return draw


def text_icon(ch):
    def draw(canvas, cx, cy, disabled):
        tiny_glyph(canvas, ch, cx - 6, cy - 10, 4, (110, 110, 110) if disabled else (255, 255, 240))
    return draw


def label_icon(text, size):
    """A Chinese caption (the table's buttons have no text of their own)."""
    def draw(canvas, cx, cy, disabled):
        colour = (120, 120, 120) if disabled else (255, 250, 230)
        shadow = None if disabled else (20, 50, 25)
        draw_text_centred(canvas, text, size, cx, cy, colour, spacing=1, shadow=shadow)
    return draw


def card_back(width, height, colour):
    """A back with the cards' round corners; outside them the key colour
    (the card-picture DLL's masks hide the same pixels)."""
    back = Canvas(width, height, KEY)
    rounded(back, 0, 0, width, height, CARD_RADIUS, (60, 60, 60))
    rounded(back, 1, 1, width - 1, height - 1, CARD_RADIUS - 1, (250, 250, 245))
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
    # The levels are drawn on it at x 42 and 100: the words stand before them.
    draw_text(label, "庄", 18, 8, 14, (255, 240, 200), shadow=(120, 20, 20))
    draw_text(label, "闲", 18, 72, 14, (235, 245, 255), shadow=(20, 40, 110))
    return label


# The chat bubbles, 187 x 144 with alpha: a dark body (the text on it is
# white) and a tail towards the speaker; the text lies in (25, top) -
# (162, top + 74), top 50 for the upward bubble and 35 for the others.
BUBBLE_W, BUBBLE_H = 187, 144
BUBBLES = {
    # name: body box, tail triangle
    "chatup.png": ((6, 32, 181, 140), [(34, 34), (64, 34), (40, 4)]),
    "chatright.png": ((4, 16, 168, 128), [(164, 44), (164, 74), (186, 52)]),
    "chatbottom.png": ((6, 16, 181, 118), [(76, 114), (106, 114), (86, 142)]),
}


def bubble(body, tail):
    b = Canvas(BUBBLE_W, BUBBLE_H, (0, 0, 0, 0))
    x0, y0, x1, y1 = body
    # The inner tail: the apex pulled in, the base pushed into the body, so
    # the border runs round the tail and not across its root.
    (bx0, by0), (bx1, by1), (ax, ay) = tail
    mx, my = (bx0 + bx1) / 2, (by0 + by1) / 2
    length = ((mx - ax) ** 2 + (my - ay) ** 2) ** 0.5
    ux, uy = (mx - ax) / length, (my - ay) / length
    inner_tail = [(bx0 + ux * 6 + (mx - bx0) * 0.15, by0 + uy * 6 + (my - by0) * 0.15),
                  (bx1 + ux * 6 + (mx - bx1) * 0.15, by1 + uy * 6 + (my - by1) * 0.15), (ax + ux * 4, ay + uy * 4)]

    def outer(x, y):
        return in_rounded(x, y, x0, y0, x1, y1, 14) or in_polygon(tail, x, y)

    def inner(x, y):
        return in_rounded(x, y, x0 + 2, y0 + 2, x1 - 2, y1 - 2, 12) or in_polygon(inner_tail, x, y)
    b.smooth_shape(0, 0, BUBBLE_W, BUBBLE_H, outer, (235, 210, 120, 255))
    b.smooth_shape(0, 0, BUBBLE_W, BUBBLE_H, inner, (28, 36, 72, 225))
    return b


def info_panel():
    """Behind the info panel: the base score is drawn at (78, 18), the call
    card's faces from (50, 50); labels stand before them."""
    info = Canvas(132, 88, (20, 60, 30))
    info.vgradient(0, 0, 132, 88, (40, 90, 50), (15, 45, 20))
    info.frame(0, 0, 132, 88, (200, 180, 90))
    info.frame(2, 2, 130, 86, (120, 110, 60))
    draw_text(info, "底分", 16, 40, 28, (240, 225, 150), shadow=(10, 30, 15))
    draw_text(info, "亮主", 16, 10, 65, (240, 225, 150), shadow=(10, 30, 15))
    return info


def logo():
    """A faint emblem in the middle of the table: a ring with the four
    suits and a star, mostly see-through."""
    c = Canvas(346, 281, (0, 0, 0, 0))
    cx, cy = 173, 140

    def ring(x, y):
        return 112 <= ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 <= 122

    c.smooth_shape(0, 0, 346, 281, ring, (235, 215, 130, 120))
    c.smooth_shape(0, 0, 346, 281, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 < 112 ** 2, (255, 255, 255, 22))
    marks = (("spade", cx, cy - 72), ("heart", cx + 72, cy), ("club", cx, cy + 72), ("diamond", cx - 72, cy))
    for suit, sx, sy in marks:
        draw_suit(c, suit, sx - 20, sy - 21, 40, 42, (250, 240, 210, 110))
    star = star_points(cx, cy, 34)
    c.smooth_shape(cx - 36, cy - 36, cx + 37, cy + 37, lambda x, y: in_polygon(star, x, y), (240, 200, 80, 140))
    return c


def result_picture(height, red_five):
    """The result dialog's background: a dark green panel with a gold frame
    and its title; magenta round the corners shows the table. The dialog
    writes its lines from y 65 at x 45 and has its button near the foot."""
    c = Canvas(217, height, KEY)
    rounded(c, 0, 0, 217, height, 10, (150, 120, 50))
    rounded(c, 2, 2, 215, height - 2, 8, (236, 204, 110))
    rounded(c, 4, 4, 213, height - 4, 6, (40, 76, 56))
    c.vgradient(6, 40, 211, height - 6, (48, 88, 64), (30, 60, 42))
    c.fill(20, 38, 197, 39, (236, 204, 110))
    draw_text(c, "本局结算", 20, 108 - 42, 21, (255, 240, 170), spacing=2, shadow=(15, 35, 25))
    if red_five:
        # Two red fives beside the title: this hand paid the red-five bonus.
        for x in (26, 170):
            rounded(c, x, 10, x + 20, 34, 3, (90, 90, 90))
            rounded(c, x + 1, 11, x + 19, 33, 2, (250, 247, 235))
            tiny_glyph(c, "5", x + 3, 13, 2, (210, 20, 30))
            draw_suit(c, "heart", x + 8, 21, 10, 10, (210, 20, 30))
    return c


def main():
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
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
        # The call buttons are 29 x 37 on the table.
        "btn_suit0.bmp": button_strip(29, 37, (235, 230, 210), suit_icon("diamond")),
        "btn_suit1.bmp": button_strip(29, 37, (235, 230, 210), suit_icon("club")),
        "btn_suit2.bmp": button_strip(29, 37, (235, 230, 210), suit_icon("heart")),
        "btn_suit3.bmp": button_strip(29, 37, (235, 230, 210), suit_icon("spade")),
        # The table's other buttons, at their sizes on the table.
        "btn_start.bmp": button_strip(76, 30, (40, 150, 60), label_icon("开始", 18)),
        "btn_bury.bmp": button_strip(76, 30, (200, 120, 30), label_icon("埋底", 18)),
        "btn_play.bmp": button_strip(76, 30, (40, 100, 180), label_icon("出牌", 18)),
        "btn_view_bottom.bmp": button_strip(50, 24, (70, 110, 90), label_icon("看底", 16)),
        "btn_look_request.bmp": button_strip(84, 24, (70, 110, 90), label_icon("请求看牌", 16)),
        "btn_point_cards.bmp": button_strip(50, 24, (70, 110, 90), label_icon("看分", 16)),
        "btn_last_trick.bmp": button_strip(50, 24, (70, 110, 90), label_icon("上轮", 16)),
        "btn_host_on.bmp": button_strip(50, 24, (60, 90, 150), label_icon("托管", 16)),
        "btn_host_off.bmp": button_strip(50, 24, (160, 70, 50), label_icon("取消", 16)),
        # The result dialog's close button and its backgrounds.
        "btn_close.bmp": button_strip(52, 24, (40, 150, 60), label_icon("确定", 16)),
        "result.bmp": result_picture(334, False),
        "resultred5.bmp": result_picture(384, True),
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

    icon = Canvas(32, 32, KEY)
    rounded(icon, 1, 1, 31, 31, 8, (40, 110, 50))
    tiny_glyph(icon, "A", 10, 6, 4, (250, 240, 200))
    pngs = {"info.png": info_panel(), "logo.png": logo()}
    for name, (body, tail) in BUBBLES.items():
        pngs[name] = bubble(body, tail)
    for name, canvas in pngs.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png_bytes(canvas, KEY))
    with open(os.path.join(out, "skin.ico"), "wb") as f:
        f.write(ico_bytes([icon]))
    shutil.copyfile(os.path.join(source, "skin.ini"), os.path.join(out, "skin.ini"))


main()
