#!/usr/bin/env python3
"""Writes the seed corpus of hall_input_fuzz (run by hand; the seeds are
committed). The first byte of each seed picks the reader: 0 the hand-over
line, 1 a decrypted start data, 2 + 4 * kind an encrypted hall record,
3 a version or enter reply. Records are encrypted with the fuzz target's
test key by the openssl tool."""
import os
import struct
import subprocess
import sys

KEY = bytes([0x66, 0x75, 0x7a, 0x7a, 0x2d, 0x68, 0x61, 0x6c, 0x6c, 0x2d, 0x6b, 0x65, 0x79, 0x2d, 0x30, 0x31])
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')


def encrypt(plain):
    padded = plain + b'\0' * (-len(plain) % 16)
    return subprocess.run(['openssl', 'enc', '-aes-128-ecb', '-nopad', '-K', KEY.hex()],
                          input=padded, capture_output=True, check=True).stdout


def user(uid, chair, looker, name=b'', nick=b''):
    u = bytearray(320)
    struct.pack_into('<ii', u, 0, uid, 0)
    u[20:20 + len(name)] = name
    u[52:52 + len(nick)] = nick
    struct.pack_into('<ii', u, 144, chair, looker)
    return bytes(u)


def start_data(players, lookers, counts=None):
    room = bytearray(444)
    struct.pack_into('<ii', room, 12, 7, 0x4004)
    room[20:26] = '华东区'.encode('gbk')
    room[212:222] = '升级一号房'.encode('gbk')
    struct.pack_into('<i', room, 280, 300)
    table = bytearray(176)
    n, m = counts if counts else (len(players), len(lookers))
    struct.pack_into('<ii', table, 8, n, m)
    return bytes(room) + bytes(table) + b''.join(players) + b''.join(lookers)


def main():
    os.makedirs(OUT, exist_ok=True)
    four = [user(i + 1, i, 0, '玩家'.encode('gbk'), b'nick') for i in range(4)]
    seeds = {
        'line_nine': b'\0' + b'23|game.example|501|66051|9|1001|12|2|0',
        'line_quoted_full': b'\0' + '"23|h|501|66051|9|1001|12|2|0|1|升级大厅|4000"'.encode('gbk'),
        'line_unbalanced': b'\0' + b'"23|h|501|1|9|1001|12|2|0|1|t|4001',
        'line_many': b'\0' + b'|'.join(b'%d' % i for i in range(40)),
        'start_four': b'\1' + start_data(four, [user(60, 2, 1)]),
        'start_counts_too_big': b'\1' + start_data(four, [], (9, 70)),
        'start_counts_past_end': b'\1' + start_data(four, [], (4, 3)),
        'enc_start': bytes([2 + 4 * 1]) + encrypt(start_data(four, [user(60, 2, 1)])),
        'enc_looker': bytes([2 + 4 * 4]) + encrypt(user(61, 1, 1, b'watch')),
        'enc_left': bytes([2 + 4 * 6]) + encrypt(struct.pack('<iiii', 0x1000, 3, 12, 2)),
        'enc_show': bytes([2 + 4 * 7]) + encrypt(user(2, 1, 0, b'n' * 32, b'k' * 20)),
        'enc_odd_tail': bytes([2 + 4 * 1]) + encrypt(start_data(four, []))[:1900],
        'reply_version': b'\3' + struct.pack('<ii', 12, 0) + b'\0' * 20,
        'reply_short': b'\3' + struct.pack('<i', 12),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    sys.exit(main())
