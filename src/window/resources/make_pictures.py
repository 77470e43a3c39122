#!/usr/bin/env python3
"""Draws the setup dialog's two pictures and the program icon as PNG files.

Deterministic (own random generator, no third-party modules): running it again gives the
same bytes. Run from anywhere; the PNGs are written beside this script.

  setup-landscape.png  182 x 175  moonlit meadow under a crescent moon
  setup-vane.png        70 x 71   a weather vane with a sorrel-leaf tail against the moon
  icon-16.png, icon-32.png, icon-48.png  crescent moon over a hill
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling per axis


class Lcg:
    """MSVC-style linear congruential generator, so the layout never changes."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.next() / 32767.0


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


class Canvas:
    """RGBA float canvas at SS times the output resolution; coordinates are output pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.sw, self.sh = w * SS, h * SS
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * self.sw for _ in range(self.sh)]

    def shade(self, fn):
        for j in range(self.sh):
            y = (j + 0.5) / SS
            row = self.px[j]
            for i in range(self.sw):
                row[i] = fn((i + 0.5) / SS, y)

    def blend(self, i, j, c, a):
        if a <= 0.0:
            return
        r, g, b, da = self.px[j][i]
        self.px[j][i] = (r + (c[0] - r) * a, g + (c[1] - g) * a, b + (c[2] - b) * a, da + (1 - da) * a)

    def cover(self, x0, y0, x1, y1, inside, colour):
        """Blends colour wherever inside(x, y) gives a coverage above zero, within a box."""
        i0, i1 = max(0, int(x0 * SS)), min(self.sw, int(math.ceil(x1 * SS)))
        j0, j1 = max(0, int(y0 * SS)), min(self.sh, int(math.ceil(y1 * SS)))
        for j in range(j0, j1):
            y = (j + 0.5) / SS
            for i in range(i0, i1):
                a = inside((i + 0.5) / SS, y)
                if a > 0.0:
                    self.blend(i, j, colour(i / SS, y) if callable(colour) else colour, a)

    def below_curve(self, curve, colour):
        for i in range(self.sw):
            x = (i + 0.5) / SS
            top = curve(x)
            for j in range(max(0, int(top * SS)), self.sh):
                y = (j + 0.5) / SS
                if y >= top:
                    self.blend(i, j, colour(x, y) if callable(colour) else colour, 1.0)

    def stroke(self, pts, width0, width1, colour):
        """A tapering polyline: width goes from width0 at the first point to width1 at the last."""
        n = len(pts) - 1
        for k in range(n):
            (ax, ay), (bx, by) = pts[k], pts[k + 1]
            wa = width0 + (width1 - width0) * k / n
            wb = width0 + (width1 - width0) * (k + 1) / n
            pad = max(wa, wb)
            dx, dy = bx - ax, by - ay
            ll = dx * dx + dy * dy or 1e-9

            def inside(x, y, ax=ax, ay=ay, dx=dx, dy=dy, ll=ll, wa=wa, wb=wb):
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
                d = math.hypot(x - ax - t * dx, y - ay - t * dy)
                return 1.0 if d <= (wa + (wb - wa) * t) * 0.5 else 0.0

            self.cover(min(ax, bx) - pad, min(ay, by) - pad, max(ax, bx) + pad, max(ay, by) + pad, inside, colour)

    def disc(self, cx, cy, r, colour):
        self.cover(cx - r, cy - r, cx + r, cy + r,
                   lambda x, y: 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0, colour)

    def pixels(self):
        """Box-filters down to output pixels; returns rows of 8-bit RGBA tuples."""
        out = []
        n = SS * SS
        for y in range(self.h):
            row = []
            for x in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for j in range(y * SS, y * SS + SS):
                    src = self.px[j]
                    for i in range(x * SS, x * SS + SS):
                        r, g, b, a = src[i]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                alpha = acc[3] / n
                if acc[3] > 0:
                    rgb = [c / acc[3] for c in acc[:3]]
                else:
                    rgb = [0.0, 0.0, 0.0]
                row.append([rgb[0], rgb[1], rgb[2], alpha])
            out.append(row)
        return out


def add_stars(rows, rng, count, region, max_y_of, moon):
    w, h = len(rows[0]), len(rows)
    for _ in range(count):
        x = rng.uniform(region[0], region[2])
        y = rng.uniform(region[1], region[3])
        if y > max_y_of(x) - 3 or math.hypot(x - moon[0], y - moon[1]) < moon[2] + 5:
            continue
        bright = rng.uniform(0.25, 1.0) ** 2
        sigma = 0.45 if rng.next() % 9 else 0.8
        for py in range(int(y) - 2, int(y) + 3):
            for px in range(int(x) - 2, int(x) + 3):
                if 0 <= px < w and 0 <= py < h:
                    d2 = (px + 0.5 - x) ** 2 + (py + 0.5 - y) ** 2
                    k = bright * math.exp(-d2 / (2 * sigma * sigma))
                    p = rows[py][px]
                    for c, tint in enumerate((0.95, 0.96, 1.0)):
                        p[c] = min(1.0, p[c] + k * tint)


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def c255(*v):
    return tuple(x / 255.0 for x in v)


SKY_TOP = c255(9, 12, 34)
SKY_MID = c255(30, 36, 78)
SKY_LOW = c255(92, 78, 112)
MOON = c255(246, 238, 210)
GLOW = c255(150, 150, 190)


def sky(w, h, horizon, moon):
    mx, my, mr = moon

    def fn(x, y):
        t = y / horizon
        c = mix(SKY_TOP, SKY_MID, smooth(0.0, 0.7, t))
        c = mix(c, SKY_LOW, smooth(0.55, 1.05, t))
        d = math.hypot(x - mx, y - my) / mr
        glow = 0.55 * math.exp(-max(0.0, d - 1.0) * 0.9) if d > 1.0 else 0.55
        c = mix(c, GLOW, glow * 0.6)
        return (c[0], c[1], c[2], 1.0)

    return fn


def crescent(canvas, cx, cy, r, shift):
    """A crescent: the moon disc minus a disc moved towards the upper left."""
    def inside(x, y):
        in_moon = (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        in_shadow = (x - cx + shift[0]) ** 2 + (y - cy + shift[1]) ** 2 <= (r * 0.93) ** 2
        return 1.0 if in_moon and not in_shadow else 0.0

    def colour(x, y):
        # slight limb darkening towards the inner edge
        k = smooth(-r, r, (x - cx) * 0.7 + (y - cy) * 0.3)
        return mix(mix(MOON, c255(214, 204, 178), 0.5), MOON, k)

    canvas.cover(cx - r, cy - r, cx + r, cy + r, inside, colour)


def landscape():
    w, h = 182, 175
    rng = Lcg(1979)
    moon = (132.0, 40.0, 17.0)
    horizon = 104.0
    cv = Canvas(w, h)
    cv.shade(sky(w, h, horizon, moon))
    crescent(cv, moon[0], moon[1], moon[2], (7.5, 3.0))

    far = lambda x: 92 - 9 * math.sin(x * 0.031 + 0.6) - 5 * math.sin(x * 0.083 + 2.0)
    cv.below_curve(far, lambda x, y: mix(c255(52, 54, 94), c255(36, 40, 72), smooth(80, 110, y)))

    # a still lake between the far and the near hills, with the moon's path on it
    lake_top = 104.0

    def lake(x, y):
        t = smooth(lake_top, 122, y)
        base = mix(c255(70, 66, 104), c255(34, 38, 70), t)
        path = math.exp(-((x - moon[0]) / (4.0 + (y - lake_top) * 0.35)) ** 2)
        ripple = 0.5 + 0.5 * math.sin(y * 3.1 + math.sin(x * 0.7))
        return mix(base, MOON, 0.7 * path * ripple * (1 - 0.6 * t))

    cv.below_curve(lambda x: lake_top, lake)

    near = lambda x: 118 - 10 * math.sin(x * 0.022 + 4.1) - 4 * math.sin(x * 0.071 + 0.3)
    cv.below_curve(near, lambda x, y: mix(c255(26, 32, 56), c255(16, 20, 38), smooth(110, 140, y)))

    ground = lambda x: 141 - 5 * math.sin(x * 0.045 + 1.3)
    cv.below_curve(ground, lambda x, y: mix(c255(30, 36, 62), c255(14, 17, 32), smooth(136, 175, y)))

    blade = c255(8, 10, 20)
    rim = c255(58, 66, 100)
    # grass blades leaning in the wind
    for _ in range(150):
        x = rng.uniform(-4, w + 4)
        base_y = ground(x) + rng.uniform(0, 30)
        height = rng.uniform(10, 34) * (0.6 + 0.4 * (base_y - 140) / 34)
        lean = rng.uniform(2, 9)
        pts = [(x + lean * (k / 6) ** 2, base_y - height * k / 6) for k in range(7)]
        cv.stroke(pts, 1.4, 0.25, blade)

    # timothy grass: thin stalks with long seed heads, lit by the moon on one side
    for _ in range(11):
        x = rng.uniform(6, w - 6)
        base_y = h + 2
        top = rng.uniform(96, 126)
        lean = rng.uniform(3, 10)
        stalk = [(x + lean * (k / 8) ** 2, base_y - (base_y - top) * k / 8) for k in range(9)]
        cv.stroke(stalk, 1.0, 0.6, blade)
        hx, hy = stalk[-1]
        head = [(hx + (lean / 8) * k / 5 * 1.2, hy - 11 * k / 5) for k in range(6)]
        cv.stroke(head, 2.6, 1.6, blade)
        cv.stroke([(p[0] + 0.8, p[1]) for p in head], 0.7, 0.5, rim)

    # sorrel: arrow-shaped leaves on a stalk, and a rusty seed spike
    def leaf(cx, cy, size, angle, colour):
        ca, sa = math.cos(angle), math.sin(angle)

        def inside(x, y):
            u = (x - cx) * ca + (y - cy) * sa
            v = -(x - cx) * sa + (y - cy) * ca
            if u < -0.35 * size or u > size:
                return 0.0
            t = (u + 0.35 * size) / (1.35 * size)
            half = size * 0.32 * math.sin(math.pi * min(1.0, t * 1.05)) + (0.18 * size if u < 0 else 0.0) * (1 - t)
            return 1.0 if abs(v) <= half else 0.0

        r = size * 1.1
        cv.cover(cx - r, cy - r, cx + r, cy + r, inside, colour)

    for sx, top, lean in ((34.0, 112.0, -4.0), (150.0, 120.0, 5.0)):
        stalk = [(sx + lean * (k / 8) ** 2, h + 2 - (h + 2 - top) * k / 8) for k in range(9)]
        cv.stroke(stalk, 1.6, 0.9, blade)
        for k, (side, size) in enumerate(((1, 9.0), (-1, 8.0), (1, 6.5), (-1, 5.0))):
            px, py = stalk[2 + k]
            leaf(px, py, size, -math.pi / 2 + side * 0.75, blade)
        spike = c255(96, 40, 34)
        for k in range(7):
            px, py = stalk[-1]
            t = k / 6
            cv.disc(px + lean * 0.08 * k + (1 if k % 2 else -1) * 1.2, py - 2 - 13 * t, 1.3 - 0.5 * t, spike)

    rows = cv.pixels()
    add_stars(rows, rng, 95, (0, 0, w, 96), lambda x: min(far(x), 104), moon)
    return rows


def vane():
    w, h = 70, 71
    moon = (35.0, 31.0, 22.0)
    cv = Canvas(w, h)
    base = sky(w, h, 71.0, (35.0, 31.0, 8.0))
    cv.shade(lambda x, y: base(x, y))
    cv.disc(moon[0], moon[1], moon[2], lambda x, y: mix(MOON, c255(222, 212, 186),
                                                        smooth(-22, 22, (y - 31) * 0.8 - (x - 35) * 0.4)))
    ink = c255(16, 18, 34)
    # the pole and the compass arms
    cv.stroke([(35, 72), (35, 20)], 2.0, 1.6, ink)
    cv.stroke([(23, 47), (47, 47)], 1.6, 1.6, ink)
    cv.disc(23, 47, 2.0, ink)
    cv.disc(47, 47, 2.0, ink)
    cv.disc(35, 19.5, 1.8, ink)
    # the arrow: head to the right, a sorrel leaf for a tail
    cv.stroke([(14, 30), (56, 30)], 1.4, 1.4, ink)
    cv.cover(52, 25, 62, 35, lambda x, y: 1.0 if x >= 52 and abs(y - 30) <= (61 - x) * 0.55 else 0.0, ink)

    def tail(x, y):
        u = (x - 4) / 17
        if u < 0 or u > 1:
            return 0.0
        half = 6.0 * math.sin(math.pi * u ** 0.8) ** 0.9
        return 1.0 if abs(y - 30) <= half else 0.0

    cv.cover(3, 22, 22, 38, tail, ink)
    cv.stroke([(5, 30), (21, 30)], 0.6, 0.6, c255(86, 90, 124))
    for k in range(3):
        vx = 9 + 4 * k
        cv.stroke([(vx + 3, 30), (vx, 26.5)], 0.5, 0.4, c255(70, 74, 108))
        cv.stroke([(vx + 3, 30), (vx, 33.5)], 0.5, 0.4, c255(70, 74, 108))
    # a small hill for it to stand on
    cv.below_curve(lambda x: 64 - 5 * math.sin(x * 0.05 + 0.4), ink)
    return cv.pixels()


def icon(size):
    cv = Canvas(size, size)
    s = size / 32.0
    r_corner = 5 * s

    def rounded(x, y):
        dx = max(r_corner - x, x - (size - r_corner), 0.0)
        dy = max(r_corner - y, y - (size - r_corner), 0.0)
        return 1.0 if dx * dx + dy * dy <= r_corner * r_corner else 0.0

    def bg(x, y):
        return mix(c255(14, 18, 48), c255(70, 66, 112), smooth(0, size, y))

    cv.cover(0, 0, size, size, rounded, bg)
    crescent(cv, 19 * s, 12 * s, 8 * s, (4.2 * s, 1.8 * s))

    def hill(x, y):
        top = size - 9 * s + 2.5 * s * math.cos((x / size) * math.pi * 1.3)
        return rounded(x, y) if y >= top else 0.0

    cv.cover(0, 0, size, size, hill, c255(10, 12, 26))
    return cv.pixels()


def main():
    write_png(os.path.join(HERE, "setup-landscape.png"), landscape())
    write_png(os.path.join(HERE, "setup-vane.png"), vane())
    for size in (16, 32, 48):
        write_png(os.path.join(HERE, "icon-%d.png" % size), icon(size))


if __name__ == "__main__":
    main()
