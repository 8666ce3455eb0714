"""Furniture, fittings and pickups, one .glb each, at real size.

    blender -b --python-exit-code 1 -P tools/art/props.py -- <out_dir> [names...]

Origin at the floor under the object's centre, the front towards glTF +Z.
Exceptions: `lamp` hangs from its origin (the ceiling hook), `bell` hangs from
the top of its yoke. Pickups lie as they would on a table or floor.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import blend_lib as bl  # noqa: E402
from mathutils import Matrix, Vector  # noqa: E402


def palette():
    M = bl.material
    return {
        "iron": M("iron_rust", (70, 64, 58), 0.6, 0.7),
        "paint_white": M("paint_white", (176, 178, 168), 0.55, 0.3),
        "steel": M("steel", (140, 146, 150), 0.3, 0.9),
        "brass": M("brass", (176, 134, 62), 0.35, 0.9),
        "wood": M("wood_dark", (64, 42, 28), 0.7),
        "wood_light": M("wood_floor", (120, 86, 54), 0.7),
        "sheet": M("fabric_white", (196, 194, 184), 0.95),
        "cloth_red": M("fabric_red", (110, 26, 26), 0.9),
        "stone": M("stone", (118, 110, 96), 0.85),
        "wax": M("wax", (222, 208, 170), 0.5),
        "flame": M("flame", (255, 180, 80), 0.5, emit=(255, 150, 50), emit_strength=6.0),
        "bulb": M("bulb", (255, 220, 160), 0.4, emit=(255, 196, 120), emit_strength=5.0),
        "glass": M("glass", (70, 90, 90), 0.1, 0.0),
        "glass_green": M("glass_green", (30, 70, 40), 0.15),
        "rubber": M("rubber", (28, 28, 28), 0.9),
        "leather": M("leather", (58, 36, 26), 0.6),
        "concrete": M("concrete", (110, 110, 106), 0.9),
        "paper": M("paper", (214, 204, 176), 0.9),
        "ceramic": M("ceramic", (220, 216, 204), 0.3),
        "car_paint": M("car_paint", (52, 62, 60), 0.45, 0.5),
        "black": M("black", (20, 20, 20), 0.8),
        "white": M("white", (220, 220, 212), 0.8),
        "chrome": M("chrome", (180, 184, 188), 0.2, 1.0),
        "headlight": M("headlight", (200, 200, 180), 0.2, emit=(40, 40, 30)),
        "red_light": M("red_light", (140, 20, 20), 0.3, emit=(60, 6, 6)),
    }


def xf_rot(axis, deg, at=(0, 0, 0)):
    """Turn geometry built around the origin, then move it to at."""
    return Matrix.Translation(Vector(at)) @ Matrix.Rotation(math.radians(deg), 4, axis)


def about(axis, deg, pivot):
    """Turn geometry already in place about a pivot point (a hinge, the foot of a backrest)."""
    return Matrix.Translation(Vector(pivot)) @ Matrix.Rotation(math.radians(deg), 4, axis) @ Matrix.Translation(-Vector(pivot))


def wheel(b, centre, radius, width, tyre, hub, segs=14, axis="X"):
    """A wheel turning about the X axis (or Y), centred at centre."""
    rot = xf_rot("Y" if axis == "X" else "X", 90, centre)
    prof = [(0.0, -width / 2), (radius * 0.8, -width / 2), (radius, -width * 0.35), (radius, width * 0.35),
            (radius * 0.8, width / 2), (0.0, width / 2)]
    b.lathe(prof, tyre, segs, (0, 0, 0), caps=False, xf=rot)
    b.lathe([(radius * 0.45, -width / 2 - 0.005), (radius * 0.45, width / 2 + 0.005)], hub, 8, xf=rot)


def torus(b, centre, big, small, mat, segs=12, sides=6, xf=None):
    prof = [(big + small * math.cos(2 * math.pi * i / sides), small * math.sin(2 * math.pi * i / sides))
            for i in range(sides + 1)]
    b.lathe(prof, mat, segs, centre, caps=False, xf=xf)


# ------------------------------------------------------------ furniture ----

def bed(m):
    b = bl.MeshBuilder()
    L, W, H = 2.0, 0.9, 0.55
    x = W / 2
    for y in (-L / 2, L / 2):
        for s in (-1, 1):
            top = 1.05 if y > 0 else 0.8
            b.rod((s * x, y, 0.04), (s * x, y, top), 0.02, m["paint_white"], 8)
            wheel(b, (s * x, y, 0.04), 0.04, 0.03, m["rubber"], m["steel"], 8)
        top = 1.05 if y > 0 else 0.8
        b.rod((-x, y, top - 0.02), (x, y, top - 0.02), 0.018, m["paint_white"], 8)
        b.rod((-x, y, H - 0.12), (x, y, H - 0.12), 0.015, m["paint_white"], 6)
        for i in range(1, 6):
            xx = -x + W * i / 6
            b.rod((xx, y, H - 0.12), (xx, y, top - 0.02), 0.008, m["paint_white"], 5, caps=False)
    for s in (-1, 1):
        b.rod((s * x, -L / 2, H - 0.1), (s * x, L / 2, H - 0.1), 0.02, m["paint_white"], 8)
    b.box((-x + 0.02, -L / 2 + 0.02, H - 0.12), (x - 0.02, L / 2 - 0.02, H - 0.08), m["iron"])
    b.box((-x + 0.03, -L / 2 + 0.04, H - 0.08), (x - 0.03, L / 2 - 0.04, H + 0.06), m["sheet"])
    b.sphere((0, L / 2 - 0.3, H + 0.1), 0.3, m["sheet"], 10, 5, scale=(1.0, 0.45, 0.22))
    # A sheet thrown back, hanging over one side.
    b.box((-x + 0.02, -L / 2 + 0.05, H + 0.06), (x + 0.02, 0.3, H + 0.085), m["sheet"])
    b.box((x + 0.0, -L / 2 + 0.05, H - 0.25), (x + 0.025, 0.3, H + 0.085), m["sheet"])
    return b


def cabinet(m):
    b = bl.MeshBuilder()
    w, d, h = 0.8, 0.42, 1.8
    t = 0.02   # a hollow carcass: back, sides, top and bottom panels
    b.box((-w / 2, d / 2 - t, 0.08), (w / 2, d / 2, h), m["paint_white"])
    b.box((-w / 2, -d / 2, 0.08), (-w / 2 + t, d / 2 - t, h), m["paint_white"])
    b.box((w / 2 - t, -d / 2, 0.08), (w / 2, d / 2 - t, h), m["paint_white"])
    b.box((-w / 2 + t, -d / 2, h - t), (w / 2 - t, d / 2 - t, h), m["paint_white"])
    b.box((-w / 2 + t, -d / 2, 0.08), (w / 2 - t, d / 2 - t, 0.1), m["paint_white"])
    b.box((-w / 2 + t, d / 2 - t - 0.005, 0.1), (w / 2 - t, d / 2 - t, h - t), m["iron"])   # dark back inside
    for s in (-1, 1):
        for yy in (-1, 1):
            b.box((s * w / 2 - 0.03 * (s > 0), yy * d / 2 - 0.03 * (yy > 0), 0), (s * w / 2 + 0.03 * (s < 0), yy * d / 2 + 0.03 * (yy < 0), 0.08), m["iron"])
    for i, z in enumerate((0.5, 0.9, 1.3)):
        b.box((-w / 2 + 0.02, -d / 2 + 0.03, z), (w / 2 - 0.02, d / 2 - 0.02, z + 0.015), m["glass"])
        for k in range(3):
            x = -0.25 + 0.22 * k + 0.05 * i
            b.lathe([(0.03, 0), (0.03, 0.1), (0.012, 0.13), (0.012, 0.16)], m["glass_green" if k % 2 else "glass"],
                    8, (x, 0.02, z + 0.015))
    for s in (-1, 1):  # two doors: steel frame around a pane, the right one ajar
        x0, x1 = (-w / 2 + 0.01, -0.005) if s < 0 else (0.005, w / 2 - 0.01)
        y = -d / 2 - 0.02
        xf = None if s < 0 else about("Z", -25, (x1, y, 0))
        b.box((x0, y, 0.1), (x1, y + 0.02, 0.4), m["paint_white"], xf)
        b.box((x0, y, 0.4), (x0 + 0.04, y + 0.02, h - 0.02), m["paint_white"], xf)
        b.box((x1 - 0.04, y, 0.4), (x1, y + 0.02, h - 0.02), m["paint_white"], xf)
        b.box((x0, y, h - 0.06), (x1, y + 0.02, h - 0.02), m["paint_white"], xf)
        b.box((x0 + 0.04, y + 0.008, 0.4), (x1 - 0.04, y + 0.012, h - 0.06), m["glass"], xf)
        hx = -0.04 if s < 0 else 0.04
        b.cbox((hx, y - 0.015, 1.0), (0.015, 0.02, 0.12), m["chrome"], xf)
    return b


def wheelchair(m):
    b = bl.MeshBuilder()
    w = 0.56
    for s in (-1, 1):
        wheel(b, (s * (w / 2 + 0.04), 0.1, 0.3), 0.3, 0.035, m["rubber"], m["steel"], 18)
        torus(b, (0, 0, 0), 0.26, 0.008, m["chrome"], 18, 4, xf=xf_rot("Y", 90, (s * (w / 2 + 0.075), 0.1, 0.3)))
        wheel(b, (s * (w / 2 - 0.03), -0.35, 0.07), 0.07, 0.03, m["rubber"], m["steel"], 10)
        b.rod((s * w / 2, -0.35, 0.12), (s * w / 2, -0.35, 0.5), 0.012, m["chrome"], 6)
        b.rod((s * w / 2, -0.4, 0.5), (s * w / 2, 0.18, 0.5), 0.012, m["chrome"], 6)
        b.rod((s * w / 2, 0.18, 0.3), (s * w / 2, 0.22, 0.98), 0.012, m["chrome"], 6)
        b.rod((s * w / 2, 0.22, 0.98), (s * w / 2, 0.34, 0.98), 0.016, m["rubber"], 6)
        b.rod((s * w / 2, -0.2, 0.7), (s * w / 2, 0.15, 0.7), 0.015, m["leather"], 6)      # armrest
        b.rod((s * w / 2, -0.2, 0.5), (s * w / 2, -0.2, 0.7), 0.01, m["chrome"], 6)
        b.rod((s * w / 2, -0.35, 0.3), (s * (w / 2 - 0.05), -0.5, 0.12), 0.01, m["chrome"], 6)   # footrest arm
        b.cbox((s * (w / 2 - 0.12), -0.52, 0.12), (0.18, 0.12, 0.015), m["iron"])
    b.box((-w / 2, -0.38, 0.48), (w / 2, 0.14, 0.52), m["leather"])
    b.box((-w / 2, 0.15, 0.55), (w / 2, 0.18, 0.95), m["leather"], about("X", -8, (0, 0.17, 0.52)))
    return b


def bedside_table(m):
    b = bl.MeshBuilder()
    w, d, h = 0.45, 0.4, 0.75
    b.box((-w / 2, -d / 2, 0.1), (w / 2, d / 2, h - 0.03), m["paint_white"])
    b.box((-w / 2 - 0.01, -d / 2 - 0.01, h - 0.03), (w / 2 + 0.01, d / 2 + 0.01, h), m["wood"])
    for sx in (-1, 1):
        for sy in (-1, 1):
            b.box((sx * w / 2 - 0.025 * (sx > 0), sy * d / 2 - 0.025 * (sy > 0), 0),
                  (sx * w / 2 + 0.025 * (sx < 0), sy * d / 2 + 0.025 * (sy < 0), 0.1), m["steel"])
    b.box((-w / 2 + 0.02, -d / 2 - 0.015, 0.5), (w / 2 - 0.02, -d / 2, h - 0.06), m["paint_white"])
    b.box((-w / 2 + 0.02, -d / 2 - 0.015, 0.14), (w / 2 - 0.02, -d / 2, 0.47), m["paint_white"])
    b.cbox((0, -d / 2 - 0.025, 0.6), (0.1, 0.02, 0.02), m["chrome"])
    b.cbox((0.15, -d / 2 - 0.025, 0.3), (0.02, 0.02, 0.08), m["chrome"])
    b.lathe([(0.03, 0), (0.035, 0.1), (0.035, 0.11)], m["glass"], 8, (0.1, 0.05, h), caps=True)
    return b


def pew(m):
    b = bl.MeshBuilder()
    L, d = 3.0, 0.5
    wood = m["wood"]
    for s in (-1, 1):
        x = s * (L / 2 - 0.03)
        b.prism([(x - 0.03, 0.0), (x + 0.03, 0.0), (x + 0.03, 0.95), (x - 0.03, 0.95)], -d / 2, d / 2, wood)
        b.box((x - 0.035, -d / 2 - 0.02, 0.92), (x + 0.035, d / 2 + 0.05, 0.98), wood)   # arm cap
    b.box((-L / 2, -d / 2, 0.42), (L / 2, d / 2 - 0.05, 0.46), wood)                      # seat
    b.box((-L / 2, -d / 2, 0.38), (L / 2, -d / 2 + 0.03, 0.46), wood)                     # seat front
    b.box((-L / 2, d / 2 - 0.06, 0.46), (L / 2, d / 2 - 0.02, 0.92), wood, about("X", -10, (0, d / 2 - 0.04, 0.46)))
    b.box((-L / 2, d / 2 - 0.04, 0.1), (L / 2, d / 2 - 0.01, 0.35), wood)                 # kneeler board
    b.box((-L / 2, d / 2 + 0.05, 0.1), (L / 2, d / 2 + 0.2, 0.15), m["cloth_red"])        # kneeler behind
    b.box((-L / 2, d / 2 + 0.01, 0.78), (L / 2, d / 2 + 0.18, 0.8), wood)                 # book rest behind
    return b


def altar(m):
    b = bl.MeshBuilder()
    w, d, h = 2.0, 0.9, 1.0
    b.box((-w / 2 - 0.2, -d / 2 - 0.3, 0), (w / 2 + 0.2, d / 2 + 0.1, 0.15), m["stone"])       # step
    b.box((-w / 2 + 0.05, -d / 2 + 0.05, 0.15), (w / 2 - 0.05, d / 2 - 0.05, h - 0.08), m["stone"])
    b.box((-w / 2, -d / 2, h - 0.08), (w / 2, d / 2, h), m["stone"])
    b.box((-w / 2 - 0.01, -d / 2 - 0.01, h), (w / 2 + 0.01, d / 2 + 0.01, h + 0.01), m["sheet"])
    b.box((-0.45, -d / 2 - 0.02, 0.35), (0.45, -d / 2 - 0.01, h + 0.011), m["cloth_red"])     # frontal
    b.box((-0.45, -d / 2 - 0.01, h), (0.45, 0.1, h + 0.012), m["cloth_red"])
    for x in (-0.75, 0.75):
        b.lathe([(0.08, 0), (0.08, 0.02), (0.02, 0.05), (0.015, 0.25), (0.05, 0.28), (0.05, 0.3)],
                m["brass"], 10, (x, 0.15, h + 0.01))
        b.cylinder((x, 0.15, h + 0.31), 0.025, 0.25, m["wax"], 8)
        b.lathe([(0.0, 0), (0.012, 0.02), (0.0, 0.06)], m["flame"], 6, (x, 0.15, h + 0.57), caps=False)
    return b


def cross(m):
    b = bl.MeshBuilder()
    b.box((-0.25, -0.2, 0), (0.25, 0.2, 0.12), m["stone"])
    b.box((-0.17, -0.14, 0.12), (0.17, 0.14, 0.22), m["stone"])
    b.box((-0.05, -0.04, 0.22), (0.05, 0.04, 1.9), m["wood"])
    b.box((-0.38, -0.04, 1.35), (0.38, 0.04, 1.45), m["wood"])
    b.box((-0.03, -0.05, 1.37), (0.03, -0.04, 1.43), m["brass"])
    return b


def candle(m):
    b = bl.MeshBuilder()
    b.lathe([(0.0, 0.0), (0.06, 0.0), (0.065, 0.012), (0.02, 0.02), (0.018, 0.06), (0.035, 0.07), (0.034, 0.08),
             (0.024, 0.075), (0.0, 0.075)], m["brass"], 10, caps=False)
    b.lathe([(0.022, 0.07), (0.021, 0.26), (0.012, 0.272), (0.0, 0.272)], m["wax"], 10, caps=False)
    b.lathe([(0.022, 0.2), (0.026, 0.16), (0.024, 0.12), (0.0, 0.12)], m["wax"], 6, (0.012, 0, 0), caps=False, scale=(0.5, 0.5))  # a drip
    b.rod((0, 0, 0.27), (0, 0, 0.285), 0.002, m["black"], 4)
    b.lathe([(0.0, 0.0), (0.009, 0.012), (0.007, 0.025), (0.0, 0.045)], m["flame"], 6, (0, 0, 0.28), caps=False)
    return b


def lamp(m):
    """Hangs 0.9 m from its origin (the ceiling hook)."""
    b = bl.MeshBuilder()
    b.lathe([(0.06, 0.0), (0.05, -0.03)], m["iron"], 8)
    b.rod((0, 0, -0.03), (0, 0, -0.7), 0.006, m["black"], 4)
    b.lathe([(0.0, -0.7), (0.03, -0.7), (0.04, -0.76), (0.22, -0.88), (0.24, -0.9), (0.225, -0.905), (0.035, -0.78)],
            m["paint_white"], 16, caps=False)
    b.sphere((0, 0, -0.83), 0.05, m["bulb"], 10, 6)
    return b


def lamp_floor(m):
    b = bl.MeshBuilder()
    b.lathe([(0.0, 0.0), (0.17, 0.0), (0.17, 0.02), (0.05, 0.05), (0.02, 0.06)], m["brass"], 14, caps=False)
    b.rod((0, 0, 0.05), (0, 0, 1.45), 0.013, m["brass"], 6)
    b.lathe([(0.12, 1.33), (0.22, 1.33), (0.13, 1.6), (0.09, 1.6)], m["sheet"], 14, caps=False)
    b.lathe([(0.22, 1.33), (0.12, 1.33)], m["sheet"], 14, caps=False)
    b.sphere((0, 0, 1.42), 0.05, m["bulb"], 10, 6)
    return b


def crate(m):
    b = bl.MeshBuilder()
    s = 0.8
    b.box((-s / 2 + 0.02, -s / 2 + 0.02, 0.02), (s / 2 - 0.02, s / 2 - 0.02, s - 0.02), m["wood_light"])
    t = 0.07
    for z in (0.0, s - t):   # boards around the edges
        b.box((-s / 2, -s / 2, z), (s / 2, -s / 2 + 0.03, z + t), m["wood"])
        b.box((-s / 2, s / 2 - 0.03, z), (s / 2, s / 2, z + t), m["wood"])
        b.box((-s / 2, -s / 2, z), (-s / 2 + 0.03, s / 2, z + t), m["wood"])
        b.box((s / 2 - 0.03, -s / 2, z), (s / 2, s / 2, z + t), m["wood"])
    for x in (-1, 1):
        for y in (-1, 1):
            b.box((x * s / 2 - 0.035 * (x > 0), y * s / 2 - 0.035 * (y > 0), 0),
                  (x * s / 2 + 0.035 * (x < 0), y * s / 2 + 0.035 * (y < 0), s), m["wood"])
    for y in (-1, 1):   # diagonal braces on the front and back
        yy = y * (s / 2 + 0.008)
        brace = xf_rot("Y", 45, (0, 0, s / 2))
        b.box((-0.04, yy - 0.008, -0.5), (0.04, yy + 0.008, 0.5), m["wood"], brace)
    return b


def barrel(m):
    b = bl.MeshBuilder()
    prof = [(0.0, 0.0), (0.26, 0.0)] + [(0.26 + 0.05 * math.sin(math.pi * i / 8), 0.9 * i / 8) for i in range(9)] + [(0.0, 0.9)]
    b.lathe([(0.26, 0.0)] + prof[2:-1] + [(0.245, 0.9), (0.245, 0.87)], m["wood"], 16, caps=False)   # staves, lip inside
    b.lathe([(0.0, 0.02), (0.25, 0.02)], m["wood"], 16, caps=False)
    b.lathe([(0.25, 0.87), (0.0, 0.87)], m["wood"], 16, caps=False)
    for z in (0.08, 0.3, 0.6, 0.82):
        r = 0.26 + 0.05 * math.sin(math.pi * z / 0.9) + 0.006
        b.lathe([(r, z - 0.025), (r, z + 0.025)], m["iron"], 16, caps=False)
    return b


def table(m):
    b = bl.MeshBuilder()
    w, d, h = 1.6, 0.8, 0.76
    b.box((-w / 2, -d / 2, h - 0.04), (w / 2, d / 2, h), m["wood"])
    b.box((-w / 2 + 0.06, -d / 2 + 0.06, h - 0.14), (w / 2 - 0.06, d / 2 - 0.06, h - 0.04), m["wood"], skip=("z-", "z+"))
    for x in (-1, 1):
        for y in (-1, 1):
            b.box((x * (w / 2 - 0.06) - 0.03, y * (d / 2 - 0.06) - 0.03, 0), (x * (w / 2 - 0.06) + 0.03, y * (d / 2 - 0.06) + 0.03, h - 0.04), m["wood"])
    return b


def chair(m):
    b = bl.MeshBuilder()
    s, h = 0.44, 0.45
    b.box((-s / 2, -s / 2, h - 0.04), (s / 2, s / 2, h), m["wood"])
    for x in (-1, 1):
        for y in (-1, 1):
            top = 0.95 if y > 0 else h - 0.04
            b.box((x * (s / 2 - 0.03) - 0.02, y * (s / 2 - 0.03) - 0.02, 0), (x * (s / 2 - 0.03) + 0.02, y * (s / 2 - 0.03) + 0.02, top), m["wood"])
    for z in (0.6, 0.75, 0.9):
        b.box((-s / 2 + 0.03, s / 2 - 0.045, z), (s / 2 - 0.03, s / 2 - 0.015, z + 0.05), m["wood"])
    b.box((-s / 2 + 0.03, -0.01, 0.15), (s / 2 - 0.03, 0.01, 0.18), m["wood"])
    return b


def shelf(m):
    b = bl.MeshBuilder()
    w, d, h = 1.0, 0.35, 1.9
    for x in (-1, 1):
        for y in (-1, 1):
            b.box((x * w / 2 - 0.03 * (x > 0), y * d / 2 - 0.03 * (y > 0), 0), (x * w / 2 + 0.03 * (x < 0), y * d / 2 + 0.03 * (y < 0), h), m["iron"])
    for i, z in enumerate((0.1, 0.55, 1.0, 1.45, 1.87)):
        b.box((-w / 2, -d / 2, z), (w / 2, d / 2, z + 0.025), m["iron"])
        if i < 4:   # a few boxes and jars on the shelves
            b.box((-0.4, -0.12, z + 0.025), (-0.1, 0.12, z + 0.025 + 0.15 + 0.05 * (i % 2)), m["paper" if i % 2 else "wood_light"])
            b.lathe([(0.05, 0), (0.05, 0.16), (0.03, 0.2)], m["glass_green"], 8, (0.15 + 0.05 * i, 0, z + 0.025))
            b.lathe([(0.04, 0), (0.04, 0.12)], m["ceramic"], 8, (0.35, 0.05, z + 0.025))
    return b


def trolley(m):
    b = bl.MeshBuilder()
    w, d, h = 0.9, 0.5, 0.9
    for x in (-1, 1):
        for y in (-1, 1):
            px, py = x * (w / 2 - 0.03), y * (d / 2 - 0.03)
            b.rod((px, py, 0.1), (px, py, h), 0.012, m["chrome"], 6)
            wheel(b, (px, py, 0.05), 0.05, 0.025, m["rubber"], m["steel"], 8)
    for z in (0.3, h - 0.02):
        b.box((-w / 2, -d / 2, z), (w / 2, d / 2, z + 0.02), m["steel"])
        b.box((-w / 2, -d / 2, z + 0.02), (w / 2, -d / 2 + 0.01, z + 0.06), m["steel"])
        b.box((-w / 2, d / 2 - 0.01, z + 0.02), (w / 2, d / 2, z + 0.06), m["steel"])
    b.rod((-w / 2 - 0.08, -d / 2 + 0.05, h + 0.05), (-w / 2 - 0.08, d / 2 - 0.05, h + 0.05), 0.012, m["chrome"], 6)
    for y in (-1, 1):
        b.rod((-w / 2 - 0.08, y * (d / 2 - 0.05), h + 0.05), (-w / 2 + 0.03, y * (d / 2 - 0.05), h - 0.02), 0.01, m["chrome"], 6)
    b.box((-0.3, -0.15, h), (0.05, 0.12, h + 0.015), m["steel"])   # instrument tray
    for i in range(4):
        b.box((-0.27 + 0.08 * i, -0.1, h + 0.015), (-0.26 + 0.08 * i, 0.07, h + 0.022), m["chrome"])
    b.lathe([(0.035, 0), (0.035, 0.14), (0.015, 0.17), (0.015, 0.2)], m["glass"], 8, (0.25, 0.05, h))
    b.lathe([(0.03, 0), (0.03, 0.1), (0.012, 0.12)], m["glass_green"], 8, (0.32, -0.1, h))
    b.box((-0.3, -0.15, 0.32), (0.2, 0.15, 0.42), m["sheet"])
    return b


def morgue_drawers(m):
    b = bl.MeshBuilder()
    cols, rows, cw, rh, d = 3, 3, 0.8, 0.62, 0.9
    w, h = cols * cw, rows * rh + 0.15
    b.box((-w / 2 - 0.04, 0.0, 0), (w / 2 + 0.04, d, h + 0.06), m["steel"])
    b.box((-w / 2 - 0.04, -0.02, 0), (w / 2 + 0.04, 0.0, 0.15), m["steel"])
    for c in range(cols + 1):
        x = -w / 2 + c * cw
        b.box((x - 0.04, -0.02, 0.15), (x + 0.04, 0.0, h), m["steel"])
    for r in range(rows + 1):
        z = 0.15 + r * rh
        b.box((-w / 2, -0.02, z - 0.02), (w / 2, 0.0, z + 0.02 + (0.04 if r == rows else 0)), m["steel"])
    for c in range(cols):
        for r in range(rows):
            x0, z0 = -w / 2 + c * cw + 0.05, 0.15 + r * rh + 0.04
            pull = 0.45 if (c, r) == (1, 0) else 0.0   # one drawer slid open
            b.box((x0, -0.04 - pull, z0), (x0 + cw - 0.1, -0.005 - pull, z0 + rh - 0.08), m["steel"])
            if pull:
                b.box((x0 + 0.05, -pull, z0 + 0.02), (x0 + cw - 0.15, 0.0, z0 + 0.06), m["steel"])
                b.box((x0 + 0.1, -pull + 0.02, z0 + 0.06), (x0 + cw - 0.2, 0.0, z0 + 0.14), m["sheet"])
            hx = x0 + (cw - 0.1) / 2
            b.box((hx - 0.1, -0.09 - pull, z0 + rh * 0.55), (hx + 0.1, -0.07 - pull, z0 + rh * 0.55 + 0.03), m["chrome"])
            b.box((hx - 0.1, -0.07 - pull, z0 + rh * 0.55), (hx - 0.08, -0.04 - pull, z0 + rh * 0.55 + 0.03), m["chrome"])
            b.box((hx + 0.08, -0.07 - pull, z0 + rh * 0.55), (hx + 0.1, -0.04 - pull, z0 + rh * 0.55 + 0.03), m["chrome"])
            b.box((hx - 0.05, -0.045 - pull, z0 + 0.08), (hx + 0.05, -0.04 - pull, z0 + 0.14), m["paper"])
    return b


def boiler(m):
    b = bl.MeshBuilder()
    iron = m["iron"]
    b.box((-0.8, -0.8, 0), (0.8, 0.8, 0.2), m["concrete"])
    b.lathe([(0.65, 0.2), (0.7, 0.3), (0.7, 2.0), (0.6, 2.2), (0.2, 2.3), (0.0, 2.3)], iron, 18, caps=False)
    for z in (0.6, 1.2, 1.8):
        b.lathe([(0.715, z - 0.03), (0.715, z + 0.03)], iron, 18, caps=False)
    b.box((-0.25, -0.74, 0.4), (0.25, -0.62, 0.85), iron)                           # fire door
    b.cbox((0.18, -0.77, 0.62), (0.06, 0.05, 0.05), m["brass"])
    b.box((-0.22, -0.745, 0.43), (0.22, -0.735, 0.5), m["flame"])                   # glow under the door
    b.lathe([(0.1, 0), (0.1, 0.03)], m["brass"], 12, xf=xf_rot("X", 90, (0.35, -0.66, 1.5)))   # gauge
    b.lathe([(0.09, 0.0), (0.09, 0.035)], m["ceramic"], 12, xf=xf_rot("X", 90, (0.35, -0.67, 1.5)), caps=True)
    b.cbox((0.35, -0.71, 1.52), (0.01, 0.005, 0.07), m["black"])
    b.rod((0.0, 0.0, 2.25), (0.0, 0.0, 3.0), 0.1, iron, 10, caps=False)             # flue to the ceiling
    b.rod((0.6, 0.3, 1.7), (1.1, 0.3, 1.7), 0.06, iron, 8)
    b.rod((1.1, 0.3, 1.7), (1.1, 0.3, 3.0), 0.06, iron, 8, caps=False)
    b.rod((-0.6, 0.3, 0.5), (-1.1, 0.3, 0.5), 0.05, iron, 8)
    b.rod((-1.1, 0.3, 0.5), (-1.1, 0.3, 3.0), 0.05, iron, 8, caps=False)
    torus(b, (0, 0, 0), 0.09, 0.015, m["iron"], 10, 4, xf=xf_rot("Y", 90, (-0.85, 0.3, 0.5)))   # valve wheel
    return b


def bell(m):
    """Hangs from the top of its yoke (the origin)."""
    b = bl.MeshBuilder()
    bronze = m["brass"]
    prof = [(0.0, -0.12), (0.12, -0.12), (0.2, -0.16), (0.23, -0.3), (0.26, -0.5), (0.34, -0.66), (0.42, -0.76),
            (0.44, -0.8), (0.41, -0.8), (0.33, -0.7), (0.22, -0.5), (0.19, -0.3), (0.16, -0.18), (0.0, -0.17)]
    b.lathe(prof, bronze, 20, caps=False)
    b.sphere((0, 0, -0.7), 0.06, m["iron"], 8, 5)
    b.rod((0, 0, -0.17), (0, 0, -0.66), 0.015, m["iron"], 6)
    b.box((-0.7, -0.08, -0.12), (0.7, 0.08, 0.0), m["wood"])
    for s in (-1, 1):
        b.rod((s * 0.7, 0, -0.06), (s * 0.85, 0, -0.06), 0.035, m["iron"], 8)
    return b


def cage(m):
    b = bl.MeshBuilder()
    w, d, h = 1.2, 1.2, 1.5
    iron = m["iron"]
    b.box((-w / 2, -d / 2, 0), (w / 2, d / 2, 0.05), iron)
    for z in (0.05, h):
        for (a, c) in (((-w / 2, -d / 2), (w / 2, -d / 2)), ((w / 2, -d / 2), (w / 2, d / 2)),
                       ((w / 2, d / 2), (-w / 2, d / 2)), ((-w / 2, d / 2), (-w / 2, -d / 2))):
            b.rod((a[0], a[1], z), (c[0], c[1], z), 0.02, iron, 6)
    n = 8
    for i in range(n + 1):
        t = -0.5 + i / n
        for p in ((t * w, -d / 2), (t * w, d / 2), (-w / 2, t * d), (w / 2, t * d)):
            if i == 0 or i == n:
                if p[1] != -d / 2 and p[1] != d / 2:
                    continue
            b.rod((p[0], p[1], 0.05), (p[0], p[1], h), 0.01, iron, 5, caps=False)
    for i in range(1, n):
        b.rod((-w / 2 + w * i / n, -d / 2, h), (-w / 2 + w * i / n, d / 2, h), 0.008, iron, 4, caps=False)
    b.box((0.2, -d / 2 - 0.04, 0.7), (0.32, -d / 2 - 0.01, 0.85), iron)   # padlock
    return b


def car(m):
    """An old saloon abandoned in the courtyard; it points towards glTF +Z."""
    b = bl.MeshBuilder()
    L, W = 4.3, 1.7
    paint = m["car_paint"]
    body = [(-2.15, 0.35), (2.15, 0.35), (2.15, 0.8), (1.9, 0.9), (1.0, 0.95), (0.6, 1.45), (-0.9, 1.45),
            (-1.5, 0.95), (-2.1, 0.9), (-2.15, 0.75)]
    lower = [p for p in body if p[1] <= 0.95]
    # Lower body as a slab along the car, cabin on top: both convex prisms, turned so the car runs along Y.
    rot = xf_rot("Z", 90)
    def prism(poly, y0, y1, mat):
        start = len(b.verts)
        b.prism(poly, y0, y1, mat)
        for i in range(start, len(b.verts)):
            b.verts[i] = rot @ b.verts[i]
    prism([(-2.15, 0.35), (2.15, 0.35), (2.15, 0.8), (1.9, 0.92), (-2.1, 0.92), (-2.15, 0.75)], -W / 2, W / 2, paint)
    prism([(1.0, 0.92), (0.62, 1.42), (-0.88, 1.42), (-1.45, 0.92)], -W / 2 + 0.1, W / 2 - 0.1, m["glass"])
    prism([(0.95, 0.92), (0.6, 1.4), (0.55, 1.4), (0.9, 0.92)], -W / 2 + 0.08, W / 2 - 0.08, paint)
    prism([(0.1, 0.92), (0.1, 1.42), (0.0, 1.42), (0.0, 0.92)], -W / 2 + 0.08, W / 2 - 0.08, paint)
    prism([(0.63, 1.42), (0.6, 1.46), (-0.88, 1.46), (-0.9, 1.42)], -W / 2 + 0.08, W / 2 - 0.08, paint)
    prism([(-1.4, 0.92), (-0.86, 1.42), (-0.92, 1.42), (-1.48, 0.92)], -W / 2 + 0.08, W / 2 - 0.08, paint)
    for sx in (-1, 1):
        for sy in (-1.35, 1.35):
            wheel(b, (sx * (W / 2 - 0.12), -sy, 0.33), 0.33, 0.2, m["rubber"], m["chrome"], 14)
        for sy in (-1, 1):   # lamps at the front (glTF +Z = Blender -Y) and rear
            mat = m["headlight"] if sy < 0 else m["red_light"]
            b.cbox((sx * 0.6, sy * 2.16, 0.7), (0.22, 0.03, 0.12), mat)
    b.cbox((0, -2.18, 0.45), (W + 0.04, 0.06, 0.1), m["chrome"])
    b.cbox((0, 2.18, 0.45), (W + 0.04, 0.06, 0.1), m["chrome"])
    b.cbox((0, -2.16, 0.6), (0.6, 0.03, 0.15), m["black"])   # grille
    return b


def zebra(m):
    """A standing zebra (a stuffed one, from the hospital's forgotten museum room)."""
    b = bl.MeshBuilder()
    wht, blk = m["white"], m["black"]
    rot = xf_rot("X", -90, (0, 0, 0))
    # Body: stripes as rings along the body, alternating black and white.
    n = 12
    for i in range(n):
        y0, y1 = -0.7 + 1.4 * i / n, -0.7 + 1.4 * (i + 1) / n
        r0 = 0.3 * math.sqrt(max(0.05, 1 - ((y0) / 0.78) ** 2))
        r1 = 0.3 * math.sqrt(max(0.05, 1 - ((y1) / 0.78) ** 2))
        xf = Matrix.Translation((0, 0, 1.05)) @ Matrix.Rotation(math.radians(90), 4, "X")
        b.lathe([(r0, y0), (r1, y1)], blk if i % 2 else wht, 12, scale=(0.85, 1.0), caps=(i == 0 or i == n - 1), xf=xf)
    for sx in (-1, 1):
        for sy in (-0.5, 0.5):
            for k in range(4):
                z0, z1 = 0.9 - 0.22 * k, 0.9 - 0.22 * (k + 1)
                b.lathe([(0.06 - 0.008 * k, z1), (0.065 - 0.008 * k, z0)], wht if k % 2 == 0 else blk, 6, (sx * 0.14, sy, 0), caps=True)
            b.lathe([(0.04, 0.0), (0.045, 0.06), (0.0, 0.06)], blk, 6, (sx * 0.14, sy, 0))    # hooves
    # Neck and head, leaning forward (towards -Y).
    for k in range(5):
        t0, t1 = k / 5, (k + 1) / 5
        a = Vector((0, -0.62, 1.15))
        c = Vector((0, -0.9, 1.65))
        p0, p1 = a.lerp(c, t0), a.lerp(c, t1)
        b.rod(p0, p1, 0.13 - 0.02 * t0, blk if k % 2 else wht, 10, caps=False)
    head = Matrix.Translation((0, -1.05, 1.6)) @ Matrix.Rotation(math.radians(60), 4, "X")
    b.lathe([(0.05, -0.3), (0.1, -0.25), (0.12, -0.05), (0.13, 0.1), (0.08, 0.15)], wht, 10, caps=True, xf=head)
    b.lathe([(0.055, -0.32), (0.1, -0.25), (0.0, -0.35)], blk, 10, caps=True, xf=head)
    for sx in (-1, 1):
        b.lathe([(0.0, 0.0), (0.035, 0.04), (0.0, 0.15)], wht, 6, (sx * 0.07, -0.92, 1.78), caps=False)
        b.sphere((sx * 0.09, -1.02, 1.68), 0.018, blk, 6, 4)
    b.box((-0.02, -0.95, 1.3), (0.02, -0.7, 1.8), blk, about("X", 30, (0, -0.8, 1.5)))   # mane
    b.rod((0, 0.7, 1.1), (0, 0.8, 0.6), 0.02, blk, 5)                                     # tail
    return b


# --------------------------------------------------------------- pickups ----

def key(m):
    b = bl.MeshBuilder()
    torus(b, (0, 0, 0), 0.018, 0.005, m["brass"], 12, 5, xf=Matrix.Translation((-0.055, 0, 0.006)) @ xf_rot("X", 90))
    b.rod((-0.036, 0, 0.006), (0.05, 0, 0.006), 0.0045, m["brass"], 6)
    b.box((0.03, -0.003, 0.0), (0.036, 0.003, 0.012), m["brass"])
    b.box((0.04, -0.003, -0.018 + 0.006), (0.05, 0.003, 0.006), m["brass"], None)
    b.box((0.028, -0.003, -0.012 + 0.006), (0.05, 0.003, -0.006 + 0.006), m["brass"])
    # Lying flat: turn the key down onto the table.
    for i, v in enumerate(b.verts):
        b.verts[i] = Matrix.Rotation(math.radians(90), 4, "X") @ (v - Vector((0, 0, 0.006))) + Vector((0, 0, 0.005))
    return b


def fuse(m):
    b = bl.MeshBuilder()
    rot = xf_rot("Y", 90, (0, 0, 0.016))
    b.lathe([(0.0, -0.04), (0.016, -0.04), (0.016, -0.028), (0.0, -0.028)], m["brass"], 12, xf=rot, caps=False)
    b.lathe([(0.014, -0.028), (0.014, 0.028)], m["ceramic"], 12, xf=rot)
    b.lathe([(0.0, 0.028), (0.016, 0.028), (0.016, 0.04), (0.0, 0.04)], m["brass"], 12, xf=rot, caps=False)
    b.rod((-0.05, 0, 0.016), (-0.04, 0, 0.016), 0.004, m["brass"], 6)
    b.rod((0.04, 0, 0.016), (0.05, 0, 0.016), 0.004, m["brass"], 6)
    b.cbox((0, -0.0142, 0.016), (0.03, 0.002, 0.01), m["red_light"])
    return b


def syringe(m):
    b = bl.MeshBuilder()
    rot = xf_rot("Y", 90, (0, 0, 0.012))
    b.lathe([(0.0, -0.07), (0.011, -0.07), (0.011, 0.04), (0.004, 0.05), (0.0, 0.05)], m["glass"], 10, xf=rot, caps=False)
    b.lathe([(0.009, -0.03), (0.009, 0.035)], m["red_light"], 8, xf=rot)   # what is inside
    b.rod((-0.075, 0, 0.012), (-0.07, 0, 0.012), 0.018, m["ceramic"], 10)  # flange
    b.rod((-0.11, 0, 0.012), (-0.07, 0, 0.012), 0.004, m["ceramic"], 6)
    b.rod((-0.115, 0, 0.012), (-0.11, 0, 0.012), 0.012, m["ceramic"], 10)
    b.rod((0.05, 0, 0.012), (0.085, 0, 0.012), 0.0008, m["chrome"], 4)
    return b


def lantern(m):
    b = bl.MeshBuilder()
    b.lathe([(0.0, 0.0), (0.07, 0.0), (0.075, 0.01), (0.075, 0.05), (0.05, 0.06), (0.0, 0.06)], m["iron"], 12, caps=False)
    b.lathe([(0.045, 0.06), (0.055, 0.1), (0.055, 0.18), (0.04, 0.22)], m["glass"], 12, caps=False)
    b.lathe([(0.0, 0.09), (0.012, 0.11), (0.009, 0.13), (0.0, 0.16)], m["flame"], 6, caps=False)
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        x, y = 0.06 * math.cos(a), 0.06 * math.sin(a)
        b.rod((x, y, 0.05), (x * 0.9, y * 0.9, 0.23), 0.004, m["iron"], 4)
    b.lathe([(0.05, 0.22), (0.07, 0.23), (0.03, 0.27), (0.015, 0.29), (0.0, 0.29)], m["iron"], 12, caps=False)
    torus(b, (0, 0, 0), 0.05, 0.004, m["iron"], 12, 4, xf=xf_rot("X", 90, (0, 0, 0.33)))
    return b


def book(m):
    b = bl.MeshBuilder()
    w, d, t = 0.17, 0.24, 0.045
    b.box((-w / 2, -d / 2, 0), (w / 2, d / 2, 0.004), m["leather"])
    b.box((-w / 2, -d / 2, t - 0.004), (w / 2, d / 2, t), m["leather"])
    b.box((-w / 2 - 0.004, -d / 2, 0), (-w / 2, d / 2, t), m["leather"])
    b.box((-w / 2, -d / 2 + 0.005, 0.004), (w / 2 - 0.006, d / 2 - 0.005, t - 0.004), m["paper"])
    b.box((-0.03, -0.05, t), (0.03, 0.05, t + 0.001), m["brass"])
    return b


def crowbar(m):
    b = bl.MeshBuilder()
    r = 0.012
    pts = [(-0.4, 0.0), (0.3, 0.0), (0.36, 0.01), (0.4, 0.04), (0.41, 0.08), (0.39, 0.11), (0.36, 0.12)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        b.rod((x0, y0, r), (x1, y1, r), r, m["iron"], 6)
    b.rod((-0.4, 0, r), (-0.45, 0, r * 0.5), r * 0.8, m["iron"], 6)
    b.box((-0.48, -0.015, 0.0), (-0.44, 0.015, 0.006), m["iron"])
    return b


def bottle(m):
    b = bl.MeshBuilder()
    b.lathe([(0.0, 0.0), (0.035, 0.0), (0.037, 0.01), (0.037, 0.17), (0.03, 0.2), (0.012, 0.23), (0.012, 0.27),
             (0.014, 0.275), (0.0, 0.28)], m["glass_green"], 12, caps=False)
    b.lathe([(0.0375, 0.06), (0.0375, 0.13)], m["paper"], 12, caps=False)
    return b


def paper(m):
    b = bl.MeshBuilder()
    w, d = 0.21, 0.297
    nx = 6
    for i in range(nx):
        x0, x1 = -w / 2 + w * i / nx, -w / 2 + w * (i + 1) / nx
        z0 = 0.004 * math.sin(math.pi * i / nx) + 0.001
        z1 = 0.004 * math.sin(math.pi * (i + 1) / nx) + 0.001
        corners = ((x0, -d / 2, z0), (x1, -d / 2, z1), (x1, d / 2, z1), (x0, d / 2, z0))
        b.face([b.add_vert(p) for p in corners], m["paper"])
        b.face([b.add_vert(p) for p in reversed(corners)], m["paper"])   # the underside, on its own vertices
    return b


PROPS = {
    "bed": bed, "cabinet": cabinet, "wheelchair": wheelchair, "bedside_table": bedside_table, "pew": pew,
    "altar": altar, "cross": cross, "candle": candle, "lamp": lamp, "lamp_floor": lamp_floor, "crate": crate,
    "barrel": barrel, "table": table, "chair": chair, "shelf": shelf, "trolley": trolley,
    "morgue_drawers": morgue_drawers, "boiler": boiler, "bell": bell, "cage": cage, "car": car, "zebra": zebra,
    "key": key, "fuse": fuse, "syringe": syringe, "lantern": lantern, "book": book, "crowbar": crowbar,
    "bottle": bottle, "paper": paper,
}


def main():
    out = bl.out_dir()
    only = bl.only_names()
    for name, fn in PROPS.items():
        if only and name not in only:
            continue
        bl.reset()
        fn(palette()).build(name)
        bl.export(os.path.join(out, name + ".glb"))
        print(f"model {name}: {bl.scene_triangles()} triangles")


main()
