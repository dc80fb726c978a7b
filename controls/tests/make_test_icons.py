#!/usr/bin/env python3
"""Writes the image button tests' icons and their resource script.

Two 16 x 16 32-bit icons, solid red (id 201) and solid blue (id 202), fully
opaque, as .ico files, and misc_icons.rc naming them, into the folder given.
"""
import struct
import sys
from pathlib import Path


def icon(rgb):
    width = height = 16
    red, green, blue = rgb
    # The colour bitmap, bottom-up BGRA, then the AND mask (all opaque).
    pixels = bytes([blue, green, red, 255]) * (width * height)
    mask = bytes(4 * height)  # rows of 16 bits padded to 32
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "misc_red.ico").write_bytes(icon((255, 0, 0)))
    (out / "misc_blue.ico").write_bytes(icon((0, 0, 255)))
    (out / "misc_icons.rc").write_text('201 ICON "misc_red.ico"\n202 ICON "misc_blue.ico"\n')


if __name__ == "__main__":
    main()
