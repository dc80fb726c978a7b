#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets (run once; the seeds are
committed). Usage: make_seeds.py OPENSSL"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "golden"))
import make_vectors as mv  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def message(mtype, body):
    return struct.pack("<6I", 0, mtype, 0, 0, 0, 0) + struct.pack("<I", len(body)) + body


def packets(enc):
    out = b""
    for i in range(0, len(enc), mv.MAX_PACKET):
        p = enc[i:i + mv.MAX_PACKET]
        out += struct.pack("<I", len(p)) + p
    return out


def main():
    openssl = sys.argv[1]
    cases = [
        ("aes_empty", message(211000, b""), mv.CODEC_AES, 0),
        ("aes_small", message(211020, b"hello"), mv.CODEC_AES, 0),
        ("aes_two_frames", message(225001, bytes(range(256)) * 16), mv.CODEC_AES, 0),
        ("stored", message(400103, b"plain body"), 0, 0),
        ("zip_stored_cipher", message(211110, b"abc" * 50), 0, mv.CODEC_ZLIB),
        ("zip_aes", message(211111, b"tractor" * 40), mv.CODEC_AES, mv.CODEC_ZLIB),
    ]
    for name, msg, cipher, zipflags in cases:
        enc = mv.encode(openssl, msg, cipher, zipflags)
        write("frame_stream", name, bytes([0]) + mv.frames(enc, 1, 1, 0))
        write("decode_message", name, bytes([4]) + bytes(24) + packets(enc))
        write("unchunk", name, struct.pack("<H", 4000) + packets(enc))
    # A reply stream for pending id 1 (first byte's top bits 0).
    enc = mv.encode(openssl, message(10, b"ok"), mv.CODEC_AES, 0)
    fr = bytearray(mv.frames(enc, 1, 1, 0))
    fr[4:8] = struct.pack("<I", 2)  # kind 2; the CRC no longer fits, so clear its flag
    fr[12:20] = bytes(8)
    write("frame_stream", "reply", bytes([0]) + bytes(fr))

    def proxy(name, mode, replies):
        data = bytes([mode])
        for r in replies:
            data += bytes([len(r) - 1]) + r
        write("proxy_reply", name, data)

    socks5_ok = bytes([5, 0, 0, 1, 127, 0, 0, 1, 0x79, 0x8E])
    proxy("socks4", 0, [bytes([0, 90, 0, 0, 0, 0, 0, 0])])
    proxy("socks4a", 1 | 32, [bytes([0, 90, 0, 0, 0, 0, 0, 0])])
    proxy("socks5", 2, [bytes([5, 0]), socks5_ok])
    proxy("socks5_auth", 2 | 4 | 8, [bytes([5, 2]), bytes([1, 0]), bytes([5, 0, 0, 3, 3]) + b"abc" + bytes([0, 1])])
    proxy("socks5_bind", 2 | 16, [bytes([5, 0]), socks5_ok, socks5_ok])
    proxy("socks5_ipv6", 2, [bytes([5, 0]), bytes([5, 0, 0, 4]) + bytes(16) + bytes([0, 80])])
    proxy("http", 3, [b"HTTP/1.1 200 Connection established\r\n", b"Via: x\r\n\r\n"])
    proxy("http_auth", 3 | 4, [b"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"])


if __name__ == "__main__":
    main()
