#!/usr/bin/python3
"""Checks the generated content against the names and budgets the game relies on.

    /usr/bin/python3 tools/art/check.py [content_dir]      (default content)

Prints one line per file (triangles, joints, clips, bytes) and every problem;
exits 1 if there is any problem.
"""
import json
import os
import struct
import sys

import numpy as np
from PIL import Image

TEXTURES = ["plaster", "tiles_white", "tiles_green", "concrete", "stone", "cobbles", "wood_dark", "wood_floor",
            "iron_rust", "steel", "brass", "fabric_red", "fabric_white", "linoleum", "brick", "soot", "wax"]
DECALS = ["blood", "footprint", "footprint_glow", "stain"]
HUMAN_CLIPS = ["idle", "look", "walk", "run", "sit", "lie", "alert", "attack", "lunge"]
FIGURES = {"nun": HUMAN_CLIPS, "nurse": HUMAN_CLIPS, "friend": ["idle", "struggle"], "dog": ["idle", "walk", "run", "bite"]}
DOORS = {"door_single": ["Frame", "Leaf"], "door_double": ["Frame", "Leaf", "Leaf2"], "gate_iron": ["Frame", "Leaf", "Leaf2"]}
PIECES = ["wall", "wall_corner", "wall_doorway", "wall_window", "floor", "ceiling", "stairs", "pillar"]
PROPS = ["bed", "cabinet", "wheelchair", "bedside_table", "pew", "altar", "cross", "candle", "lamp", "lamp_floor",
         "crate", "barrel", "table", "chair", "shelf", "trolley", "morgue_drawers", "boiler", "bell", "cage", "car",
         "zebra", "key", "fuse", "syringe", "lantern", "book", "crowbar", "bottle", "paper"]
ICON_SIZES = [16, 32, 48, 64, 128, 256]
MAX_JOINTS = 64
FIGURE_TRIS = (3000, 6000)
PROP_TRIS = 1500
FOLDER_BYTES = 6 * 1000 * 1000


def read_glb(path):
    data = open(path, "rb").read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2 or length != len(data):
        raise ValueError("not a glTF 2.0 binary of the right length")
    n, kind = struct.unpack_from("<II", data, 12)
    if kind != 0x4E4F534A:
        raise ValueError("first chunk is not JSON")
    gltf = json.loads(data[20:20 + n])
    off = 20 + n
    gltf["_bin"] = data[off + 8:off + 8 + struct.unpack_from("<I", data, off)[0]] if off < len(data) else b""
    return gltf


COMPONENTS = {5121: np.uint8, 5123: np.uint16, 5125: np.uint32, 5126: np.float32}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


def accessor(gltf, index):
    a = gltf["accessors"][index]
    view = gltf["bufferViews"][a["bufferView"]]
    dtype = np.dtype(COMPONENTS[a["componentType"]])
    width = WIDTH[a["type"]]
    start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    stride = view.get("byteStride", dtype.itemsize * width)
    raw = np.frombuffer(gltf["_bin"], dtype=np.uint8, count=stride * (a["count"] - 1) + dtype.itemsize * width, offset=start)
    rows = np.lib.stride_tricks.as_strided(raw, shape=(a["count"], dtype.itemsize * width), strides=(stride, 1))
    return rows.copy().view(dtype).reshape(a["count"], width)


def inward_meshes(gltf):
    """Names of meshes whose faces, taken together, point into the mesh rather than out of it."""
    bad = []
    for mesh in gltf.get("meshes", []):
        tris = []
        for prim in mesh["primitives"]:
            pos = accessor(gltf, prim["attributes"]["POSITION"])
            idx = accessor(gltf, prim["indices"]).reshape(-1, 3) if "indices" in prim else np.arange(len(pos)).reshape(-1, 3)
            tris.append(pos[idx])
        t = np.concatenate(tris).astype(np.float64)
        centre = t.reshape(-1, 3).mean(axis=0)
        n = np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0])
        outward = np.einsum("ij,ij->i", n, t.mean(axis=1) - centre)
        if outward.sum() < 0:
            bad.append(mesh.get("name", "?"))
    return bad


def triangles(gltf):
    total = 0
    for mesh in gltf.get("meshes", []):
        for prim in mesh["primitives"]:
            if prim.get("mode", 4) != 4:
                continue
            acc = prim.get("indices", prim["attributes"]["POSITION"])
            total += gltf["accessors"][acc]["count"] // 3
    return total


def check_model(path, name, problems, lines):
    try:
        g = read_glb(path)
    except (OSError, ValueError, json.JSONDecodeError) as e:
        problems.append(f"{path}: {e}")
        return
    tris = triangles(g)
    joints = max((len(s["joints"]) for s in g.get("skins", [])), default=0)
    clips = [a.get("name", "") for a in g.get("animations", [])]
    nodes = [n.get("name", "") for n in g.get("nodes", [])]
    size = os.path.getsize(path)
    lines.append(f"{name:16s} {tris:6d} tris {joints:3d} joints {size:8d} bytes  {' '.join(clips)}")
    for mesh in inward_meshes(g):
        problems.append(f"{path}: mesh \"{mesh}\" faces point inwards")
    if joints > MAX_JOINTS:
        problems.append(f"{path}: {joints} joints, more than {MAX_JOINTS}")
    for prim in (p for m in g.get("meshes", []) for p in m["primitives"]):
        for attr in ("POSITION", "NORMAL", "TEXCOORD_0"):
            if attr not in prim["attributes"]:
                problems.append(f"{path}: a primitive has no {attr}")
    if name in FIGURES:
        lo, hi = FIGURE_TRIS
        if not lo <= tris <= hi:
            problems.append(f"{path}: {tris} triangles, outside {lo}..{hi}")
        if not g.get("skins"):
            problems.append(f"{path}: no skin")
        for clip in FIGURES[name]:
            if clip not in clips:
                problems.append(f"{path}: clip \"{clip}\" missing")
        for a in g.get("animations", []):
            times = [g["accessors"][s["input"]].get("max", [0])[0] for s in a["samplers"]]
            if not times or max(times) <= 0:
                problems.append(f"{path}: clip \"{a.get('name')}\" has no length")
    elif name in PROPS and tris > PROP_TRIS:
        problems.append(f"{path}: {tris} triangles, more than {PROP_TRIS}")
    for child in DOORS.get(name, []):
        if child not in nodes:
            problems.append(f"{path}: node \"{child}\" missing")


def check_image(path, size, alpha, problems):
    try:
        with Image.open(path) as im:
            im.load()
            if im.size != size:
                problems.append(f"{path}: {im.size[0]}x{im.size[1]}, expected {size[0]}x{size[1]}")
            if alpha and im.mode != "RGBA":
                problems.append(f"{path}: no alpha channel")
    except OSError as e:
        problems.append(f"{path}: {e}")


def folder_bytes(path):
    return sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path)) if os.path.isdir(path) else 0


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    models, textures, icons = (os.path.join(content, d) for d in ("models", "textures", "icons"))
    problems, lines = [], []
    for name in list(FIGURES) + list(DOORS) + PIECES + PROPS:
        path = os.path.join(models, name + ".glb")
        if not os.path.exists(path):
            problems.append(f"{path}: missing")
            continue
        check_model(path, name, problems, lines)
    for name in TEXTURES:
        for suffix, sizes in (("", [(512, 512)]), ("_n", [(256, 256), (512, 512)])):
            path = os.path.join(textures, name + suffix + ".jpg")
            if not os.path.exists(path):
                problems.append(f"{path}: missing")
                continue
            with Image.open(path) as im:
                if im.size not in sizes:
                    problems.append(f"{path}: {im.size[0]}x{im.size[1]}, expected {sizes[0][0]}x{sizes[0][1]}")
    for name in DECALS:
        check_image(os.path.join(textures, name + ".png"), (256, 256), True, problems)
    for n in ICON_SIZES:
        check_image(os.path.join(icons, f"escape-{n}.png"), (n, n), True, problems)
    for label, path in (("models", models), ("textures", textures)):
        total = folder_bytes(path)
        lines.append(f"content/{label}: {total} bytes in {len(os.listdir(path)) if os.path.isdir(path) else 0} files")
        if total > FOLDER_BYTES:
            problems.append(f"{path}: {total} bytes, more than {FOLDER_BYTES}")
    print("\n".join(lines))
    for p in problems:
        print("problem:", p)
    print("ok" if not problems else f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
