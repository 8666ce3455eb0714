"""Renders a look-over picture of some models (for checking them by eye; not shipped).

    blender -b -P tools/art/preview.py -- <out.png> <model.glb>... [--pose CLIP FRAME]

Models are set in a row along X, each rotated so its front faces the camera.
"""
import math
import sys

import bpy
import numpy

if not hasattr(numpy, "bool"):   # the glTF importer still spells it the old way
    numpy.bool = bool
from mathutils import Vector

argv = sys.argv[sys.argv.index("--") + 1:]
out = argv[0]
files = [a for a in argv[1:] if a.endswith(".glb")]
clip = None
frame = 1
if "--pose" in argv:
    i = argv.index("--pose")
    clip, frame = argv[i + 1], int(argv[i + 2])
spacing = float(argv[argv.index("--spacing") + 1]) if "--spacing" in argv else None
side = "--side" in argv
clips = argv[argv.index("--clips") + 1].split(",") if "--clips" in argv else None

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
x = 0.0
extents = []
for index, f in enumerate(files):
    before = set(bpy.data.objects)
    acts_before = set(bpy.data.actions)
    bpy.ops.import_scene.gltf(filepath=f)
    new = [o for o in bpy.data.objects if o not in before]
    new_acts = [a for a in bpy.data.actions if a not in acts_before]
    roots = [o for o in new if o.parent is None]
    if clips is not None:
        clip, frame = clips[index].split(":")[0], int(clips[index].split(":")[1])
    if clip is not None:
        for o in new:
            if o.type == "ARMATURE":
                act = next((a for a in new_acts if a.name.split("_")[0] == clip or a.name == clip), None)
                if act is not None:
                    o.animation_data_create()
                    o.animation_data.action = act
    scene.frame_set(frame)
    bpy.context.view_layer.update()
    lo = Vector((1e9, 1e9, 1e9))
    hi = Vector((-1e9, -1e9, -1e9))
    for o in new:
        if o.type == "MESH":
            for c in o.bound_box:
                w = o.matrix_world @ Vector(c)
                lo = Vector(map(min, lo, w))
                hi = Vector(map(max, hi, w))
    width = hi.x - lo.x
    step = spacing if spacing else width
    for r in roots:
        r.location.x += x - lo.x
    extents.append((lo, hi))
    x += step + 0.4
if "--backfaces" in argv:   # show the inside of any face seen from behind in magenta
    for mat in bpy.data.materials:
        if not mat.use_nodes:
            continue
        nt = mat.node_tree
        out_node = next(n for n in nt.nodes if n.type == "OUTPUT_MATERIAL")
        src = out_node.inputs["Surface"].links[0].from_socket
        mix = nt.nodes.new("ShaderNodeMixShader")
        geo = nt.nodes.new("ShaderNodeNewGeometry")
        emit = nt.nodes.new("ShaderNodeEmission")
        emit.inputs["Color"].default_value = (1, 0, 1, 1)
        nt.links.new(geo.outputs["Backfacing"], mix.inputs["Fac"])
        nt.links.new(src, mix.inputs[1])
        nt.links.new(emit.outputs["Emission"], mix.inputs[2])
        nt.links.new(mix.outputs["Shader"], out_node.inputs["Surface"])
top = max(h.z for _, h in extents)
total = x - 0.4
cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
scene.collection.objects.link(cam)
scene.camera = cam
cam.data.lens = 50
dist = max(total / 2 / 0.36, top / 0.36 * 1.2) * 1.05 + 0.5
if side:
    cam.location = (total / 2 + dist * 0.7, -dist * 0.7, top * 0.6)
else:
    cam.location = (total / 2, -dist, top * 0.55 + dist * 0.12)
look = Vector((total / 2, 0, top * 0.45))
cam.rotation_euler = (look - cam.location).to_track_quat("-Z", "Y").to_euler()
for loc, e in (((total / 2 - 3, -6, 6), 900), ((total / 2 + 6, 4, 5), 300)):
    l = bpy.data.objects.new("l", bpy.data.lights.new("l", "POINT"))
    l.data.energy = e * 0.25 * max(1.0, dist / 6) ** 2
    l.location = loc
    scene.collection.objects.link(l)
world = bpy.data.worlds.new("w")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs[0].default_value = (0.05, 0.05, 0.06, 1)
scene.world = world
bpy.ops.mesh.primitive_plane_add(size=200, location=(0, 0, 0))
scene.render.engine = "CYCLES"
scene.cycles.samples = 32
scene.cycles.use_denoising = False
scene.cycles.device = "CPU"
scene.render.threads_mode = "FIXED"
scene.render.threads = 6
scene.render.resolution_x = 1200
scene.render.resolution_y = 600
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
