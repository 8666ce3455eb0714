#!/usr/bin/python3
"""Writes the game's tiling textures, their normal maps and the decals.

    /usr/bin/python3 tools/art/textures.py [out_dir]     (default content/textures)

Every tiling texture is built from periodic noise (filtered in the frequency
domain, so it wraps exactly) and periodic cell patterns, so edges match.
Each surface is a height field plus a colour; the normal map comes from the
same height field (tangent space, OpenGL convention: green points up the
texture). Fixed seeds: the same bytes on every run.
"""
import os
import sys

import numpy as np
from PIL import Image

SIZE = 512
NORMAL_SIZE = 256
DECAL_SIZE = 256


# ---------------------------------------------------------------- noise ----

def rng(seed):
    return np.random.default_rng(seed)


def fbm(seed, size=SIZE, beta=2.0, low=1.0, high=None, aspect=(1.0, 1.0)):
    """Periodic fractal noise in [0, 1]: white noise shaped by 1/f^beta.

    low/high bound the frequencies (cycles per tile); aspect stretches
    the spectrum so grain can run along one axis (wood, brushed metal).
    """
    r = rng(seed)
    white = r.standard_normal((size, size))
    fy = np.fft.fftfreq(size)[:, None] * size * aspect[1]
    fx = np.fft.fftfreq(size)[None, :] * size * aspect[0]
    f = np.sqrt(fx * fx + fy * fy)
    f[0, 0] = 1.0
    amp = 1.0 / np.power(f, beta / 2.0)
    amp[f < low] = 0.0
    if high is not None:
        amp *= np.exp(-(f / high) ** 2)
    amp[0, 0] = 0.0
    n = np.real(np.fft.ifft2(np.fft.fft2(white) * amp))
    return normalize(n)


def normalize(a):
    lo, hi = np.percentile(a, 0.5), np.percentile(a, 99.5)
    return np.clip((a - lo) / max(hi - lo, 1e-9), 0.0, 1.0)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def grid(size=SIZE):
    y, x = np.mgrid[0:size, 0:size].astype(np.float64)
    return x / size, y / size


def cells(seed, count, size=SIZE, jitter=1.0, points=None):
    """Periodic Voronoi: distance to nearest and second point, and the cell id."""
    x, y = grid(size)
    if points is None:
        r = rng(seed)
        points = r.random((count, 2))
    f1 = np.full((size, size), 9.0)
    f2 = np.full((size, size), 9.0)
    ids = np.zeros((size, size), dtype=np.int32)
    for i, (px, py) in enumerate(points):
        dx = np.abs(x - px)
        dx = np.minimum(dx, 1 - dx)
        dy = np.abs(y - py)
        dy = np.minimum(dy, 1 - dy)
        d = np.sqrt(dx * dx + dy * dy)
        closer = d < f1
        f2 = np.where(closer, f1, np.minimum(f2, d))
        ids = np.where(closer, i, ids)
        f1 = np.where(closer, d, f1)
    return f1, f2, ids


def jittered_points(seed, n, jitter=0.8):
    r = rng(seed)
    gy, gx = np.mgrid[0:n, 0:n].astype(np.float64)
    pts = np.stack([(gx + 0.5 + (r.random((n, n)) - 0.5) * jitter) / n,
                    (gy + 0.5 + (r.random((n, n)) - 0.5) * jitter) / n], axis=-1)
    return pts.reshape(-1, 2) % 1.0


def cracks(seed, width=0.012, coverage=0.45):
    """Thin dark lines along zero crossings of a noise field, kept to patches."""
    n = fbm(seed, beta=2.6, low=2.0) - 0.5
    n2 = fbm(seed + 1, beta=3.0, low=4.0) - 0.5
    line = np.exp(-(np.abs(n + 0.15 * n2) / width) ** 2)
    mask = smoothstep(1.0 - coverage, 1.0 - coverage + 0.12, fbm(seed + 2, beta=3.2, low=1.0))
    return line * mask


def blotches(seed, threshold=0.62, soft=0.1, low=1.0, beta=3.0):
    """Gathered patches (stains, rust, peeling): a thresholded low-frequency field."""
    return smoothstep(threshold, threshold + soft, fbm(seed, beta=beta, low=low))


def stain_runs(seed, count=6, size=SIZE):
    """Streaks that run down the texture from a few sources (wrapping vertically)."""
    r = rng(seed)
    x, y = grid(size)
    out = np.zeros((size, size))
    wobble = fbm(seed + 7, beta=3.0, low=1.0) - 0.5
    for _ in range(count):
        cx, cy = r.random(), r.random()
        length = 0.2 + 0.4 * r.random()
        width = 0.008 + 0.025 * r.random()
        dx = np.abs(x + wobble * 0.04 - cx)
        dx = np.minimum(dx, 1 - dx)
        dy = (y - cy) % 1.0                         # 0 at the source, growing downwards
        along = np.clip(1.0 - dy / length, 0.0, 1.0)
        out += np.exp(-(dx / (width * (0.4 + along))) ** 2) * along ** 1.5 * (dy < length)
    return np.clip(out, 0.0, 1.0)


def mix(a, b, t):
    t = t[..., None] if np.ndim(t) == 2 else t
    return a * (1 - t) + b * t


def colour(rgb):
    return np.array(rgb, dtype=np.float64) / 255.0


def tint(field, dark, light):
    return mix(colour(dark), colour(light), field)


# ------------------------------------------------------------ patterns ----

def tile_grid(cols, rows, grout, bevel, stagger=0.0):
    """Rectangular tile layout: per-tile id, and a height that is 1 on tiles, 0 in grout."""
    x, y = grid()
    row = np.floor(y * rows)
    xs = (x * cols + stagger * (row % 2)) % cols
    col = np.floor(xs)
    fx = xs - col
    fy = y * rows - row
    ex = np.minimum(fx, 1 - fx) / cols          # distance to tile edge in tile-units of texture
    ey = np.minimum(fy, 1 - fy) / rows
    edge = np.minimum(ex, ey)
    height = smoothstep(grout, grout + bevel, edge)
    ids = (row * cols + col).astype(np.int64)
    return ids, height, edge


def per_id(ids, seed, lo=0.0, hi=1.0):
    r = rng(seed)
    table = lo + (hi - lo) * r.random(int(ids.max()) + 1)
    return table[ids]


# ------------------------------------------------------------ surfaces ----
# Each returns (rgb float HxWx3 in 0..1, height HxW in 0..1, normal strength).

def plaster():
    base = fbm(11, beta=2.2, low=1.0)
    fine = fbm(12, beta=1.2, low=16.0)
    rgb = tint(0.6 * base + 0.4 * fine, (132, 138, 126), (182, 186, 172))
    damp = blotches(13, 0.64, 0.14)
    rgb = mix(rgb, rgb * colour((170, 150, 110)) * 1.05, damp * 0.45)
    runs = stain_runs(14, 5)
    rgb = mix(rgb, rgb * colour((150, 130, 95)), runs * 0.6)
    peel = blotches(15, 0.74, 0.03, low=2.0, beta=2.6)
    under = tint(fbm(16, beta=1.5, low=8.0), (95, 92, 84), (128, 122, 108))
    rgb = mix(rgb, under, peel)
    crack = cracks(17, 0.010, 0.5)
    rgb = mix(rgb, colour((52, 50, 46)), crack * 0.8)
    height = 0.5 + 0.25 * fine + 0.15 * base - 0.35 * peel - 0.5 * crack
    return rgb, height, 2.5


def _tiles(seed, light, dark, cols, rows, grout_rgb, stagger=0.0):
    ids, h, edge = tile_grid(cols, rows, 0.0035, 0.004, stagger)
    shade = per_id(ids, seed, 0.0, 1.0)
    glaze = fbm(seed + 1, beta=1.6, low=6.0)
    rgb = tint(0.7 * shade + 0.3 * glaze, dark, light)
    grout = tint(fbm(seed + 2, beta=1.0, low=20.0), grout_rgb, tuple(min(255, c + 30) for c in grout_rgb))
    dirt = blotches(seed + 3, 0.6, 0.15)
    grout = mix(grout, grout * 0.55, dirt)
    rgb = mix(grout, rgb, h)
    crack = cracks(seed + 4, 0.008, 0.35) * h
    rgb = mix(rgb, colour((60, 62, 58)), crack * 0.85)
    chipped = (per_id(ids, seed + 5) > 0.93) * blotches(seed + 6, 0.55, 0.05, low=6.0)
    rgb = mix(rgb, grout * 0.9, chipped * h)
    stain = blotches(seed + 7, 0.66, 0.16) * 0.55 + stain_runs(seed + 8, 4) * 0.45
    rgb = mix(rgb, rgb * colour((176, 160, 120)), np.clip(stain, 0, 1) * 0.75)
    height = 0.35 + 0.55 * h - 0.4 * crack - 0.3 * chipped * h + 0.03 * glaze
    return rgb, height, 3.0


def tiles_white():
    return _tiles(21, (214, 216, 206), (178, 182, 172), 8, 8, (92, 94, 88))


def tiles_green():
    return _tiles(31, (150, 176, 158), (112, 140, 124), 8, 16, (84, 90, 82), stagger=0.5)


def concrete():
    base = fbm(41, beta=2.4, low=1.0)
    fine = fbm(42, beta=1.0, low=30.0)
    rgb = tint(0.65 * base + 0.35 * fine, (88, 90, 88), (142, 142, 136))
    pores = smoothstep(0.80, 0.9, fbm(43, beta=0.4, low=60.0))
    rgb = mix(rgb, rgb * 0.45, pores * 0.8)
    wet = blotches(44, 0.63, 0.15)
    rgb = mix(rgb, rgb * colour((130, 128, 118)), wet * 0.8)
    oil = blotches(45, 0.75, 0.08, low=2.0)
    rgb = mix(rgb, rgb * 0.55, oil * 0.6)
    crack = cracks(46, 0.008, 0.4)
    rgb = mix(rgb, colour((40, 40, 38)), crack * 0.85)
    # Form-work seams every half tile, faint.
    x, y = grid()
    seam = np.exp(-((np.minimum(y % 0.5, 0.5 - y % 0.5)) / 0.003) ** 2)
    rgb = mix(rgb, rgb * 0.8, seam * 0.5)
    height = 0.5 + 0.25 * base + 0.2 * fine - 0.4 * pores - 0.5 * crack - 0.2 * seam
    return rgb, height, 2.5


def _blocks(seed, rows, base_cols, mortar, bevel, light, dark, mortar_rgb, round_edges):
    """Courses of blocks of varying length (ashlar, brick)."""
    x, y = grid()
    r = rng(seed)
    row = np.floor(y * rows).astype(np.int64)
    ids = np.zeros_like(row)
    edge = np.zeros_like(x)
    for ri in range(rows):
        widths = []
        while True:  # lengths that sum exactly to one tile so courses wrap
            widths = r.integers(base_cols[0], base_cols[1] + 1, size=64)
            cum = np.cumsum(1.0 / widths)
            k = np.searchsorted(cum, 1.0)
            if k > 0:
                widths = widths[:k]
                break
        lengths = 1.0 / widths
        lengths = lengths / lengths.sum()
        starts = np.concatenate([[0.0], np.cumsum(lengths)])
        offset = r.random()
        sel = row == ri
        xs = (x[sel] + offset) % 1.0
        k = np.clip(np.searchsorted(starts, xs, side="right") - 1, 0, len(lengths) - 1)
        fx0 = xs - starts[k]
        fx1 = starts[k + 1] - xs
        fy = y[sel] * rows - ri
        ey = np.minimum(fy, 1 - fy) / rows
        edge[sel] = np.minimum(np.minimum(fx0, fx1), ey)
        ids[sel] = ri * 100 + k
    h = smoothstep(mortar, mortar + bevel, edge)
    if round_edges:
        h = np.sqrt(h)
    shade = per_id(ids, seed + 1)
    grain = fbm(seed + 2, beta=1.4, low=8.0)
    rgb = tint(0.6 * shade + 0.4 * grain, dark, light)
    mort = tint(fbm(seed + 3, beta=1.0, low=20.0), mortar_rgb, tuple(c + 25 for c in mortar_rgb))
    rgb = mix(mort, rgb, h)
    return rgb, h, ids, grain


def stone():
    rgb, h, ids, grain = _blocks(51, 6, (2, 4), 0.004, 0.01, (128, 118, 100), (82, 76, 66), (60, 56, 50), True)
    moss = blotches(52, 0.68, 0.12)
    rgb = mix(rgb, rgb * colour((120, 130, 100)), moss * 0.35)
    soot_ = blotches(53, 0.6, 0.2)
    rgb = mix(rgb, rgb * 0.6, soot_ * 0.35)
    crack = cracks(54, 0.008, 0.35) * h
    rgb = mix(rgb, colour((34, 32, 28)), crack * 0.8)
    height = 0.25 + 0.6 * h + 0.15 * grain - 0.4 * crack
    return rgb, height, 3.5


def cobbles():
    pts = jittered_points(61, 7, 0.7)
    f1, f2, ids = cells(61, 0, points=pts)
    edge = f2 - f1
    dome = smoothstep(0.0, 0.05, edge)
    dome = np.sqrt(dome)
    shade = per_id(ids, 62)
    grain = fbm(63, beta=1.3, low=10.0)
    rgb = tint(0.6 * shade + 0.4 * grain, (58, 60, 62), (116, 114, 108))
    gap = tint(fbm(64, beta=1.0, low=20.0), (22, 24, 20), (48, 50, 40))
    rgb = mix(gap, rgb, smoothstep(0.0, 0.25, dome))
    wet = blotches(65, 0.55, 0.2)
    rgb = mix(rgb, rgb * 0.7, wet * 0.6)
    height = 0.9 * dome + 0.1 * grain
    return rgb, height, 4.0


def _wood(seed, dark, light, planks, stagger, seams):
    x, y = grid()
    # Grain runs along v (planks are vertical in texture space).
    streak = fbm(seed, beta=2.0, low=2.0, aspect=(1.0, 12.0))
    ring_noise = fbm(seed + 1, beta=3.0, low=1.0, aspect=(1.0, 3.0))
    plank = np.floor(x * planks)
    pid = plank.astype(np.int64)
    rings = 0.5 + 0.5 * np.sin((x * planks * 14.0 + ring_noise * 9.0 + per_id(pid, seed + 2) * 40.0) * np.pi)
    g = 0.55 * streak + 0.25 * rings + 0.2 * per_id(pid, seed + 3)
    rgb = tint(g, dark, light)
    fx = x * planks - plank
    ex = np.minimum(fx, 1 - fx) / planks
    h = smoothstep(0.0, 0.004, ex)
    if seams:
        # Plank ends, staggered per plank column.
        ey = (y + per_id(pid, seed + 4) * stagger) % 0.5
        ey = np.minimum(ey, 0.5 - ey)
        h = np.minimum(h, smoothstep(0.0, 0.003, ey))
    rgb = mix(rgb * 0.35, rgb, h)
    wear = blotches(seed + 5, 0.62, 0.2)
    rgb = mix(rgb, rgb * 1.2 + 0.02, wear * 0.35)
    stain = blotches(seed + 6, 0.7, 0.1, low=2.0)
    rgb = mix(rgb, rgb * 0.55, stain * 0.35)
    knots_f1, _, _ = cells(seed + 7, 9)
    knot = np.exp(-(knots_f1 / 0.012) ** 2)
    rgb = mix(rgb, rgb * 0.45, knot * 0.8)
    height = 0.3 + 0.5 * h + 0.15 * streak + 0.05 * rings - 0.1 * knot
    return np.clip(rgb, 0, 1), height, 2.5


def wood_dark():
    return _wood(71, (38, 24, 16), (92, 60, 38), 4, 0.0, False)


def wood_floor():
    return _wood(81, (70, 48, 30), (138, 100, 64), 6, 1.0, True)


def iron_rust():
    base = fbm(91, beta=2.0, low=2.0)
    rgb = tint(base, (44, 44, 46), (86, 84, 82))
    rust = smoothstep(0.45, 0.7, fbm(92, beta=2.6, low=1.0) * 0.7 + fbm(93, beta=1.2, low=16.0) * 0.3)
    rust_col = tint(fbm(94, beta=1.4, low=8.0), (92, 42, 20), (168, 88, 40))
    rgb = mix(rgb, rust_col, rust)
    runs = stain_runs(95, 7)
    rgb = mix(rgb, colour((120, 56, 26)), runs * 0.6)
    pits = smoothstep(0.82, 0.92, fbm(96, beta=0.5, low=50.0)) * rust
    rgb = mix(rgb, rgb * 0.4, pits)
    height = 0.5 + 0.2 * base + 0.25 * rust * fbm(97, beta=1.0, low=20.0) - 0.4 * pits
    return rgb, height, 3.0


def steel():
    brushed = fbm(101, beta=1.6, low=4.0, aspect=(30.0, 1.0))
    base = fbm(102, beta=2.6, low=1.0)
    rgb = tint(0.5 * brushed + 0.5 * base, (98, 104, 108), (160, 166, 170))
    scratch = cracks(103, 0.004, 0.7)
    rgb = mix(rgb, rgb * 1.25, scratch * 0.5)
    smudge = blotches(104, 0.6, 0.2)
    rgb = mix(rgb, rgb * 0.75, smudge * 0.35)
    height = 0.5 + 0.1 * brushed - 0.2 * scratch
    return np.clip(rgb, 0, 1), height, 1.5


def brass():
    base = fbm(111, beta=2.4, low=1.0)
    fine = fbm(112, beta=1.2, low=20.0)
    rgb = tint(0.7 * base + 0.3 * fine, (120, 86, 34), (196, 152, 70))
    tarnish = blotches(113, 0.55, 0.25)
    rgb = mix(rgb, colour((70, 62, 40)), tarnish * 0.45)
    verd = blotches(114, 0.78, 0.06, low=2.0)
    rgb = mix(rgb, colour((70, 110, 88)), verd * 0.3)
    height = 0.5 + 0.1 * fine + 0.1 * tarnish
    return rgb, height, 1.2


def _fabric(seed, dark, light, threads):
    x, y = grid()
    wx = 0.5 + 0.5 * np.sin(x * threads * 2 * np.pi)
    wy = 0.5 + 0.5 * np.sin(y * threads * 2 * np.pi)
    over = (np.floor(x * threads) + np.floor(y * threads)) % 2
    weave = np.where(over > 0, wx * 0.7 + 0.3, wy * 0.7 + 0.3)
    slub = fbm(seed, beta=1.5, low=8.0, aspect=(1.0, 8.0))
    fade = fbm(seed + 1, beta=2.8, low=1.0)
    rgb = tint(0.45 * weave + 0.25 * slub + 0.3 * fade, dark, light)
    stain = blotches(seed + 2, 0.66, 0.15)
    rgb = mix(rgb, rgb * colour((150, 130, 100)), stain * 0.35)
    worn = blotches(seed + 3, 0.72, 0.1, low=2.0)
    rgb = mix(rgb, rgb * 1.15 + 0.04, worn * 0.25)
    height = 0.3 + 0.5 * weave + 0.2 * slub
    return np.clip(rgb, 0, 1), height, 2.0


def fabric_red():
    return _fabric(121, (70, 14, 16), (140, 38, 36), 96)


def fabric_white():
    return _fabric(131, (170, 170, 160), (226, 224, 214), 96)


def linoleum():
    base = fbm(141, beta=2.2, low=1.0)
    speck = fbm(142, beta=0.2, low=40.0)
    rgb = tint(0.7 * base + 0.3 * speck, (88, 104, 96), (128, 144, 132))
    dark_speck = smoothstep(0.78, 0.85, speck)
    rgb = mix(rgb, rgb * 0.6, dark_speck * 0.7)
    ids, h, edge = tile_grid(2, 2, 0.0015, 0.002)
    rgb = mix(rgb * 0.5, rgb, h)
    scuff = cracks(143, 0.006, 0.6)
    rgb = mix(rgb, rgb * 0.7, scuff * 0.6)
    wear = blotches(144, 0.58, 0.2)
    rgb = mix(rgb, rgb * colour((210, 200, 170)), wear * 0.25)
    stain = blotches(145, 0.72, 0.1, low=2.0)
    rgb = mix(rgb, rgb * colour((140, 120, 90)), stain * 0.3)
    height = 0.5 + 0.1 * base + 0.3 * h - 0.2 * scuff
    return rgb, height, 1.5


def brick():
    rgb, h, ids, grain = _blocks(151, 16, (4, 4), 0.0035, 0.004, (142, 70, 50), (88, 40, 30), (96, 90, 80), False)
    soot_ = blotches(152, 0.55, 0.25)
    rgb = mix(rgb, rgb * 0.55, soot_ * 0.6)
    efflo = blotches(153, 0.72, 0.1, low=2.0)
    rgb = mix(rgb, colour((180, 176, 164)), efflo * 0.15)
    chip = cracks(154, 0.01, 0.3) * h
    rgb = mix(rgb, rgb * 0.5, chip * 0.7)
    height = 0.2 + 0.65 * h + 0.15 * grain - 0.3 * chip
    return rgb, height, 3.0


def soot():
    base = fbm(161, beta=2.6, low=1.0)
    fine = fbm(162, beta=1.2, low=16.0)
    rgb = tint(0.7 * base + 0.3 * fine, (14, 13, 12), (58, 54, 50))
    streak = stain_runs(163, 8)
    rgb = mix(rgb, rgb * 0.5, streak * 0.6)
    height = 0.5 + 0.3 * fine + 0.2 * base
    return rgb, height, 1.5


def wax():
    base = fbm(171, beta=2.8, low=1.0)
    fine = fbm(172, beta=1.4, low=12.0)
    rgb = tint(0.75 * base + 0.25 * fine, (196, 180, 142), (236, 224, 190))
    drips = stain_runs(173, 10)
    rgb = mix(rgb, rgb * colour((250, 240, 210)) * 1.05, drips * 0.5)
    grime = blotches(174, 0.7, 0.15)
    rgb = mix(rgb, rgb * 0.8, grime * 0.5)
    height = 0.5 + 0.2 * base + 0.1 * fine + 0.3 * drips
    return np.clip(rgb, 0, 1), height, 1.5


TILING = [
    ("plaster", plaster), ("tiles_white", tiles_white), ("tiles_green", tiles_green),
    ("concrete", concrete), ("stone", stone), ("cobbles", cobbles), ("wood_dark", wood_dark),
    ("wood_floor", wood_floor), ("iron_rust", iron_rust), ("steel", steel), ("brass", brass),
    ("fabric_red", fabric_red), ("fabric_white", fabric_white), ("linoleum", linoleum),
    ("brick", brick), ("soot", soot), ("wax", wax),
]


# -------------------------------------------------------------- decals ----

def decal_grid():
    y, x = np.mgrid[0:DECAL_SIZE, 0:DECAL_SIZE].astype(np.float64)
    return (x + 0.5) / DECAL_SIZE * 2 - 1, 1 - (y + 0.5) / DECAL_SIZE * 2   # -1..1, +y up


def blob_noise(seed):
    return fbm(seed, size=DECAL_SIZE, beta=2.4, low=1.0) - 0.5


def blood():
    x, y = decal_grid()
    r = np.sqrt(x * x + y * y)
    ang = np.arctan2(y, x)
    n = blob_noise(201)
    edge = 0.42 + 0.12 * np.sin(ang * 5 + 1.3) * np.cos(ang * 3) + 0.25 * n
    alpha = smoothstep(edge + 0.02, edge - 0.02, r)
    rr = rng(202)
    for _ in range(26):      # droplets flung outwards
        a = rr.random() * 2 * np.pi
        d = 0.5 + rr.random() * 0.42
        s = 0.015 + 0.05 * rr.random() * (1.0 - d + 0.3)
        cx, cy = np.cos(a) * d, np.sin(a) * d
        dd = np.sqrt((x - cx) ** 2 + (y - cy) ** 2)
        alpha = np.maximum(alpha, smoothstep(s + 0.01, s - 0.005, dd))
    for _ in range(5):       # streaks from the pool
        a = rr.random() * 2 * np.pi
        ca, sa = np.cos(a), np.sin(a)
        along = x * ca + y * sa
        across = -x * sa + y * ca
        w = 0.03 + 0.03 * rr.random()
        length = 0.6 + 0.3 * rr.random()
        streak = smoothstep(w, w * 0.5, np.abs(across) / np.clip(1.2 - along / length, 0.2, 1.2))
        alpha = np.maximum(alpha, streak * (along > 0) * (along < length))
    depth = smoothstep(0.0, 0.6, 1 - r) * 0.6 + 0.4 * (n + 0.5)
    rgb = tint(depth, (70, 4, 6), (120, 10, 10))
    return rgb, np.clip(alpha, 0, 1) * 0.95


def foot_alpha():
    """A bare right foot, heel at the bottom, toes towards +y."""
    x, y = decal_grid()
    x = x * 1.25
    sole = ((x + 0.02 * y) / 0.30) ** 2 + ((y + 0.05) / 0.62) ** 2
    arch_cut = ((x + 0.38) / 0.2) ** 2 + ((y + 0.05) / 0.32) ** 2   # instep narrows
    heel = (x / 0.24) ** 2 + ((y + 0.5) / 0.22) ** 2
    shape = (sole < 1.0) | (heel < 1.0)
    shape &= ~(arch_cut < 1.0)
    shape &= y < 0.5
    alpha = shape.astype(np.float64)
    toes = [(-0.17, 0.62, 0.10), (-0.01, 0.66, 0.075), (0.11, 0.63, 0.065), (0.21, 0.57, 0.055), (0.29, 0.49, 0.05)]
    for cx, cy, s in toes:
        alpha = np.maximum(alpha, ((x - cx) ** 2 + (y - cy) ** 2 < s * s).astype(np.float64))
    # Soft edge: blur a little.
    img = Image.fromarray((alpha * 255).astype(np.uint8)).filter(__import__("PIL.ImageFilter").ImageFilter.GaussianBlur(2.0))
    return np.asarray(img).astype(np.float64) / 255.0


def footprint():
    a = foot_alpha()
    n = blob_noise(211) + 0.5
    alpha = a * (0.55 + 0.45 * n)
    rgb = tint(n, (30, 24, 20), (60, 46, 36))
    return rgb, alpha * 0.85


def footprint_glow():
    a = foot_alpha()
    glow = np.asarray(Image.fromarray((a * 255).astype(np.uint8)).filter(
        __import__("PIL.ImageFilter").ImageFilter.GaussianBlur(10.0))).astype(np.float64) / 255.0
    alpha = np.clip(a * 0.9 + glow * 0.8, 0, 1)
    core = np.clip(a + 0.3 * glow, 0, 1)
    rgb = tint(core, (255, 150, 40), (255, 230, 160))
    return rgb, alpha


def stain():
    x, y = decal_grid()
    r = np.sqrt(x * x + y * y)
    n = blob_noise(221)
    edge = 0.62 + 0.3 * n
    inside = smoothstep(edge + 0.04, edge - 0.04, r)
    ring = np.exp(-((r - edge + 0.03) / 0.05) ** 2) * 0.6
    alpha = np.clip(inside * (0.35 + 0.3 * (blob_noise(222) + 0.5)) + ring, 0, 1)
    rgb = tint(blob_noise(223) + 0.5, (58, 44, 26), (96, 76, 44))
    return rgb, alpha * 0.85


DECALS = [("blood", blood), ("footprint", footprint), ("footprint_glow", footprint_glow), ("stain", stain)]


# --------------------------------------------------------------- output ----

def normal_map(height, strength):
    """Tangent-space normals from a periodic height field (OpenGL: +Y is up the image)."""
    h = height * strength
    dx = (np.roll(h, -1, axis=1) - np.roll(h, 1, axis=1)) * 0.5 * (SIZE / 64.0)
    drow = (np.roll(h, -1, axis=0) - np.roll(h, 1, axis=0)) * 0.5 * (SIZE / 64.0)
    nx, ny, nz = -dx, drow, np.ones_like(h)      # rows grow downwards, so d/dy(up) = -d/drow
    length = np.sqrt(nx * nx + ny * ny + nz * nz)
    n = np.stack([nx, ny, nz], axis=-1) / length[..., None]
    return n * 0.5 + 0.5


def to_u8(a):
    return (np.clip(a, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def write_tiling(out, name, fn):
    rgb, height, strength = fn()
    Image.fromarray(to_u8(rgb), "RGB").save(os.path.join(out, name + ".jpg"), quality=85, optimize=True)
    n = Image.fromarray(to_u8(normal_map(np.clip(height, 0, 1), strength)), "RGB")
    n = n.resize((NORMAL_SIZE, NORMAL_SIZE), Image.LANCZOS)
    n.save(os.path.join(out, name + "_n.jpg"), quality=85, optimize=True)


def write_decal(out, name, fn):
    rgb, alpha = fn()
    rgba = np.concatenate([to_u8(rgb), to_u8(alpha)[..., None]], axis=-1)
    Image.fromarray(rgba, "RGBA").save(os.path.join(out, name + ".png"), optimize=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "textures")
    os.makedirs(out, exist_ok=True)
    only = set(sys.argv[2:])
    for name, fn in TILING:
        if not only or name in only:
            write_tiling(out, name, fn)
            print("texture", name)
    for name, fn in DECALS:
        if not only or name in only:
            write_decal(out, name, fn)
            print("decal", name)


if __name__ == "__main__":
    main()
