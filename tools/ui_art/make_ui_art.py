#!/usr/bin/env python3
"""Draws the small interface pictures of the game (result star, coin, life heart, the nitro's speed lines)
as PNG files.

Pure Python (no imaging library): each picture is a function that gives the colour of a point, sampled
4 x 4 times per pixel for smooth edges. Run from the repository root:

    python3 tools/ui_art/make_ui_art.py content/textures/ui
"""
import math
import os
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4


def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(shade):
    """shade(x, y) -> (r, g, b, a) in 0..1 for a point of the unit square (y down); premultiplied mix."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0:
                row += [round(255 * acc[0] / acc[3]), round(255 * acc[1] / acc[3]), round(255 * acc[2] / acc[3]),
                        round(255 * a)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def star_points(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        ang = -math.pi / 2 + i * math.pi / points
        rad = outer if i % 2 == 0 else inner
        pts.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
    return pts


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in range(0, 6, 2))


# A white star (tinted by the image colour in the scene) with a lighter upper-left facet and a soft rim,
# so a lit star reads as gold with depth and an unlit slot as a dark socket of the same shape.
STAR_OUTER = star_points(0.5, 0.53, 0.48, 0.21)
STAR_INNER = star_points(0.5, 0.53, 0.36, 0.155)


def star(x, y):
    if not inside(STAR_OUTER, x, y):
        return (0, 0, 0, 0)
    if inside(STAR_INNER, x, y):
        # facet: brighter towards the upper left
        k = 1.0 - 0.10 * max(0.0, min(1.0, (x + y - 0.6) * 1.4))
        return (k, k, k, 1)
    return (0.86, 0.86, 0.86, 1)


GOLD = hex_rgb("ffc928")
GOLD_DARK = hex_rgb("e09a12")
GOLD_LIGHT = hex_rgb("ffe98a")


def coin(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    if d > 0.49:
        return (0, 0, 0, 0)
    if d > 0.42:
        return GOLD_DARK + (1,)
    # a bright crescent of shine at the upper left, a raised ring, and the face
    if 0.30 < d < 0.34:
        return GOLD_DARK + (1,)
    sd = math.hypot(x - 0.40, y - 0.38)
    if sd < 0.13:
        return GOLD_LIGHT + (1,)
    return GOLD + (1,)


HEART = hex_rgb("f03e3e")
HEART_DARK = hex_rgb("c92a2a")
HEART_LIGHT = hex_rgb("ff8787")


def heart_value(x, y, scale):
    """Below 0 inside the classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 = 0, centred in the square."""
    u = (x - 0.5) / scale
    v = (0.45 - y) / scale
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3


def heart(x, y):
    # A life icon: a white rim round a red heart with a shine at its upper left.
    if heart_value(x, y, 0.40) > 0:
        return (0, 0, 0, 0)
    if heart_value(x, y, 0.33) > 0:
        return (1, 1, 1, 1)
    if math.hypot(x - 0.35, y - 0.33) < 0.07:
        return HEART_LIGHT + (1,)
    if heart_value(x, y, 0.27) > 0:
        return HEART_DARK + (1,)
    return HEART + (1,)


STREAKS = 90


def streak_params(i):
    """A fixed pseudo-random width and inner end for streak i (the same picture on every run)."""
    h = (i * 2654435761) & 0xFFFFFFFF
    width = 0.25 + 0.5 * ((h & 0xFF) / 255.0)
    start = 0.62 + 0.3 * (((h >> 8) & 0xFF) / 255.0)
    return width, start


def speed_lines(x, y):
    """White streaks pointing at the centre, only near the edges; the middle stays clear."""
    u, v = 2 * x - 1, 2 * y - 1
    r = math.hypot(u, v)
    if r < 0.55:
        return (1, 1, 1, 0)
    a = (math.atan2(v, u) / (2 * math.pi) + 0.5) * STREAKS
    i = int(a) % STREAKS
    width, start = streak_params(i)
    off = abs(a - int(a) - 0.5) * 2  # 0 in the streak's middle, 1 at the bin's edge
    taper = max(0.0, (r - start) / 0.35)
    if off > width * min(1.0, taper) or r < start:
        return (1, 1, 1, 0)
    return (1, 1, 1, min(1.0, 0.35 + taper) * 0.85)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/textures/ui"
    os.makedirs(out, exist_ok=True)
    for name, shade in (("star.png", star), ("coin.png", coin), ("heart.png", heart), ("speed_lines.png", speed_lines)):
        write_png(os.path.join(out, name), SIZE, SIZE, render(shade))
        print("wrote", os.path.join(out, name))


if __name__ == "__main__":
    main()
