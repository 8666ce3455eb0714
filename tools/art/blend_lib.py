"""Shared helpers for the Blender model scripts: a small mesh builder, materials, export.

Geometry is built in Blender's frame (+Z up, the front of a model faces -Y);
the glTF exporter turns that into +Y up with the front facing +Z.
UVs are box-projected at one repeat per 2 m, so a 512 texture gives about
256 texels per metre with tiling 1.
"""
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

UV_METRES = 2.0


def out_dir():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    d = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "content", "models")
    os.makedirs(d, exist_ok=True)
    return d


def only_names():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    return set(argv[1:])


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = 30


_materials = {}


def material(name, rgb, rough=0.8, metal=0.0, emit=None, emit_strength=1.0):
    """A Principled material; named after the tiling texture it suits, where one does."""
    m = bpy.data.materials.get(name)
    if m is not None:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*srgb_to_linear(rgb), 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emit is not None:
        bsdf.inputs["Emission"].default_value = (*srgb_to_linear(emit), 1.0)
        bsdf.inputs["Emission Strength"].default_value = emit_strength
    m.diffuse_color = (*srgb_to_linear(rgb), 1.0)
    return m


def srgb_to_linear(rgb):
    def f(c):
        c = c / 255.0 if c > 1.0 else c
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return tuple(f(c) for c in rgb)


class MeshBuilder:
    """Accumulates quads/triangles with a material and (optionally) a bone per vertex."""

    def __init__(self):
        self.verts = []
        self.faces = []
        self.face_mats = []
        self.face_smooth = []
        self.mats = []
        self.weights = []      # per vertex: dict bone -> weight
        self.bone = None       # bone the next pieces are bound to
        self.bone_fn = None    # or a function of the vertex position giving a weight dict
        self.starts = []       # first face of each primitive, for checking orientation
        self.back_faces_from = None   # faces from here on are deliberate back sides

    def mat_index(self, mat):
        if mat not in self.mats:
            self.mats.append(mat)
        return self.mats.index(mat)

    def add_vert(self, p):
        self.verts.append(Vector(p))
        if self.bone_fn is not None:
            self.weights.append(self.bone_fn(Vector(p)))
        elif self.bone is not None:
            self.weights.append({self.bone: 1.0})
        else:
            self.weights.append({})
        return len(self.verts) - 1

    def inward_pieces(self):
        """Face ranges (one per primitive call) whose signed volume is negative: drawn inside out."""
        bad = []
        end = self.back_faces_from if self.back_faces_from is not None else len(self.faces)
        for a, b in zip(self.starts, self.starts[1:] + [end]):
            faces = self.faces[a:b]
            if not faces:
                continue
            pts = [self.verts[i] for f in faces for i in f]
            c = sum(pts, Vector()) / len(pts)
            vol = 0.0
            for f in faces:
                for k in range(1, len(f) - 1):
                    vol += (self.verts[f[0]] - c).dot((self.verts[f[k]] - c).cross(self.verts[f[k + 1]] - c))
            if vol < -1e-6:
                bad.append((a, b, vol))
        return bad

    def face(self, idx, mat, smooth=False):
        self.faces.append(list(idx))
        self.face_mats.append(self.mat_index(mat))
        self.face_smooth.append(smooth)

    # ---- primitives -------------------------------------------------------

    def box(self, lo, hi, mat, xf=None, skip=()):
        """Axis-aligned box from corner lo to corner hi (optionally transformed by xf).

        skip names faces to leave out: any of 'x-', 'x+', 'y-', 'y+', 'z-', 'z+'.
        """
        self.starts.append(len(self.faces))
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        c = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
        if xf is not None:
            c = [xf @ Vector(p) for p in c]
        ids = [self.add_vert(p) for p in c]
        quads = {"z-": (0, 3, 2, 1), "z+": (4, 5, 6, 7), "y-": (0, 1, 5, 4),
                 "x+": (1, 2, 6, 5), "y+": (2, 3, 7, 6), "x-": (3, 0, 4, 7)}
        for k, q in quads.items():
            if k not in skip:
                self.face([ids[i] for i in q], mat)

    def cbox(self, centre, size, mat, xf=None, skip=()):
        cx, cy, cz = centre
        sx, sy, sz = size
        self.box((cx - sx / 2, cy - sy / 2, cz - sz / 2), (cx + sx / 2, cy + sy / 2, cz + sz / 2), mat, xf, skip)

    def lathe(self, profile, mat, segs=12, centre=(0, 0, 0), scale=(1.0, 1.0), caps=True, smooth=True,
              xf=None, start=0.0, sweep=2 * math.pi):
        """Revolve a profile [(radius, z), ...] about a vertical axis through centre.

        scale squashes the section (x, y) so bodies can be oval.
        """
        self.starts.append(len(self.faces))
        cx, cy, cz = centre
        full = abs(sweep - 2 * math.pi) < 1e-6
        first_face = len(self.faces)
        n = segs if full else segs + 1
        rings = []
        for r, z in profile:
            ring = []
            for i in range(n):
                a = start + sweep * i / segs
                p = Vector((cx + r * math.cos(a) * scale[0], cy + r * math.sin(a) * scale[1], cz + z))
                if xf is not None:
                    p = xf @ p
                ring.append(self.add_vert(p))
            rings.append(ring)
        for j in range(len(rings) - 1):
            a, b = rings[j], rings[j + 1]
            for i in range(segs):
                i2 = (i + 1) % n
                if profile[j][0] < 1e-6:
                    self.face((a[i], b[i2], b[i]), mat, smooth)
                elif profile[j + 1][0] < 1e-6:
                    self.face((a[i], a[i2], b[i]), mat, smooth)
                else:
                    self.face((a[i], a[i2], b[i2], b[i]), mat, smooth)
        if caps and full:
            if profile[0][0] > 1e-6:
                self.face(list(reversed(rings[0])), mat)
            if profile[-1][0] > 1e-6:
                self.face(rings[-1], mat)
        # Faces point outwards when the profile runs up the outside (counter-clockwise in the
        # r-z plane, closed along the axis); a profile drawn the other way is turned round.
        loop = list(profile) + [(0.0, profile[-1][1]), (0.0, profile[0][1])]
        area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(loop, loop[1:] + loop[:1]))
        if area < 0:
            for k in range(first_face, len(self.faces)):
                self.faces[k] = list(reversed(self.faces[k]))

    def cylinder(self, centre, radius, height, mat, segs=10, smooth=True, xf=None, caps=True):
        """Upright cylinder standing on centre (its base)."""
        self.lathe([(radius, 0.0), (radius, height)], mat, segs, centre, caps=caps, smooth=smooth, xf=xf)

    def sphere(self, centre, radius, mat, segs=12, rings=8, scale=(1, 1, 1), xf=None):
        prof = []
        for j in range(rings + 1):
            t = math.pi * j / rings
            prof.append((radius * math.sin(t), -radius * math.cos(t) * scale[2]))
        self.lathe(prof, mat, segs, centre, scale=(scale[0], scale[1]), caps=False, xf=xf)

    def rod(self, a, b, radius, mat, segs=8, caps=True, smooth=True):
        """A cylinder from point a to point b."""
        a, b = Vector(a), Vector(b)
        d = b - a
        length = d.length
        rot = Vector((0, 0, 1)).rotation_difference(d.normalized()).to_matrix().to_4x4()
        xf = Matrix.Translation(a) @ rot
        self.lathe([(radius, 0.0), (radius, length)], mat, segs, caps=caps, smooth=smooth, xf=xf)

    def prism(self, poly, y0, y1, mat):
        """Extrude a convex polygon given in XZ [(x, z), ...] (counter-clockwise seen from -Y) from y0 to y1."""
        self.starts.append(len(self.faces))
        front = [self.add_vert((x, y0, z)) for x, z in poly]
        back = [self.add_vert((x, y1, z)) for x, z in poly]
        self.face(front, mat)
        self.face(list(reversed(back)), mat)
        n = len(poly)
        for i in range(n):
            j = (i + 1) % n
            self.face((front[i], back[i], back[j], front[j]), mat)

    def mirror_x(self):
        """Mirror everything built so far across x = 0 (faces turned so they still point out)."""
        self.verts = [Vector((-v.x, v.y, v.z)) for v in self.verts]
        self.faces = [list(reversed(f)) for f in self.faces]
        return self

    # ---- output -----------------------------------------------------------

    def build(self, name, smooth_angle=40.0, uv_scale=UV_METRES, parent=None, origin=(0, 0, 0)):
        for a, b, vol in self.inward_pieces():
            print(f"warning: {name}: faces {a}..{b} ({self.mats[self.face_mats[a]].name}) point inwards ({vol:.2e})")
        mesh = bpy.data.meshes.new(name)
        o = Vector(origin)
        mesh.from_pydata([v - o for v in self.verts], [], self.faces)
        for m in self.mats:
            mesh.materials.append(m)
        for poly, mi, sm in zip(mesh.polygons, self.face_mats, self.face_smooth):
            poly.material_index = mi
            poly.use_smooth = sm
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(smooth_angle)
        box_uv(mesh, uv_scale, o)
        mesh.validate()
        mesh.update()
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.modifiers.new("triangulate", "TRIANGULATE")   # tangents need triangles
        obj.location = o
        if parent is not None:
            obj.parent = parent
            obj.location = o - parent.location
        return obj


def box_uv(mesh, scale, offset):
    """Project each face on the axis plane it faces most, in world metres / scale."""
    uv = mesh.uv_layers.new(name="UVMap")
    for poly in mesh.polygons:
        n = poly.normal
        ax = max(range(3), key=lambda i: abs(n[i]))
        for li in poly.loop_indices:
            p = mesh.vertices[mesh.loops[li].vertex_index].co + offset
            if ax == 0:
                u, v = (p.y if n.x > 0 else -p.y), p.z
            elif ax == 1:
                u, v = (-p.x if n.y > 0 else p.x), p.z
            else:
                u, v = p.x, (p.y if n.z > 0 else -p.y)
            uv.data[li].uv = (u / scale, v / scale)


def empty(name, location=(0, 0, 0), parent=None):
    e = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(e)
    e.location = location
    if parent is not None:
        e.parent = parent
    return e


def export(path, animations=False):
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=True,
        export_animations=animations, export_skins=animations, export_frame_range=False,
        export_anim_single_armature=True, export_force_sampling=True, export_nla_strips=True,
        export_def_bones=False, export_optimize_animation_size=True, export_colors=False, export_cameras=False, export_lights=False,
        export_texcoords=True, export_normals=True, export_tangents=True, export_materials="EXPORT")


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


def scene_triangles():
    return sum(triangles(o) for o in bpy.data.objects if o.type == "MESH")
