#!/usr/bin/env python3
"""Writes fuzz/corpus/gltf/skinned.glb: the smallest model that reaches every part of the decoder
(a skinned, indexed triangle with normals and UVs, two joints, a clip with linear, step and
cubic-spline channels), so the fuzzer starts from a file the shipped props do not cover."""
import json
import struct
import sys

def pack(fmt, values):
    return struct.pack("<" + fmt * len(values), *values)

parts, views, accessors = [], [], []

def add(data, component, kind, count, target=None, **extra):
    offset = sum(len(p) for p in parts)
    parts.append(data + b"\0" * (-len(data) % 4))
    view = {"buffer": 0, "byteOffset": offset, "byteLength": len(data)}
    if target:
        view["target"] = target
    views.append(view)
    accessors.append(dict(bufferView=len(views) - 1, componentType=component, type=kind, count=count, **extra))
    return len(accessors) - 1

FLOAT, USHORT, UBYTE = 5126, 5123, 5121
pos = add(pack("f", [0, 0, 0, 1, 0, 0, 0, 1, 0]), FLOAT, "VEC3", 3, 34962, min=[0, 0, 0], max=[1, 1, 0])
nrm = add(pack("f", [0, 0, 1] * 3), FLOAT, "VEC3", 3, 34962)
uv = add(pack("f", [0, 0, 1, 0, 0, 1]), FLOAT, "VEC2", 3, 34962)
jnt = add(pack("B", [0, 1, 0, 0] * 3), UBYTE, "VEC4", 3, 34962)
wgt = add(pack("f", [0.5, 0.5, 0, 0] * 3), FLOAT, "VEC4", 3, 34962)
idx = add(pack("H", [0, 1, 2]), USHORT, "SCALAR", 3, 34963)
ibm = add(pack("f", [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1] * 2), FLOAT, "MAT4", 2)
times = add(pack("f", [0, 1]), FLOAT, "SCALAR", 2, min=[0], max=[1])
moves = add(pack("f", [0, 0, 0, 0, 1, 0]), FLOAT, "VEC3", 2)
turns = add(pack("f", [0, 0, 0, 1, 0, 0.7071, 0, 0.7071]), FLOAT, "VEC4", 2)
grows = add(pack("f", [0, 0, 0, 1, 1, 1, 0, 0, 0] * 2), FLOAT, "VEC3", 6)
binary = b"".join(parts)

doc = {
    "asset": {"version": "2.0"},
    "scene": 0,
    "scenes": [{"nodes": [0, 1]}],
    "nodes": [
        {"name": "Body", "mesh": 0, "skin": 0},
        {"name": "Hip", "children": [2], "translation": [0, 0.5, 0]},
        {"name": "Head", "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]},
    ],
    "meshes": [{"name": "Body", "primitives": [{
        "attributes": {"POSITION": pos, "NORMAL": nrm, "TEXCOORD_0": uv, "JOINTS_0": jnt, "WEIGHTS_0": wgt},
        "indices": idx, "material": 0}]}],
    "materials": [{"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.5, 1], "roughnessFactor": 0.6},
                   "emissiveFactor": [0.1, 0, 0], "alphaMode": "BLEND"}],
    "skins": [{"joints": [1, 2], "inverseBindMatrices": ibm, "skeleton": 1}],
    "animations": [{"name": "walk",
                    "samplers": [{"input": times, "output": moves, "interpolation": "LINEAR"},
                                 {"input": times, "output": turns, "interpolation": "STEP"},
                                 {"input": times, "output": grows, "interpolation": "CUBICSPLINE"}],
                    "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                                 {"sampler": 1, "target": {"node": 2, "path": "rotation"}},
                                 {"sampler": 2, "target": {"node": 2, "path": "scale"}}]}],
    "buffers": [{"byteLength": len(binary)}],
    "bufferViews": views,
    "accessors": accessors,
}
text = json.dumps(doc, separators=(",", ":")).encode()
text += b" " * (-len(text) % 4)
body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(binary), 0x004E4942) + binary
out = sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/gltf/skinned.glb"
with open(out, "wb") as f:
    f.write(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)
