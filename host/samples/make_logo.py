#!/usr/bin/env python3
"""Writes logo.png, the raster logo of the sample sheet: a 240 x 120 emblem of three
overlapping discs (red, green, blue, blended where they meet) beside a bar chart of
gradient columns, on a transparent ground. Uses only the standard library."""

import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 240, 120


def pixel(x, y):
    # Three discs on the left half.
    discs = [((40, 45), (230, 30, 40)), ((70, 45), (30, 170, 60)), ((55, 72), (40, 70, 220))]
    inside = [colour for (cx, cy), colour in discs if math.hypot(x - cx, y - cy) <= 28]
    if inside:
        r = sum(c[0] for c in inside) // len(inside)
        g = sum(c[1] for c in inside) // len(inside)
        b = sum(c[2] for c in inside) // len(inside)
        return r, g, b, 255
    # Six columns of rising height on the right half, shaded from dark to light.
    if 120 <= x < 228 and 12 <= y < 108:
        column = (x - 120) // 18
        if (x - 120) % 18 < 14:
            top = 96 - column * 14
            if y >= top:
                shade = int(40 + 180 * (y - top) / max(1, 108 - top))
                return shade // 3, shade // 2, min(255, shade + 30), 255
    # A thin black frame round the emblem; outside it the ground is transparent.
    if 2 <= x < WIDTH - 2 and 2 <= y < HEIGHT - 2:
        if x < 4 or x >= WIDTH - 4 or y < 4 or y >= HEIGHT - 4:
            return 0, 0, 0, 255
        return 255, 255, 255, 160
    return 0, 0, 0, 0


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = b"".join(b"\x00" + bytes(v for x in range(WIDTH) for v in pixel(x, y)) for y in range(HEIGHT))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "logo.png")
