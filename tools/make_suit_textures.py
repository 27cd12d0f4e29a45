#!/usr/bin/env python3
"""Writes the clothing textures of the town's people (content/textures/people/),
small seamless 64 x 64 patterns the effects manager hands out at random, and
the police uniform. Plain Python: PNG by hand with zlib.

    python3 tools/make_suit_textures.py
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "people")
N = 64


def png(path, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(N) for c in pixel(x, y)) for y in range(N))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def grain(seed):
    rng = random.Random(seed)
    table = [[rng.uniform(-1, 1) for _ in range(N)] for _ in range(N)]
    return lambda x, y: table[y % N][x % N]


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def suits():
    g = grain(7)
    yield "suit1", lambda x, y: (200, 40, 40) if (y // 8) % 2 else (235, 235, 225)                    # sailor stripes
    yield "suit2", lambda x, y: shade((40, 80, 170), 1.0 + 0.25 * ((x // 16 + y // 16) % 2) - 0.3 * (x % 16 < 2 or y % 16 < 2))  # plaid
    yield "suit3", lambda x, y: shade((70, 130, 60), 1 + 0.08 * g(x, y))                                # plain green
    yield "suit4", lambda x, y: (240, 200, 40) if (math.hypot(x % 16 - 8, y % 16 - 8) > 3.5) else (40, 40, 40)  # dots
    yield "suit5", lambda x, y: shade((60, 90, 140), 1 + 0.18 * g(x, y) + 0.1 * ((x + y) % 4 < 2))      # denim
    yield "suit6", lambda x, y: (120, 50, 150) if ((x + y) // 8) % 2 else (200, 160, 220)               # diagonals
    yield "suit7", lambda x, y: shade((230, 120, 30), 1 - 0.35 * (abs((x % 16) - 8) + 24 == y % 32 or abs((x % 16) - 8) + 8 == y % 32))  # zigzag
    blot = grain(11)
    yield "suit8", lambda x, y: [(90, 100, 60), (60, 70, 40), (130, 120, 80)][int((blot(x // 8, y // 8) + 1) * 1.49)]  # camouflage
    yield "police", lambda x, y: shade((28, 42, 80), 1 + 0.06 * g(x, y) + (0.6 if (x % 32 in (10, 11) and y % 64 < 20) else 0))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixel in suits():
        png(os.path.join(OUT, name + ".png"), lambda x, y, p=pixel: shade(p(x, y), 1))


if __name__ == "__main__":
    main()
