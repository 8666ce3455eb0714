#!/usr/bin/python3
"""Draws the desktop icon: a lit, arched doorway in a dark wall, light spilling out
over the floor, a thin figure standing in it.

    /usr/bin/python3 tools/art/icon.py [out_dir]     (default content/icons)

Writes escape-<n>.png for n in 16, 32, 48, 64, 128, 256, each drawn large and
scaled down, so the small sizes stay crisp enough to read.
"""
import os
import sys

import numpy as np
from PIL import Image

SIZES = (16, 32, 48, 64, 128, 256)
BIG = 1024


def field():
    y, x = np.mgrid[0:BIG, 0:BIG].astype(np.float64)
    return (x + 0.5) / BIG, (y + 0.5) / BIG


def draw():
    x, y = field()
    # Rounded square tile so the icon has its own shape on any background.
    r = 0.16
    qx = np.maximum(np.abs(x - 0.5) - (0.5 - r), 0)
    qy = np.maximum(np.abs(y - 0.5) - (0.5 - r), 0)
    tile = np.clip((r - np.sqrt(qx * qx + qy * qy)) * BIG / 2.0, 0, 1)

    wall = np.stack([0.05 + 0.03 * (1 - y), 0.06 + 0.035 * (1 - y), 0.08 + 0.04 * (1 - y)], -1)
    rgb = wall.copy()

    # The doorway: a rectangle with a round arch on top.
    dx0, dx1, dtop, dfloor = 0.36, 0.64, 0.3, 0.74
    cx, rad = 0.5, (dx1 - dx0) / 2
    door = ((x > dx0) & (x < dx1) & (y > dtop) & (y < dfloor)) | (((x - cx) ** 2 + (y - dtop) ** 2 < rad * rad) & (y <= dtop))
    warm_top = np.array([1.0, 0.86, 0.55])
    warm_low = np.array([1.0, 0.62, 0.22])
    t = np.clip((y - (dtop - rad)) / (dfloor - dtop + rad), 0, 1)[..., None]
    light = warm_top * (1 - t) + warm_low * t

    # Glow around the opening and light spilling across the floor towards the viewer.
    dist = np.sqrt(np.maximum(np.abs(x - cx) - rad, 0) ** 2 + np.maximum(np.maximum(dtop - rad - y, y - dfloor), 0) ** 2)
    glow = np.exp(-dist / 0.05) * 0.55
    floor = y > dfloor
    spread = (y - dfloor) / (1 - dfloor)
    half = rad + spread * 0.32
    spill = floor & (np.abs(x - cx) < half)
    spill_amt = np.where(spill, (1 - spread) ** 1.4 * 0.85, 0)
    edge_soft = np.clip((half - np.abs(x - cx)) / 0.02, 0, 1)
    spill_amt = spill_amt * edge_soft
    rgb = rgb + warm_low * (glow * (~door))[..., None] + warm_low * spill_amt[..., None]
    rgb = np.where(door[..., None], light, rgb)

    # A thin dark figure in the doorway: head, veiled shoulders, long robe.
    fx = 0.5
    head = (x - fx) ** 2 / 0.028 ** 2 + (y - 0.45) ** 2 / 0.034 ** 2 < 1
    body_top, body_bottom = 0.47, 0.735
    bt = np.clip((y - body_top) / (body_bottom - body_top), 0, 1)
    body_half = 0.035 + 0.05 * bt
    body = (y > body_top) & (y < body_bottom) & (np.abs(x - fx) < body_half)
    figure = (head | body) & door
    rgb = np.where(figure[..., None], np.array([0.04, 0.035, 0.04]), rgb)
    # Its shadow falls down the spill of light.
    shadow = floor & (np.abs(x - fx - (y - dfloor) * 0.0) < 0.03 + 0.1 * spread) & (spread < 0.85)
    rgb = np.where(shadow[..., None], rgb * 0.35, rgb)

    # Two faint red eyes: the danger, not the player.
    for ex in (fx - 0.011, fx + 0.011):
        eye = (x - ex) ** 2 + (y - 0.447) ** 2 < 0.0055 ** 2
        rgb = np.where(eye[..., None], np.array([0.85, 0.08, 0.05]), rgb)

    vig = 1.0 - 0.45 * np.clip(np.sqrt((x - 0.5) ** 2 + (y - 0.5) ** 2) / 0.7, 0, 1) ** 2
    rgb = np.clip(rgb * vig[..., None], 0, 1)
    rgba = np.concatenate([rgb, tile[..., None]], -1)
    return Image.fromarray((rgba * 255 + 0.5).astype(np.uint8), "RGBA")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "icons")
    os.makedirs(out, exist_ok=True)
    big = draw()
    for n in SIZES:
        big.resize((n, n), Image.LANCZOS).save(os.path.join(out, f"escape-{n}.png"), optimize=True)
        print("icon", n)


if __name__ == "__main__":
    main()
