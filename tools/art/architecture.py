"""Modular building pieces and the doors, one .glb each.

    blender -b --python-exit-code 1 -P tools/art/architecture.py -- <out_dir> [names...]

Walls are 0.2 m thick, 3 m high and 4 m long along X, origin at the bottom
centre. Doors are hinged at their origin; the double door and the gate have a
second leaf "Leaf2" hinged at the far jamb.

The game's world is left-handed: the renderer turns a file's +X into the
world's -X (and keeps +Z, the front). Pieces with a direction (doors, the
corner, the stairs) are therefore drawn here towards Blender's -X, so that in
the game they reach along +X, as the level prefabs expect.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import blend_lib as bl  # noqa: E402

H = 3.0      # wall height
T = 0.2      # wall thickness
L = 4.0      # wall length
DOOR_W, DOOR_H = 1.6, 2.2


def mats():
    return {
        "plaster": bl.material("plaster", (150, 156, 144), 0.9),
        "skirting": bl.material("wood_dark", (60, 42, 30), 0.7),
        "concrete": bl.material("concrete", (110, 110, 106), 0.9),
        "linoleum": bl.material("linoleum", (100, 116, 106), 0.6),
        "stone": bl.material("stone", (112, 104, 90), 0.85),
        "wood": bl.material("wood_dark", (60, 42, 30), 0.7),
        "paint": bl.material("door_paint", (92, 104, 96), 0.6),
        "brass": bl.material("brass", (170, 130, 60), 0.35, 0.9),
        "iron": bl.material("iron_rust", (58, 52, 48), 0.6, 0.7),
        "glass": bl.material("glass", (40, 52, 60), 0.1, 0.0, emit=(18, 26, 34)),
    }


def wall_run(b, m, x0, x1, z0=0.0, z1=H, skirting=True):
    """A plain wall stretch between x0 and x1 (and heights z0..z1)."""
    b.box((x0, -T / 2, z0), (x1, T / 2, z1), m["plaster"])
    if skirting and z0 == 0.0:
        b.box((x0, -T / 2 - 0.015, 0), (x1, -T / 2, 0.12), m["skirting"], skip=("z-",))
        b.box((x0, T / 2, 0), (x1, T / 2 + 0.015, 0.12), m["skirting"], skip=("z-",))


def wall(m):
    b = bl.MeshBuilder()
    wall_run(b, m, -L / 2, L / 2)
    return b.build("wall")


def wall_corner(m):
    """An L from the corner post at the origin: in the game its arms reach 2 m along +X and along +Z."""
    b = bl.MeshBuilder()
    wall_run(b, m, -T / 2, 2.0)
    b.box((-T / 2, -2.0, 0), (T / 2, -T / 2, H), m["plaster"])
    b.box((-T / 2 - 0.015, -2.0, 0), (-T / 2, -T / 2, 0.12), m["skirting"], skip=("z-",))
    b.box((T / 2, -2.0, 0), (T / 2 + 0.015, -T / 2 - 0.015, 0.12), m["skirting"], skip=("z-",))
    return b.mirror_x().build("wall_corner")


def wall_doorway(m):
    """A 4 m wall with a 1.6 x 2.2 m opening in the middle (in the game door_single hinges at x = -0.8)."""
    b = bl.MeshBuilder()
    wall_run(b, m, -L / 2, -DOOR_W / 2)
    wall_run(b, m, DOOR_W / 2, L / 2)
    wall_run(b, m, -DOOR_W / 2, DOOR_W / 2, DOOR_H, H, skirting=False)
    return b.build("wall_doorway")


def wall_window(m):
    """A 4 m wall with a 1.6 x 1.3 m window (sill at 0.9 m), a frame and a cross bar."""
    b = bl.MeshBuilder()
    w, z0, z1 = 1.6, 0.9, 2.2
    wall_run(b, m, -L / 2, -w / 2)
    wall_run(b, m, w / 2, L / 2)
    wall_run(b, m, -w / 2, w / 2, 0.0, z0)
    wall_run(b, m, -w / 2, w / 2, z1, H, skirting=False)
    b.box((-w / 2 - 0.05, -T / 2 - 0.06, z0 - 0.05), (w / 2 + 0.05, T / 2 + 0.02, z0), m["stone"])   # sill
    f = 0.05
    b.box((-w / 2, -0.03, z0), (-w / 2 + f, 0.03, z1), m["wood"])
    b.box((w / 2 - f, -0.03, z0), (w / 2, 0.03, z1), m["wood"])
    b.box((-w / 2, -0.03, z1 - f), (w / 2, 0.03, z1), m["wood"])
    b.box((-w / 2, -0.03, z0), (w / 2, 0.03, z0 + f), m["wood"])
    b.box((-0.025, -0.025, z0), (0.025, 0.025, z1), m["wood"])
    b.box((-w / 2, -0.025, (z0 + z1) / 2 - 0.025), (w / 2, 0.025, (z0 + z1) / 2 + 0.025), m["wood"])
    # Dirty panes, faintly lit by the night outside.
    b.box((-w / 2, -0.005, z0), (w / 2, 0.005, z1), m["glass"])
    return b.build("wall_window")


def floor(m):
    b = bl.MeshBuilder()
    b.box((-2, -2, -0.1), (2, 2, 0), m["linoleum"])
    return b.build("floor")


def ceiling(m):
    """4 x 4 m slab, 0.1 m thick, its underside at the origin (place it at y = 3)."""
    b = bl.MeshBuilder()
    b.box((-2, -2, 0), (2, 2, 0.1), m["concrete"])
    return b.build("ceiling")


def stairs(m):
    """1.6 m wide, 15 steps rising 3 m over a 4 m run; in the game they climb towards +X from x = -2."""
    b = bl.MeshBuilder()
    steps, rise, run, w = 15, H / 15, L / 15, 1.6
    for i in range(steps):
        x0 = -L / 2 + i * run
        b.box((x0, -w / 2, 0), (x0 + run, w / 2, (i + 1) * rise), m["stone"], skip=("z-",))
        b.box((x0 - 0.02, -w / 2 - 0.003, (i + 1) * rise - 0.03), (x0 + 0.05, w / 2 + 0.003, (i + 1) * rise + 0.004),
              m["stone"])   # a nosing the flashlight catches
    return b.mirror_x().build("stairs")


def pillar(m):
    b = bl.MeshBuilder()
    b.box((-0.3, -0.3, 0), (0.3, 0.3, 0.25), m["stone"])
    b.box((-0.25, -0.25, 0.25), (0.25, 0.25, 0.32), m["stone"])
    b.lathe([(0.2, 0.32), (0.19, 2.6)], m["stone"], segs=12, caps=False)
    b.box((-0.25, -0.25, 2.6), (0.25, 0.25, 2.72), m["stone"])
    b.box((-0.32, -0.32, 2.72), (0.32, 0.32, H), m["stone"])
    return b.build("pillar")


# ---------------------------------------------------------------- doors ----

def frame(b, m, width, height, mat, depth=0.26, jamb=0.09):
    b.box((-jamb, -depth / 2, 0), (0, depth / 2, height + jamb), mat)
    b.box((width, -depth / 2, 0), (width + jamb, depth / 2, height + jamb), mat)
    b.box((0, -depth / 2, height), (width, depth / 2, height + jamb), mat)
    # Architraves on both faces.
    for s in (-1, 1):
        y0, y1 = (-depth / 2 - 0.02, -depth / 2) if s < 0 else (depth / 2, depth / 2 + 0.02)
        b.box((-jamb - 0.06, y0, 0), (-jamb, y1, height + jamb + 0.06), mat)
        b.box((width + jamb, y0, 0), (width + jamb + 0.06, y1, height + jamb + 0.06), mat)
        b.box((-jamb, y0, height + jamb), (width + jamb, y1, height + jamb + 0.06), mat)


def leaf(b, m, width, height, hinge_right=False, window=False):
    """A panelled leaf from its hinge (x = 0) to x = width (or -width when hinged on the right)."""
    s = -1 if hinge_right else 1
    t = 0.05
    x0, x1 = sorted((s * 0.01, s * (width - 0.01)))
    b.box((x0, -t / 2, 0.01), (x1, t / 2, height - 0.01), m["paint"])
    # Raised panels on both faces.
    inset = 0.12
    panels = [(0.15, height * 0.45), (height * 0.52, height - 0.15)]
    for z0, z1 in panels:
        if window and z0 > 0.5:
            b.box((x0 + inset, -t / 2 - 0.004, z0), (x1 - inset, t / 2 + 0.004, z1), m["glass"])
            continue
        for yy in (-t / 2 - 0.012, t / 2):
            b.box((x0 + inset, yy, z0), (x1 - inset, yy + 0.012, z1), m["paint"])
    # Kick plate and handles on both faces, at the free edge.
    hx = s * (width - 0.12)
    for yy, dy in ((-t / 2, -1), (t / 2, 1)):
        b.box((x0 + 0.02, min(yy, yy + dy * 0.003), 0.02), (x1 - 0.02, max(yy, yy + dy * 0.003), 0.22), m["brass"])
        b.cbox((hx, yy + dy * 0.02, 1.0), (0.04, 0.04, 0.04), m["brass"])
        b.cbox((hx - s * 0.06, yy + dy * 0.045, 1.0), (0.14, 0.025, 0.025), m["brass"])
        b.cbox((hx, yy + dy * 0.004, 0.9), (0.04, 0.008, 0.12), m["brass"])


def door(name, m, width, double, window):
    root = bl.empty(name)
    fb = bl.MeshBuilder()
    frame(fb, m, width, DOOR_H, m["wood"])
    fb.mirror_x().build("Frame", parent=root)
    lw = width / 2 if double else width
    lb = bl.MeshBuilder()
    leaf(lb, m, lw, DOOR_H, False, window)
    lb.mirror_x().build("Leaf", parent=root)
    if double:
        rb = bl.MeshBuilder()
        leaf(rb, m, lw, DOOR_H, True, window)
        rb.verts = [v + bl.Vector((width, 0, 0)) for v in rb.verts]
        rb.mirror_x().build("Leaf2", parent=root, origin=(-width, 0, 0))
    return root


def gate_leaf(b, m, width, height, hinge_right):
    s = -1 if hinge_right else 1
    iron = m["iron"]
    x0, x1 = sorted((s * 0.03, s * (width - 0.02)))
    b.box((x0, -0.03, 0.08), (x1, 0.03, 0.14), iron)
    b.box((x0, -0.03, height * 0.55), (x1, 0.03, height * 0.55 + 0.05), iron)
    b.box((x0, -0.03, height - 0.08), (x1, 0.03, height - 0.02), iron)
    b.box((s * 0.0 - 0.03 if s > 0 else -0.03, -0.035, 0.05), (0.03, 0.035, height), iron)   # hinge stile
    n = 9
    for i in range(n):
        x = s * (0.03 + (width - 0.08) * (i + 0.5) / n)
        top = height + 0.12
        b.rod((x, 0, 0.06), (x, 0, top), 0.012, iron, segs=6)
        b.lathe([(0.0, 0.0), (0.025, 0.0), (0.0, 0.09)], iron, segs=6, centre=(x, 0, top), caps=False)   # spear tip
    b.box((x0 + (width * 0.75 if s > 0 else 0), -0.05, 1.0), (x0 + (width * 0.75 if s > 0 else 0) + 0.04, 0.05, 1.12), iron)


def gate_iron(m):
    width, height = 2.4, 2.3
    root = bl.empty("gate_iron")
    fb = bl.MeshBuilder()
    for x in (-0.22, width):
        fb.box((x, -0.22, 0), (x + 0.22, 0.22, 2.7), m["stone"])
        fb.box((x - 0.03, -0.25, 2.7), (x + 0.25, 0.25, 2.82), m["stone"])
        fb.sphere((x + 0.11, 0, 2.92), 0.1, m["stone"], segs=8, rings=5)
    fb.rod((0, 0, 2.55), (width, 0, 2.55), 0.02, m["iron"], segs=6)
    fb.mirror_x().build("Frame", parent=root)
    lb = bl.MeshBuilder()
    gate_leaf(lb, m, width / 2, height, False)
    lb.mirror_x().build("Leaf", parent=root)
    rb = bl.MeshBuilder()
    gate_leaf(rb, m, width / 2, height, True)
    rb.verts = [v + bl.Vector((width, 0, 0)) for v in rb.verts]
    rb.mirror_x().build("Leaf2", parent=root, origin=(-width, 0, 0))
    return root


PIECES = {
    "wall": wall, "wall_corner": wall_corner, "wall_doorway": wall_doorway, "wall_window": wall_window,
    "floor": floor, "ceiling": ceiling, "stairs": stairs, "pillar": pillar,
    "door_single": lambda m: door("door_single", m, DOOR_W, False, False),
    "door_double": lambda m: door("door_double", m, 2.4, True, True),
    "gate_iron": gate_iron,
}


def main():
    out = bl.out_dir()
    only = bl.only_names()
    for name, fn in PIECES.items():
        if only and name not in only:
            continue
        bl.reset()
        fn(mats())
        bl.export(os.path.join(out, name + ".glb"))
        print(f"model {name}: {bl.scene_triangles()} triangles")


main()
