#!/usr/bin/env python3
"""Writes the chat markup fuzzer's seeds: two bytes of limits (size cap
high bits, low bits and the links flag), then a markup text."""
import os
import sys

SEEDS = {
    'plain': b'\x07\xd0' + b'abc<c=255>def<>ghi',
    'stray': b'\x07\xd0' + b'a<b<c=1,s=200>x',
    'keys': b'\x01\x2c' + b'<s=100,c=5,s=200>t<xs=300>u<c=255 s=9999>v<f=Arial s=200>w',
    'link': b'\x0b\xb8' + b'<e=l,l=http://example.com/a?b=1>go<e=bu>x<e=BUIL>y',
    'face': b'\x07\xd0' + b'<z=7>hi<z=1234>x<z=-5>y<z=>',
    'gbk': b'\x07\xd0' + ' 我说: <c=8421440>你好<>\r\n'.encode('gbk') + b'<f=\xb0s=1 s=200>\x81b',
    'huge': b'\xff\xff' + b'<s=99999999999999999999,c=-99999999999>z<f=' + b'a' * 40 + b'>',
}

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'corpus', 'chatmarkup')
os.makedirs(out, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
