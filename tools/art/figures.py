"""The rigged figures: nun, nurse, friend and dog, each with its skeleton and clips.

    blender -b --python-exit-code 1 -P tools/art/figures.py -- <out_dir> [names...]

Bodies are built from a few revolved and tapered shapes, each bound to the
bones it follows (rigid limbs, blended weights along the trunk and skirts).
Clips are keyed as rotations about the armature's own axes and turned into
each bone's frame here, so a clip reads the same on every skeleton:
+X leans an upright bone forwards and swings a hanging bone backwards.
Walk and run stay in place; the lunge moves forwards (it is only played by
the death cinematic).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import blend_lib as bl  # noqa: E402
import bpy  # noqa: E402
from mathutils import Euler, Matrix, Vector  # noqa: E402

FPS = 30
DETAIL = 1.0   # scales the segment counts of limbs and heads


# ------------------------------------------------------------- skeleton ----

def human_bones(h=1.0):
    """(name, head, tail, parent) for an upright figure facing -Y; h scales the height."""
    def s(p):
        return (p[0], p[1], p[2] * h)
    bones = [
        ("root", (0, 0, 0), (0, 0, 0.2), None),
        ("hips", (0, 0, 0.95), (0, 0, 1.05), "root"),
        ("spine", (0, 0, 1.05), (0, 0, 1.25), "hips"),
        ("chest", (0, 0, 1.25), (0, 0, 1.45), "spine"),
        ("neck", (0, 0, 1.45), (0, 0, 1.55), "chest"),
        ("head", (0, 0, 1.55), (0, 0, 1.78), "neck"),
    ]
    for side, sx in (("L", 1), ("R", -1)):
        bones += [
            (f"upper_arm.{side}", (sx * 0.21, 0, 1.42), (sx * 0.21, 0, 1.14), "chest"),
            (f"forearm.{side}", (sx * 0.21, 0, 1.14), (sx * 0.21, 0, 0.89), f"upper_arm.{side}"),
            (f"hand.{side}", (sx * 0.21, 0, 0.89), (sx * 0.21, 0, 0.78), f"forearm.{side}"),
            (f"thigh.{side}", (sx * 0.1, 0, 0.95), (sx * 0.1, 0, 0.52), "hips"),
            (f"shin.{side}", (sx * 0.1, 0, 0.52), (sx * 0.1, 0, 0.09), f"thigh.{side}"),
            (f"foot.{side}", (sx * 0.1, 0, 0.09), (sx * 0.1, -0.14, 0.03), f"shin.{side}"),
        ]
    return [(n, s(a), s(b), p) for n, a, b, p in bones]


def dog_bones():
    bones = [
        ("root", (0, 0, 0), (0, 0, 0.1), None),
        ("hips", (0, 0.3, 0.55), (0, 0.05, 0.57), "root"),
        ("spine", (0, 0.05, 0.57), (0, -0.2, 0.6), "hips"),
        ("chest", (0, -0.2, 0.6), (0, -0.36, 0.62), "spine"),
        ("neck", (0, -0.36, 0.62), (0, -0.46, 0.78), "chest"),
        ("head", (0, -0.46, 0.78), (0, -0.62, 0.8), "neck"),
        ("jaw", (0, -0.5, 0.73), (0, -0.7, 0.7), "head"),
        ("tail.1", (0, 0.33, 0.58), (0, 0.48, 0.62), "hips"),
        ("tail.2", (0, 0.48, 0.62), (0, 0.64, 0.6), "tail.1"),
    ]
    for side, sx in (("L", 1), ("R", -1)):
        bones += [
            (f"thigh.{side}", (sx * 0.1, 0.26, 0.55), (sx * 0.1, 0.32, 0.3), "hips"),
            (f"shin.{side}", (sx * 0.1, 0.32, 0.3), (sx * 0.1, 0.27, 0.04), f"thigh.{side}"),
            (f"leg.{side}", (sx * 0.1, -0.28, 0.55), (sx * 0.1, -0.28, 0.3), "chest"),
            (f"paw.{side}", (sx * 0.1, -0.28, 0.3), (sx * 0.1, -0.3, 0.04), f"leg.{side}"),
        ]
    return bones


def make_armature(bones):
    arm_data = bpy.data.armatures.new("Armature")
    arm = bpy.data.objects.new("Armature", arm_data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for name, head, tail, parent in bones:
        eb = arm_data.edit_bones.new(name)
        eb.head, eb.tail = head, tail
        eb.roll = 0.0
        if parent:
            eb.parent = arm_data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return arm


def bind(builder, arm, name):
    obj = builder.build(name, smooth_angle=60.0)
    obj.parent = arm
    groups = {}
    for bone in arm.data.bones:
        groups[bone.name] = obj.vertex_groups.new(name=bone.name)
    for vi, w in enumerate(builder.weights):
        total = sum(w.values()) or 1.0
        for bone, value in w.items():
            if value > 0:
                groups[bone].add([vi], value / total, "REPLACE")
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = arm
    return obj


# --------------------------------------------------------------- weights ----

def blend_along(chain, coord):
    """Weights that cross-fade between bones placed along one coordinate."""
    def fn(p):
        v = coord(p)
        if v <= chain[0][1]:
            return {chain[0][0]: 1.0}
        for (a, va), (b, vb) in zip(chain, chain[1:]):
            if v <= vb:
                t = (v - va) / (vb - va)
                return {a: 1.0 - t, b: t}
        return {chain[-1][0]: 1.0}
    return fn


def smooth01(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def skirt_weights(h, hem_follow=0.7):
    """A skirt hangs from the hips; lower down it follows the thigh on its side."""
    def fn(p):
        up = smooth01((p.z - 0.35 * h) / (0.6 * h))
        legs = (1.0 - up) * hem_follow
        side = smooth01((p.x + 0.09) / 0.18)
        return {"hips": 1.0 - legs, "thigh.L": legs * side, "thigh.R": legs * (1 - side)}
    return fn


def trunk_weights(h):
    return blend_along([("hips", 1.0 * h), ("spine", 1.15 * h), ("chest", 1.35 * h), ("neck", 1.5 * h)], lambda p: p.z)


# -------------------------------------------------------------- shapes ----

def tube(b, a, c, radii, mat, segs=10, scale=(1.0, 1.0), caps=True):
    """A tapered tube from a to c; radii are spread evenly along it."""
    a, c = Vector(a), Vector(c)
    d = c - a
    rot = Vector((0, 0, 1)).rotation_difference(d.normalized()).to_matrix().to_4x4()
    xf = Matrix.Translation(a) @ rot
    n = len(radii)
    prof = [(r, d.length * i / (n - 1)) for i, r in enumerate(radii)]
    segs = round(segs * DETAIL)
    b.lathe(prof, mat, segs, caps=caps, xf=xf, scale=scale)


def sphere_at(b, centre, radius, mat, segs=12, rings=8, squash=(1, 1, 1)):
    c = Vector(centre)
    segs, rings = round(segs * DETAIL), round(rings * DETAIL)
    xf = Matrix.Translation(c) @ Matrix.Diagonal((squash[0], squash[1], squash[2], 1.0))
    prof = [(radius * math.sin(math.pi * j / rings), -radius * math.cos(math.pi * j / rings)) for j in range(rings + 1)]
    b.lathe(prof, mat, segs, caps=False, xf=xf)


def limb(b, bone, a, c, radii, mat, segs=10, scale=(1.0, 1.0)):
    b.bone, b.bone_fn = bone, None
    tube(b, a, c, radii, mat, segs, scale)


def arm_parts(b, m, h, sleeve, skin, sleeve_len="long", flare=1.0):
    for side, sx in (("L", 1), ("R", -1)):
        x = sx * 0.21
        if sleeve_len == "long":
            limb(b, f"upper_arm.{side}", (x, 0, 1.44 * h), (x, 0, 1.13 * h), [0.055, 0.06, 0.058, 0.056], sleeve, 12)
            limb(b, f"forearm.{side}", (x, 0, 1.15 * h), (x, 0, 0.9 * h), [0.052, 0.055, 0.06 * flare, 0.07 * flare, 0.075 * flare], sleeve, 12)
        else:
            limb(b, f"upper_arm.{side}", (x, 0, 1.44 * h), (x, 0, 1.26 * h), [0.055, 0.062, 0.062], sleeve, 12)
            limb(b, f"upper_arm.{side}", (x, 0, 1.28 * h), (x, 0, 1.13 * h), [0.042, 0.04, 0.038], skin, 10)
            limb(b, f"forearm.{side}", (x, 0, 1.15 * h), (x, 0, 0.9 * h), [0.038, 0.036, 0.03, 0.028], skin, 10)
        b.bone = f"upper_arm.{side}"
        sphere_at(b, (x - sx * 0.01, 0, 1.42 * h), 0.068, sleeve, 12, 8, squash=(1.0, 0.9, 0.9))   # shoulder
        b.bone = f"hand.{side}"
        sphere_at(b, (x, -0.005, 0.84 * h), 0.05, skin, 10, 7, squash=(0.55, 0.9, 1.25))
        sphere_at(b, (x - sx * 0.015, -0.035, 0.86 * h), 0.018, skin, 6, 4, squash=(1, 1, 1.6))   # thumb


def face_parts(b, m, h, skin, eye, z=1.64, socket=None):
    b.bone, b.bone_fn = "head", None
    sphere_at(b, (0, -0.005, z * h), 0.1, skin, 16, 12, squash=(0.86, 0.95, 1.15))
    sphere_at(b, (0, -0.095, (z - 0.005) * h), 0.018, skin, 6, 4, squash=(0.8, 1.0, 1.5))          # nose
    for sx in (-1, 1):
        if socket is not None:   # sunken, shadowed sockets that read from across a room
            sphere_at(b, (sx * 0.037, -0.074, (z + 0.017) * h), 0.03, socket, 10, 6, squash=(1.25, 0.55, 0.85))
        sphere_at(b, (sx * 0.036, -0.08, (z + 0.015) * h), 0.02, eye, 8, 6, squash=(1.2, 0.6, 0.8))  # hollow, dark eyes
    b.cbox((0, -0.088, (z - 0.05) * h), (0.04, 0.01, 0.008), eye)                                   # mouth


def human_legs(b, m, h, leg, shoe, thigh=True):
    for side, sx in (("L", 1), ("R", -1)):
        x = sx * 0.1
        if thigh:
            limb(b, f"thigh.{side}", (x, 0, 0.98 * h), (x, 0, 0.5 * h), [0.085, 0.08, 0.07, 0.06, 0.055], leg, 12)
        limb(b, f"shin.{side}", (x, 0, 0.53 * h), (x, 0, 0.1 * h), [0.052, 0.055, 0.05, 0.04, 0.035], leg, 12)
        b.bone = f"foot.{side}"
        sphere_at(b, (x, -0.05, 0.045), 0.06, shoe, 10, 6, squash=(0.75, 2.0, 0.7))


# --------------------------------------------------------------- bodies ----

def nun(arm):
    m = {
        "habit": bl.material("habit", (22, 20, 24), 0.85),
        "veil": bl.material("veil", (14, 13, 16), 0.8),
        "white": bl.material("coif", (196, 194, 186), 0.8),
        "skin": bl.material("skin_pale", (184, 178, 174), 0.6),
        "socket": bl.material("eye_socket", (46, 40, 42), 0.7),
        "eye": bl.material("eyes", (12, 4, 4), 0.4, emit=(90, 6, 6), emit_strength=0.8),
        "shoe": bl.material("shoe", (16, 14, 14), 0.5),
        "brass": bl.material("brass", (176, 134, 62), 0.35, 0.9),
    }
    h = 1.0
    b = bl.MeshBuilder()
    b.bone_fn = skirt_weights(h, 0.8)
    hem = [(0.35, 0.0), (0.345, 0.04)] + [(0.34 - 0.12 * t, 0.04 + 0.95 * t) for t in [i / 9 for i in range(1, 10)]]
    b.lathe([(0.0, 0.02)] + hem + [(0.0, 1.0)], m["habit"], 24, scale=(1.0, 0.82), caps=False)
    b.bone_fn = trunk_weights(h)
    b.lathe([(0.21, 0.97), (0.2, 1.05), (0.21, 1.18), (0.225, 1.3), (0.22, 1.4), (0.17, 1.47), (0.07, 1.52), (0.0, 1.53)],
            m["habit"], 20, scale=(1.0, 0.72), caps=False)
    # White bib of the coif over the upper chest.
    b.lathe([(0.06, 1.53), (0.14, 1.48), (0.19, 1.4), (0.2, 1.34)], m["white"], 12, scale=(1.0, 0.76), caps=False,
            start=math.radians(-160), sweep=math.radians(140))
    b.bone_fn = None
    b.bone = "chest"
    b.cbox((0, -0.168, 1.27), (0.012, 0.008, 0.09), m["brass"])   # a small cross on a cord
    b.cbox((0, -0.168, 1.29), (0.05, 0.008, 0.012), m["brass"])
    arm_parts(b, m, h, m["habit"], m["skin"], "long", flare=1.5)
    face_parts(b, m, h, m["skin"], m["eye"], socket=m["socket"])
    b.bone = "head"
    # Coif band framing the face, then the long veil falling over the shoulders and back.
    b.lathe([(0.11, 1.55), (0.118, 1.64), (0.112, 1.72), (0.085, 1.77)], m["white"], 14,
            start=math.radians(-40), sweep=math.radians(280), caps=False, centre=(0, 0.005, 0))
    b.lathe([(0.0, 1.81), (0.08, 1.8), (0.125, 1.74), (0.135, 1.64), (0.14, 1.56)], m["veil"], 16,
            start=math.radians(-35), sweep=math.radians(250), caps=False, centre=(0, 0.01, 0))
    b.bone_fn = blend_along([("chest", 1.3), ("neck", 1.48), ("head", 1.56)], lambda p: p.z)
    b.lathe([(0.14, 1.56), (0.17, 1.48), (0.24, 1.36), (0.27, 1.2)], m["veil"], 16,
            start=math.radians(-20), sweep=math.radians(220), caps=False, centre=(0, 0.02, 0), scale=(1.0, 0.85))
    b.bone_fn = None
    human_legs(b, m, h, m["habit"], m["shoe"], thigh=False)
    double_sided(b, [m["veil"], m["white"]])
    return bind(b, arm, "nun")


def nurse(arm):
    m = {
        "dress": bl.material("uniform", (200, 202, 194), 0.8),
        "trim": bl.material("uniform_trim", (150, 156, 150), 0.8),
        "skin": bl.material("skin_grey", (170, 164, 158), 0.6),
        "socket": bl.material("eye_socket", (46, 40, 42), 0.7),
        "hair": bl.material("hair_dark", (30, 24, 20), 0.7),
        "stocking": bl.material("stocking", (170, 164, 156), 0.7),
        "shoe": bl.material("shoe_white", (190, 188, 180), 0.5),
        "eye": bl.material("eyes", (12, 4, 4), 0.4, emit=(90, 6, 6), emit_strength=0.8),
    }
    h = 1.0
    b = bl.MeshBuilder()
    b.bone_fn = skirt_weights(h, 0.75)
    b.lathe([(0.0, 0.46), (0.28, 0.46)] + [(0.28 - 0.09 * t, 0.46 + 0.54 * t) for t in [i / 7 for i in range(1, 8)]] + [(0.0, 1.0)],
            m["dress"], 22, scale=(1.0, 0.85), caps=False)
    b.bone_fn = trunk_weights(h)
    b.lathe([(0.2, 0.98), (0.19, 1.05), (0.195, 1.08), (0.2, 1.18), (0.215, 1.3), (0.21, 1.4), (0.16, 1.47), (0.06, 1.52), (0.0, 1.53)],
            m["dress"], 20, scale=(1.0, 0.72), caps=False)
    b.lathe([(0.196, 1.03), (0.2, 1.07)], m["trim"], 20, scale=(1.0, 0.74), caps=False)   # belt
    b.bone_fn = None
    b.bone = "neck"
    b.lathe([(0.05, 1.44), (0.045, 1.6)], m["skin"], 10, caps=False)
    arm_parts(b, m, h, m["dress"], m["skin"], "short")
    face_parts(b, m, h, m["skin"], m["eye"], socket=m["socket"])
    b.bone = "head"
    # Hair pulled back into a bun, and the starched cap on top.
    b.lathe([(0.0, 1.8), (0.075, 1.785), (0.105, 1.73), (0.11, 1.66), (0.1, 1.58)], m["hair"], 14,
            start=math.radians(-20), sweep=math.radians(220), centre=(0, 0.012, 0), caps=False)
    sphere_at(b, (0, 0.1, 1.7), 0.05, m["hair"], 10, 6)
    cap = Matrix.Translation((0, 0.01, 1.745)) @ Matrix.Rotation(math.radians(12), 4, "X")
    b.box((-0.085, -0.05, -0.02), (0.085, 0.05, 0.035), m["dress"], cap)
    b.box((-0.095, -0.06, 0.02), (0.095, -0.035, 0.06), m["dress"], cap)     # the folded front band
    human_legs(b, m, h, m["stocking"], m["shoe"], thigh=True)
    double_sided(b, [m["hair"]])
    return bind(b, arm, "nurse")


def friend(arm):
    m = {
        "shirt": bl.material("shirt", (92, 54, 40), 0.85),
        "jeans": bl.material("jeans", (46, 56, 76), 0.85),
        "skin": bl.material("skin", (196, 160, 134), 0.6),
        "hair": bl.material("hair_brown", (60, 40, 26), 0.7),
        "shoe": bl.material("shoe", (30, 26, 24), 0.5),
        "eye": bl.material("eyes_friend", (30, 24, 20), 0.4),
        "rope": bl.material("rope", (150, 126, 84), 0.9),
    }
    h = 1.0
    b = bl.MeshBuilder()
    b.bone_fn = trunk_weights(h)
    b.lathe([(0.0, 0.92), (0.19, 0.92), (0.2, 1.0), (0.19, 1.08), (0.2, 1.2), (0.22, 1.32), (0.21, 1.4), (0.16, 1.47), (0.06, 1.52), (0.0, 1.53)],
            m["shirt"], 20, scale=(1.0, 0.7), caps=False)
    b.lathe([(0.19, 0.9), (0.2, 0.97)], m["jeans"], 20, scale=(1.0, 0.72), caps=False)
    b.bone_fn = blend_along([("chest", 1.2), ("spine", 1.1)], lambda p: -p.z)
    b.lathe([(0.215, 1.12), (0.225, 1.15)], m["rope"], 16, scale=(1.0, 0.75), caps=False)  # bound round the middle
    b.bone_fn = None
    b.bone = "neck"
    b.lathe([(0.05, 1.44), (0.045, 1.6)], m["skin"], 10, caps=False)
    arm_parts(b, m, h, m["shirt"], m["skin"], "long")
    face_parts(b, m, h, m["skin"], m["eye"])
    b.bone = "head"
    b.lathe([(0.0, 1.81), (0.08, 1.79), (0.11, 1.73), (0.112, 1.65), (0.1, 1.59)], m["hair"], 14,
            start=math.radians(-30), sweep=math.radians(240), centre=(0, 0.01, 0), caps=False)
    b.lathe([(0.0, 1.815), (0.08, 1.795), (0.105, 1.74)], m["hair"], 14, start=math.radians(-150), sweep=math.radians(120), caps=False)
    human_legs(b, m, h, m["jeans"], m["shoe"], thigh=True)
    double_sided(b, [m["hair"]])
    return bind(b, arm, "friend")


def dog(arm):
    m = {
        "fur": bl.material("fur_dark", (44, 36, 30), 0.9),
        "fur2": bl.material("fur_light", (86, 70, 56), 0.9),
        "nose": bl.material("nose", (12, 10, 10), 0.4),
        "eye": bl.material("eyes", (12, 4, 4), 0.4, emit=(90, 6, 6), emit_strength=0.8),
        "teeth": bl.material("teeth", (210, 200, 170), 0.4),
        "mouth": bl.material("mouth", (90, 30, 30), 0.6),
    }
    b = bl.MeshBuilder()
    along_y = Matrix.Rotation(math.radians(90), 4, "X")     # a lathe's +Z becomes -Y (towards the front)
    b.bone_fn = blend_along([("chest", -0.3), ("spine", -0.05), ("hips", 0.25)], lambda p: p.y)
    prof = [(0.0, -0.4), (0.07, -0.39), (0.12, -0.34), (0.15, -0.25), (0.15, -0.1), (0.13, 0.05), (0.12, 0.2), (0.13, 0.3),
            (0.11, 0.37), (0.05, 0.41), (0.0, 0.42)]
    b.lathe([(r, -z) for r, z in prof], m["fur"], 20, scale=(0.85, 1.05), caps=False,
            xf=Matrix.Translation((0, 0, 0.58)) @ along_y)
    b.bone_fn = blend_along([("chest", 0.64), ("neck", 0.72)], lambda p: p.z)
    tube(b, (0, -0.32, 0.6), (0, -0.48, 0.8), [0.1, 0.095, 0.085, 0.08], m["fur"], 14)
    b.bone_fn = None
    b.bone = "head"
    sphere_at(b, (0, -0.5, 0.8), 0.095, m["fur"], 14, 9, squash=(0.9, 1.0, 0.85))
    tube(b, (0, -0.53, 0.78), (0, -0.69, 0.77), [0.06, 0.055, 0.045, 0.035], m["fur2"], 12)     # muzzle
    sphere_at(b, (0, -0.69, 0.785), 0.022, m["nose"], 8, 5)
    for sx in (-1, 1):
        sphere_at(b, (sx * 0.045, -0.575, 0.83), 0.016, m["eye"], 8, 5)
        b.lathe([(0.035, 0.0), (0.03, 0.05), (0.0, 0.11)], m["fur"], 6, caps=False,
                xf=Matrix.Translation((sx * 0.055, -0.47, 0.86)) @ Matrix.Rotation(math.radians(-sx * 20), 4, "Y") @ Matrix.Rotation(math.radians(10), 4, "X"))
        b.cbox((sx * 0.025, -0.67, 0.755), (0.006, 0.006, 0.02), m["teeth"])
    b.bone = "jaw"
    tube(b, (0, -0.53, 0.745), (0, -0.68, 0.74), [0.045, 0.042, 0.035, 0.025], m["mouth"], 10, scale=(1.0, 0.6))
    for sx in (-1, 1):
        b.cbox((sx * 0.022, -0.665, 0.76), (0.006, 0.006, 0.02), m["teeth"])
    b.bone = "tail.1"
    tube(b, (0, 0.36, 0.58), (0, 0.49, 0.62), [0.035, 0.03, 0.027], m["fur"], 8)
    b.bone = "tail.2"
    tube(b, (0, 0.48, 0.62), (0, 0.65, 0.6), [0.027, 0.022, 0.01], m["fur"], 8)
    for side, sx in (("L", 1), ("R", -1)):
        x = sx * 0.1
        b.bone = f"thigh.{side}"
        tube(b, (x, 0.24, 0.6), (x, 0.32, 0.3), [0.07, 0.075, 0.065, 0.05], m["fur"], 12)
        b.bone = f"shin.{side}"
        tube(b, (x, 0.32, 0.31), (x, 0.27, 0.03), [0.04, 0.032, 0.03, 0.032], m["fur"], 10)
        sphere_at(b, (x, 0.255, 0.025), 0.035, m["fur2"], 8, 5, squash=(1.0, 1.4, 0.7))
        b.bone = f"leg.{side}"
        tube(b, (x, -0.28, 0.58), (x, -0.28, 0.29), [0.06, 0.055, 0.045, 0.04], m["fur"], 12)
        b.bone = f"paw.{side}"
        tube(b, (x, -0.28, 0.3), (x, -0.3, 0.03), [0.036, 0.032, 0.03, 0.032], m["fur"], 10)
        sphere_at(b, (x, -0.32, 0.025), 0.035, m["fur2"], 8, 5, squash=(1.0, 1.4, 0.7))
    return bind(b, arm, "dog")


def double_sided(b, mats):
    """Thin cloth (veils, hair shells) is seen from inside too: give those faces a back side."""
    idx = [b.mat_index(mm) for mm in mats]
    b.back_faces_from = len(b.faces)
    copies = {}
    for f, mi, sm in list(zip(b.faces, b.face_mats, b.face_smooth)):
        if mi in idx:
            # Own vertices for the back side: a face over the same vertices would be merged away.
            for v in f:
                if v not in copies:
                    b.verts.append(b.verts[v].copy())
                    b.weights.append(dict(b.weights[v]))
                    copies[v] = len(b.verts) - 1
            b.faces.append([copies[v] for v in reversed(f)])
            b.face_mats.append(mi)
            b.face_smooth.append(sm)


# ----------------------------------------------------------------- clips ----

def add(*poses):
    out = {}
    for p in poses:
        for k, v in p.items():
            if k == "loc":
                a = out.get(k, (0, 0, 0))
                out[k] = tuple(x + y for x, y in zip(a, v))
            else:
                a = out.get(k, (0, 0, 0))
                out[k] = tuple(x + y for x, y in zip(a, v))
    return out


def cycle(frames, n, fn):
    return [(frames * i / n, fn(2 * math.pi * i / n)) for i in range(n + 1)]


def human_clips(base):
    """Clip name -> [(frame, pose)]; base (a pose) is added to every key (the nurse's stoop)."""
    def P(**kw):
        d = {}
        for k, v in kw.items():
            d[k.replace("_L", ".L").replace("_R", ".R")] = v
        return d

    rest_arms = P(upper_arm_L=(0, -6, 0), upper_arm_R=(0, 6, 0), forearm_L=(-10, 0, 0), forearm_R=(-10, 0, 0))

    def idle(p):
        return add(rest_arms, P(chest=(1.5 * math.sin(p), 0, 0), neck=(0, 0, 2 * math.sin(p * 0.5)),
                                head=(-1.5 * math.sin(p), 0, 0), loc=(0, 0, 0.003 * math.sin(p))))

    def look(p):
        return add(rest_arms, P(chest=(0, 0, 12 * math.sin(p)), neck=(0, 0, 20 * math.sin(p)),
                                head=(-6 * abs(math.sin(p)), 0, 25 * math.sin(p)), spine=(0, 0, 5 * math.sin(p))))

    def walk(p):
        s, c = math.sin(p), math.cos(p)
        return P(thigh_L=(-25 * s, 0, 0), thigh_R=(25 * s, 0, 0),
                 shin_L=(5 + 35 * max(0.0, c), 0, 0), shin_R=(5 + 35 * max(0.0, -c), 0, 0),
                 foot_L=(-8 * s, 0, 0), foot_R=(8 * s, 0, 0),
                 upper_arm_L=(18 * s, -6, 0), upper_arm_R=(-18 * s, 6, 0),
                 forearm_L=(-15 - 8 * max(0.0, -s), 0, 0), forearm_R=(-15 - 8 * max(0.0, s), 0, 0),
                 spine=(3, 0, 5 * s), chest=(0, 0, -4 * s), head=(0, 0, -2 * s),
                 loc=(0, 0, 0.015 * math.cos(2 * p) - 0.01))

    def run(p):
        s, c = math.sin(p), math.cos(p)
        return P(thigh_L=(-45 * s - 10, 0, 0), thigh_R=(45 * s - 10, 0, 0),
                 shin_L=(15 + 70 * max(0.0, c), 0, 0), shin_R=(15 + 70 * max(0.0, -c), 0, 0),
                 foot_L=(-15 * s, 0, 0), foot_R=(15 * s, 0, 0),
                 upper_arm_L=(40 * s, -10, 0), upper_arm_R=(-40 * s, 10, 0),
                 forearm_L=(-75, 0, 0), forearm_R=(-75, 0, 0),
                 spine=(14, 0, 8 * s), chest=(4, 0, -6 * s), neck=(-8, 0, 0), head=(-6, 0, -3 * s),
                 loc=(0, 0, 0.035 * math.cos(2 * p) - 0.04))

    def sit(p):
        return P(thigh_L=(-88, -4, 0), thigh_R=(-88, 4, 0), shin_L=(88, 0, 0), shin_R=(88, 0, 0),
                 foot_L=(0, 0, 0), foot_R=(0, 0, 0),
                 upper_arm_L=(-20, -4, 0), upper_arm_R=(-20, 4, 0), forearm_L=(-55, 0, 0), forearm_R=(-55, 0, 0),
                 spine=(4 + 1.5 * math.sin(p), 0, 0), chest=(2, 0, 0), head=(6, 0, 3 * math.sin(p * 0.5)),
                 loc=(0, 0.04, -0.43))

    def lie(p):
        return P(root=(-90, 0, 0), loc=(0, 0, 0.13),
                 upper_arm_L=(0, -8, 0), upper_arm_R=(0, 8, 0), forearm_L=(-5, 0, 0), forearm_R=(-5, 0, 0),
                 chest=(-1.5 * math.sin(p), 0, 0), head=(-10, 0, 20), thigh_L=(0, -3, 0), thigh_R=(0, 3, 0))

    def alert_keys():
        calm = add(rest_arms, P())
        start = P(upper_arm_L=(-20, -25, 0), upper_arm_R=(-20, 25, 0), forearm_L=(-45, 0, 0), forearm_R=(-45, 0, 0),
                  spine=(-6, 0, 0), neck=(-8, 0, 15), head=(-6, 0, 20), thigh_L=(-12, 0, 0), thigh_R=(-12, 0, 0),
                  shin_L=(22, 0, 0), shin_R=(22, 0, 0), foot_L=(-10, 0, 0), foot_R=(-10, 0, 0), loc=(0, 0, -0.04))
        hold = P(upper_arm_L=(-30, -20, 0), upper_arm_R=(-30, 20, 0), forearm_L=(-50, 0, 0), forearm_R=(-50, 0, 0),
                 spine=(8, 0, 0), chest=(6, 0, 0), neck=(-10, 0, 0), head=(-8, 0, 0), thigh_L=(-15, 0, 0), thigh_R=(-15, 0, 0),
                 shin_L=(28, 0, 0), shin_R=(28, 0, 0), foot_L=(-12, 0, 0), foot_R=(-12, 0, 0), loc=(0, 0, -0.05))
        return [(0, calm), (6, start), (14, hold), (30, hold)]

    def attack_keys():
        calm = add(rest_arms, P())
        wind = P(upper_arm_L=(-150, -15, 0), upper_arm_R=(-150, 15, 0), forearm_L=(-30, 0, 0), forearm_R=(-30, 0, 0),
                 spine=(-10, 0, 0), chest=(-8, 0, 0), head=(-10, 0, 0), thigh_R=(10, 0, 0), thigh_L=(-15, 0, 0), shin_L=(15, 0, 0))
        strike = P(upper_arm_L=(-45, -5, 0), upper_arm_R=(-45, 5, 0), forearm_L=(-20, 0, 0), forearm_R=(-20, 0, 0),
                   spine=(18, 0, 0), chest=(12, 0, 0), head=(-15, 0, 0), thigh_L=(-30, 0, 0), shin_L=(30, 0, 0),
                   thigh_R=(15, 0, 0), loc=(0, 0, -0.05))
        return [(0, calm), (10, wind), (15, strike), (22, strike), (32, calm)]

    def lunge_keys():
        calm = add(rest_arms, P())
        crouch = P(thigh_L=(-35, 0, 0), thigh_R=(-30, 0, 0), shin_L=(55, 0, 0), shin_R=(50, 0, 0), foot_L=(-20, 0, 0), foot_R=(-20, 0, 0),
                   spine=(20, 0, 0), chest=(10, 0, 0), neck=(-15, 0, 0), head=(-15, 0, 0),
                   upper_arm_L=(-30, -30, 0), upper_arm_R=(-30, 30, 0), forearm_L=(-60, 0, 0), forearm_R=(-60, 0, 0), loc=(0, 0, -0.12))
        leap = P(thigh_L=(-65, 0, 0), shin_L=(45, 0, 0), thigh_R=(25, 0, 0), shin_R=(20, 0, 0), foot_R=(20, 0, 0),
                 spine=(28, 0, 0), chest=(12, 0, 0), neck=(-22, 0, 0), head=(-20, 0, 0),
                 upper_arm_L=(-95, -12, 0), upper_arm_R=(-95, 12, 0), forearm_L=(-10, 0, 0), forearm_R=(-10, 0, 0),
                 hand_L=(-20, 0, 0), hand_R=(-20, 0, 0), loc=(0, -0.45, -0.08))
        return [(0, calm), (8, crouch), (16, leap), (24, leap)]

    clips = {
        "idle": cycle(60, 8, idle), "look": cycle(90, 12, look), "walk": cycle(30, 12, walk), "run": cycle(20, 10, run),
        "sit": cycle(60, 6, sit), "lie": cycle(60, 6, lie), "alert": alert_keys(), "attack": attack_keys(), "lunge": lunge_keys(),
    }
    return {k: [(f, add(base, pose)) for f, pose in v] for k, v in clips.items()}


def friend_clips():
    def P(**kw):
        return {k.replace("_L", ".L").replace("_R", ".R"): v for k, v in kw.items()}
    bound = P(upper_arm_L=(25, -8, 0), upper_arm_R=(25, 8, 0), forearm_L=(-20, 0, 0), forearm_R=(-20, 0, 0))

    def idle(p):
        return add(bound, P(chest=(4 + 2 * math.sin(p), 0, 0), neck=(10, 0, 3 * math.sin(p * 0.5)), head=(12, 0, 0),
                            loc=(0, 0, 0.004 * math.sin(p))))

    def struggle(p):
        s, s2 = math.sin(p), math.sin(2 * p)
        return add(bound, P(spine=(3, 6 * s, 15 * s), chest=(5 * s2, 4 * s, 12 * s), neck=(-10 * abs(s), 0, -10 * s),
                            head=(-12 * abs(s2), 8 * s, -12 * s), upper_arm_L=(15 * s2, -8 * abs(s), 0),
                            upper_arm_R=(-15 * s2, 8 * abs(s), 0), forearm_L=(-15 * abs(s), 0, 0), forearm_R=(-15 * abs(s2), 0, 0),
                            thigh_L=(-8 * max(0, s), 0, 0), thigh_R=(-8 * max(0, -s), 0, 0),
                            shin_L=(12 * max(0, s), 0, 0), shin_R=(12 * max(0, -s), 0, 0)))

    return {"idle": cycle(90, 8, idle), "struggle": cycle(40, 16, struggle)}


def dog_clips():
    def P(**kw):
        return {k.replace("_L", ".L").replace("_R", ".R").replace("tail1", "tail.1").replace("tail2", "tail.2"): v for k, v in kw.items()}

    def idle(p):
        return P(chest=(1.5 * math.sin(p), 0, 0), tail1=(0, 0, 20 * math.sin(2 * p)), tail2=(0, 0, 15 * math.sin(2 * p + 0.8)),
                 head=(3 * math.sin(p), 0, 6 * math.sin(p * 0.5)), jaw=(6 + 4 * math.sin(2 * p), 0, 0))

    def walk(p):
        s, c = math.sin(p), math.cos(p)
        return P(thigh_L=(-25 * s, 0, 0), shin_L=(15 * max(0.0, c), 0, 0), thigh_R=(25 * s, 0, 0), shin_R=(15 * max(0.0, -c), 0, 0),
                 leg_R=(-25 * s, 0, 0), paw_R=(-20 * max(0.0, c), 0, 0), leg_L=(25 * s, 0, 0), paw_L=(-20 * max(0.0, -c), 0, 0),
                 spine=(0, 0, 4 * s), neck=(3 * math.cos(2 * p), 0, 0), tail1=(-10, 0, 12 * s), tail2=(0, 0, 10 * s),
                 loc=(0, 0, 0.01 * math.cos(2 * p)))

    def run(p):
        s, c = math.sin(p), math.cos(p)
        return P(thigh_L=(-40 * s, 0, 0), thigh_R=(-40 * math.sin(p + 0.5), 0, 0), shin_L=(25 * max(0.0, c), 0, 0), shin_R=(25 * max(0.0, c), 0, 0),
                 leg_L=(45 * s, 0, 0), leg_R=(45 * math.sin(p + 0.5), 0, 0), paw_L=(-40 * max(0.0, -c), 0, 0), paw_R=(-40 * max(0.0, -c), 0, 0),
                 hips=(-8 * s, 0, 0), spine=(8 * s, 0, 0), chest=(6 * s, 0, 0), neck=(10 - 8 * s, 0, 0), jaw=(15, 0, 0),
                 tail1=(-20, 0, 0), tail2=(-10 * c, 0, 0), loc=(0, 0, 0.05 * max(0.0, s) - 0.02))

    def bite_keys():
        calm = P(jaw=(5, 0, 0))
        coil = P(neck=(-20, 0, 0), head=(-10, 0, 0), jaw=(10, 0, 0), thigh_L=(-15, 0, 0), thigh_R=(-15, 0, 0), shin_L=(25, 0, 0), shin_R=(25, 0, 0),
                 leg_L=(10, 0, 0), leg_R=(10, 0, 0), paw_L=(-15, 0, 0), paw_R=(-15, 0, 0), tail1=(-25, 0, 0), loc=(0, 0.05, -0.05))
        snap_open = P(neck=(25, 0, 0), head=(15, 0, 0), jaw=(40, 0, 0), leg_L=(-35, 0, 0), leg_R=(-30, 0, 0), thigh_L=(20, 0, 0), thigh_R=(20, 0, 0),
                      spine=(-6, 0, 0), tail1=(-25, 0, 0), loc=(0, -0.15, 0.02))
        snap_shut = P(neck=(28, 0, 8), head=(18, 0, -10), jaw=(0, 0, 0), leg_L=(-35, 0, 0), leg_R=(-30, 0, 0), thigh_L=(20, 0, 0), thigh_R=(20, 0, 0),
                      spine=(-6, 0, 0), tail1=(-25, 0, 0), loc=(0, -0.15, 0.02))
        return [(0, calm), (6, coil), (11, snap_open), (14, snap_shut), (17, snap_open), (20, snap_shut), (30, calm)]

    return {"idle": cycle(60, 8, idle), "walk": cycle(30, 12, walk), "run": cycle(16, 8, run), "bite": bite_keys()}


def bake_clips(arm, clips):
    arm.animation_data_create()
    rest = {b.name: b.matrix_local.to_3x3() for b in arm.data.bones}
    for name, keys in clips.items():
        act = bpy.data.actions.new(name)
        act.use_fake_user = True
        arm.animation_data.action = act
        prev = {}
        for frame, pose in keys:
            for pb in arm.pose.bones:
                B = rest[pb.name]
                rx, ry, rz = pose.get(pb.name, (0, 0, 0))
                R = Euler((math.radians(rx), math.radians(ry), math.radians(rz)), "XYZ").to_matrix()
                q = (B.inverted() @ R @ B).to_quaternion()
                if pb.name in prev and prev[pb.name].dot(q) < 0:
                    q.negate()
                prev[pb.name] = q
                pb.rotation_quaternion = q
                pb.keyframe_insert("rotation_quaternion", frame=frame + 1, group=pb.name)
                if pb.parent is None:
                    pb.location = B.inverted() @ Vector(pose.get("loc", (0, 0, 0)))
                    pb.keyframe_insert("location", frame=frame + 1, group=pb.name)
        arm.animation_data.action = None


NURSE_STOOP = {"spine": (24, 0, 0), "chest": (20, 0, 0), "neck": (-2, 0, 0), "head": (-24, 0, 0),
               "upper_arm.L": (-14, 0, 0), "upper_arm.R": (-14, 0, 0), "thigh.L": (-6, 0, 0), "thigh.R": (-6, 0, 0),
               "shin.L": (10, 0, 0), "shin.R": (10, 0, 0), "foot.L": (-4, 0, 0), "foot.R": (-4, 0, 0), "loc": (0, 0, -0.02)}

FIGURES = {
    "nun": (human_bones, nun, lambda: human_clips({}), 1.3),
    "nurse": (human_bones, nurse, lambda: human_clips(NURSE_STOOP), 1.3),
    "friend": (human_bones, friend, friend_clips, 1.5),
    "dog": (dog_bones, dog, dog_clips, 1.6),
}


def main():
    out = bl.out_dir()
    only = bl.only_names()
    for name, (bones, body, clips, detail) in FIGURES.items():
        if only and name not in only:
            continue
        bl.reset()
        global DETAIL
        DETAIL = detail
        bpy.context.scene.render.fps = FPS
        arm = make_armature(bones())
        mesh = body(arm)
        bake_clips(arm, clips())
        bl.export(os.path.join(out, name + ".glb"), animations=True)
        print(f"model {name}: {bl.triangles(mesh)} triangles, {len(arm.data.bones)} joints, clips {sorted(clips().keys())}")


main()
