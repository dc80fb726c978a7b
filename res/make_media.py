#!/usr/bin/env python3
"""Writes the client's sound and icon files into res/media (run by hand;
the files are committed): short tones as 8-bit mono WAVs, the program's
icon (32 x 32 and 16 x 16, 32-bit with an AND mask) and the default
portrait (32 x 32, 24-bit). Usage: make_media.py [DIR]"""
import math
import os
import struct
import sys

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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "media")
    os.makedirs(out, exist_ok=True)
    files = {
        "msgbox.wav": wav([(880, 60), (1320, 90)]),
        "kobu.ico": ico([32, 16]),
        "click.wav": wav([(1500, 25)]),
        "portrait.bmp": portrait_bmp(),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
