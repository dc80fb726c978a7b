#!/usr/bin/env python3
"""Builds reference encodings and frames for the codec tests with Python's
zlib and struct and the openssl command line tool, independently of the C++
code. Usage: make_vectors.py OPENSSL OUTFILE"""
import random
import struct
import subprocess
import sys
import zlib

CODEC_AES = 0x100
CODEC_ZLIB = 0x400
MAX_PACKET = 4000
KEY = bytes.fromhex("2b7e151628aed2a6abf7158809cf4f3c")  # test key only


def aes_ecb(openssl, data):
    assert len(data) % 16 == 0
    out = subprocess.run([openssl, "enc", "-aes-128-ecb", "-nopad", "-K", KEY.hex()],
                         input=data, stdout=subprocess.PIPE, check=True).stdout
    assert len(out) == len(data)
    return out


def stage(method, inp, payload):
    return struct.pack("<5I", method, len(inp), 0, 0, len(payload)) + payload


def zip_stage(data):
    # One sync flush per 32 KiB input block, never finished.
    c = zlib.compressobj(-1)
    out = b""
    for i in range(0, len(data), 32768):
        out += c.compress(data[i:i + 32768]) + c.flush(zlib.Z_SYNC_FLUSH)
    return out


def encode(openssl, msg, cipher, zipflags):
    if zipflags:
        z = stage(zipflags, msg, zip_stage(msg))
    else:
        z = stage(0, msg, msg)
    if cipher:
        padded = z + b"\0" * (16 - len(z) % 16)
        return stage(cipher, z, aes_ecb(openssl, padded))
    return stage(0, z, z)


def frames(encoded, msgid, seq, reply):
    out = b""
    packets = [encoded[i:i + MAX_PACKET] for i in range(0, len(encoded), MAX_PACKET)]
    for k, p in enumerate(packets):
        last = 1 if k == len(packets) - 1 else 0
        words = [1, seq + k, 0, 0, 0, 0, msgid, k + 1, last, 0, reply, 0, 0]
        frame = struct.pack("<I13II", 56 + len(p), *words, len(p)) + p
        crc = zlib.crc32(frame) & 0xFFFFFFFF
        words[2], words[3] = 1, crc
        out += struct.pack("<I13II", 56 + len(p), *words, len(p)) + p
    return out


def hx(b):
    return b.hex() if b else "-"


def main():
    openssl, path = sys.argv[1], sys.argv[2]
    rnd = random.Random(20261218)
    lines = ["key=" + KEY.hex()]
    cases = [
        # name, body length, compressible, cipher, zip
        ("empty", 0, False, CODEC_AES, 0),
        ("few", 5, False, CODEC_AES, 0),
        ("block16", 16, False, CODEC_AES, 0),  # 64 stage bytes: padding is a whole block
        ("snapshot", 2960, False, CODEC_AES, 0),
        ("oneframe_max", 3919, False, CODEC_AES, 0),
        ("twoframes", 3920, False, CODEC_AES, 0),
        ("big", 10000, False, CODEC_AES, 0),
        ("zip_text", 10000, True, CODEC_AES, CODEC_ZLIB),
        ("zip_blocks", 70000, True, CODEC_AES, CODEC_ZLIB),
        ("zip_random", 3000, False, 0, CODEC_ZLIB),
        ("plain", 100, False, 0, 0),
    ]
    msgid, seq = 7, 41
    for name, n, text, cipher, zipflags in cases:
        if text:
            words = [b"trump", b"banker", b"bottom", b"level", b"pair", b"tractor", b"\x00\x01\x02\x03"]
            body = b"".join(rnd.choice(words) for _ in range(n))[:n]
        else:
            body = bytes(rnd.getrandbits(8) for _ in range(n))
        mtype = 211000 + n % 1000
        header = struct.pack("<6I", 0, mtype, 0, 0, 0, 0)
        msg = header + struct.pack("<I", len(body)) + body
        enc = encode(openssl, msg, cipher, zipflags)
        reply = 1 if n % 2 else 0
        fr = frames(enc, msgid, seq, reply)
        lines.append("mode=both name=%s cipher=%d zip=%d type=%d msgid=%d seq=%d reply=%d body=%s encoded=%s frames=%s"
                     % (name, cipher, zipflags, mtype, msgid, seq, reply, hx(body), hx(enc), hx(fr)))
        seq += (len(enc) + MAX_PACKET - 1) // MAX_PACKET
        msgid += 1

    # Stages a peer may send that our encoder never makes: a finished zlib
    # stream, and a finished stream of several deflate blocks.
    for name, n, level in (("peer_finished", 5000, 9), ("peer_finished_small", 40, 1)):
        body = bytes((i * 7) % 251 for i in range(n))
        mtype = 400103
        msg = struct.pack("<6I", 0, mtype, 0, 0, 0, 0) + struct.pack("<I", len(body)) + body
        z = stage(CODEC_ZLIB, msg, zlib.compress(msg, level))
        padded = z + b"\0" * (16 - len(z) % 16)
        enc = stage(CODEC_AES, z, aes_ecb(openssl, padded))
        lines.append("mode=decode name=%s cipher=%d zip=%d type=%d msgid=1 seq=1 reply=0 body=%s encoded=%s frames=%s"
                     % (name, CODEC_AES, CODEC_ZLIB, mtype, hx(body), hx(enc), hx(frames(enc, 1, 1, 0))))

    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
