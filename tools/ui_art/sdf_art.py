"""A small vector painter for the menu pictures: shapes are signed distance functions in the unit square
(y down), painted one over another with edges smoothed by their distance. Pure Python, writes RGBA PNGs."""
import math
import struct
import zlib


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hex_rgba(h):
    h = h.lstrip("#")
    if len(h) == 6:
        h += "ff"
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in range(0, 8, 2))


# Signed distances (negative inside).
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def rbox(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def segment(ax, ay, bx, by, w):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1e-9)))
        return math.hypot(px - vx * t, py - vy * t) - w / 2
    return d


def polyline(points, w):
    segs = [segment(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], w) for i in range(len(points) - 1)]
    return lambda x, y: min(s(x, y) for s in segs)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            ex, ey = xj - xi, yj - yi
            px, py = x - xi, y - yi
            t = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey or 1e-9)))
            best = min(best, math.hypot(px - ex * t, py - ey * t))
            if (yi > y) != (yj > y) and x < ex * (y - yi) / (ey or 1e-9) + xi:
                inside = not inside
            j = i
        return -best if inside else best
    return d


def star(cx, cy, outer, inner, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + turn + i * math.pi / points
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def paint(path, size, layers, width=None):
    """layers: list of (sdf, colour) or (sdf, colour_fn(x, y) -> rgba); later layers lie on top. The picture
    is `size` pixels high and `width` (default: size) wide; y runs 0..1 down, x 0..width/size."""
    width = width or size
    px = 1.0 / size
    rows = []
    prepared = [(f, c if callable(c) else hex_rgba(c)) for f, c in layers]
    for j in range(size):
        y = (j + 0.5) * px
        row = []
        for i in range(width):
            x = (i + 0.5) * px
            r = g = b = a = 0.0
            for f, c in prepared:
                d = f(x, y)
                cov = 0.5 - d / px
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                cr, cg, cb, ca = c(x, y) if callable(c) else c
                k = cov * ca
                # "over" on straight alpha
                na = k + a * (1 - k)
                if na > 0:
                    r = (cr * k + r * a * (1 - k)) / na
                    g = (cg * k + g * a * (1 - k)) / na
                    b = (cb * k + b * a * (1 - k)) / na
                a = na
            row += [round(255 * r), round(255 * g), round(255 * b), round(255 * a)]
        rows.append(row)
    if path is None:
        return rows
    write_png(path, width, size, rows)
    return rows


def vgrad(top, bottom, y0=0.0, y1=1.0):
    t, b = hex_rgba(top), hex_rgba(bottom)

    def c(x, y):
        k = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(t[i] + (b[i] - t[i]) * k for i in range(4))
    return c
