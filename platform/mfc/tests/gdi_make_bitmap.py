#!/usr/bin/env python3
"""Writes the drawing test's resource: a 3 x 2 24-bit BMP of known colours
and the .rc file that names it (by its full path) as bitmap 101. Usage: gdi_make_bitmap.py DIR"""
import os
import struct
import sys

# Rows top to bottom, pixels as (red, green, blue).
PIXELS = [
    [(255, 0, 0), (0, 255, 0), (0, 0, 255)],
    [(255, 255, 0), (0, 255, 255), (128, 64, 32)],
]


def bmp(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) // 4 * 4
    rows = b""
    for row in reversed(pixels):  # BMP rows run bottom up
        line = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
        rows += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "gdi_test.bmp"), "wb") as f:
        f.write(bmp(PIXELS))
    with open(os.path.join(out, "gdi_test.rc"), "w") as f:
        path = os.path.abspath(os.path.join(out, "gdi_test.bmp")).replace("\\", "/")
        f.write('101 BITMAP "%s"\n' % path)


main()
