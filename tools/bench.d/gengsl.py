#!/usr/bin/env python3
"""Writes an object list of generated blocks, as the library lays one out.

usage: gengsl.py OUT COUNT [SEED [FIRST_NAME [STEP]]]
Blocks are named "%6.6x.gob" from FIRST_NAME in steps of STEP (sorted), each 300 to 1,700 bytes
of object records ("obj<k>" at made-up positions), at multiples of 32 after the directory."""
import random
import struct
import sys

out, count = sys.argv[1], int(sys.argv[2])
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
first = int(sys.argv[4], 0) if len(sys.argv) > 4 else 0x100000
step = int(sys.argv[5], 0) if len(sys.argv) > 5 else 2
rng = random.Random(seed)


def record(k):
    name = b"obj%d" % k
    return (struct.pack("<BB", len(name), 0) + name + b"\xcd\xcd" + struct.pack("<Hi", rng.randrange(65536), rng.randrange(-10**6, 10**6))
            + b"\xcd\xcd" + struct.pack("<HI", rng.randrange(65536), rng.randrange(2**32)) + b"\xcd\xcd"
            + bytes(14) + struct.pack("<I", rng.randrange(2**32)))


blocks = []
for i in range(count):
    body = b"".join(record(k) for k in range(rng.randrange(7, 36)))
    blocks.append((b"%06x.gob" % (first + i * step), body))
dir_end = 24 + 32 * count
at = (dir_end + 31) & ~31
entries, data = [], bytearray()
for name, body in blocks:
    entries.append(struct.pack("<III", at, len(body), len(body)) + name.ljust(20, b"\0"))
    data += bytes(at - dir_end - len(data)) + body
    at = (dir_end + len(data) + 31) & ~31
header = b"BSGIAB3\0" + struct.pack("<IIII", 100, count, dir_end + len(data), 2560)
with open(out, "wb") as f:
    f.write(header + b"".join(entries) + data)
