#!/usr/bin/env python3
"""Draws each level file's floor plan seen from above, as a small PNG, and lists the levels in docs.

    python3 tools/levelmap/levelmap.py      # writes docs/levels/*.png and the level list in docs/levels.md

What is drawn comes from the level files themselves (content/prefabs/levels): floors, walls and
solid props from their boxes, doors, the enemies (nun dark red, nurse pale blue) with their patrol
paths, the pickables and triggers, route hints, the start with its facing, and the way out.
"""

import json
import math
import os
import re
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVELS = os.path.join(ROOT, "content", "prefabs", "levels")
DOCS = os.path.join(ROOT, "docs")
PX = 8          # pixels per metre
MARGIN = 2      # metres round the plan

PALETTE = [
    (12, 12, 14),     # 0 outside
    (58, 56, 52),     # 1 floor
    (200, 196, 186),  # 2 wall
    (120, 96, 70),    # 3 prop
    (150, 40, 36),    # 4 nun
    (150, 190, 230),  # 5 nurse
    (90, 200, 110),   # 6 start
    (60, 220, 120),   # 7 end
    (240, 200, 60),   # 8 pickable / next task
    (255, 120, 30),   # 9 fire / trap
    (200, 90, 200),   # 10 route hint
    (120, 80, 50),    # 11 door
    (90, 70, 90),     # 12 patrol path
    (255, 255, 255),  # 13 footprints, marks
]


class Canvas:
    def __init__(self, x0, z0, x1, z1):
        self.x0, self.z1 = x0 - MARGIN, z1 + MARGIN
        self.w = int(math.ceil((x1 - x0 + 2 * MARGIN) * PX))
        self.h = int(math.ceil((z1 - z0 + 2 * MARGIN) * PX))
        self.pix = bytearray(self.w * self.h)

    def to_px(self, x, z):
        return (x - self.x0) * PX, (self.z1 - z) * PX   # north up

    def put(self, i, j, c):
        if 0 <= i < self.w and 0 <= j < self.h:
            self.pix[j * self.w + i] = c

    def polygon(self, points, c):
        pts = [self.to_px(x, z) for x, z in points]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        for j in range(max(0, int(min(ys))), min(self.h, int(math.ceil(max(ys))) + 1)):
            for i in range(max(0, int(min(xs))), min(self.w, int(math.ceil(max(xs))) + 1)):
                if inside(i + 0.5, j + 0.5, pts):
                    self.put(i, j, c)

    def box(self, cx, cz, sx, sz, yaw, c):
        a = math.radians(yaw)
        ux, uz = math.cos(a), -math.sin(a)      # the box's local x in plan
        vx, vz = math.sin(a), math.cos(a)       # its local z
        hx, hz = sx / 2, sz / 2
        self.polygon([(cx + ux * dx * hx + vx * dz * hz, cz + uz * dx * hx + vz * dz * hz)
                      for dx, dz in ((-1, -1), (1, -1), (1, 1), (-1, 1))], c)

    def disc(self, x, z, r, c):
        ci, cj = self.to_px(x, z)
        rp = r * PX
        for j in range(int(cj - rp) - 1, int(cj + rp) + 2):
            for i in range(int(ci - rp) - 1, int(ci + rp) + 2):
                if (i + 0.5 - ci) ** 2 + (j + 0.5 - cj) ** 2 <= rp * rp:
                    self.put(i, j, c)

    def line(self, a, b, c, width=1.0, dash=0):
        (i0, j0), (i1, j1) = self.to_px(*a), self.to_px(*b)
        n = int(max(abs(i1 - i0), abs(j1 - j0))) + 1
        for k in range(n + 1):
            if dash and (k // dash) % 2:
                continue
            t = k / n
            i, j = i0 + (i1 - i0) * t, j0 + (j1 - j0) * t
            for di in range(-int(width // 2), int(width // 2) + 1):
                for dj in range(-int(width // 2), int(width // 2) + 1):
                    self.put(int(i + di), int(j + dj), c)

    def png(self):
        raw = b"".join(b"\0" + bytes(self.pix[j * self.w:(j + 1) * self.w]) for j in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
        plte = b"".join(bytes(c) for c in PALETTE)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 3, 0, 0, 0)) +
                chunk(b"PLTE", plte) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(x, y, pts):
    hit = False
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def scale3(o):
    s = o.get("scale", 1)
    return [s, s, s] if isinstance(s, (int, float)) else s


def pos(o):
    p = o.get("position", [0, 0, 0])
    return p[0], p[2]


def yaw(o):
    return o.get("rotation", [0, 0, 0])[1]


def collider_size(o):
    for c in o.get("components", []):
        if c.get("type") == "BoxCollider" and not c.get("fields", {}).get("isTrigger"):
            return c["fields"].get("size")
    return None


def draw(level):
    kids = level["children"]
    ground = next(o for o in kids if o.get("prefab") == "level-ground")
    gx, gz = pos(ground)
    gs = scale3(ground)
    cv = Canvas(gx - gs[0] / 2 + 0.5, gz - gs[2] / 2 + 0.5, gx + gs[0] / 2 - 0.5, gz + gs[2] / 2 - 0.5)
    for o in kids:                                   # floors under everything
        if o["name"].startswith("Floor_"):
            x, z = pos(o)
            s = scale3(o)
            cv.box(x, z, s[0], s[2], 0, 1)
    for o in kids:
        name, prefab = o["name"], o.get("prefab", "")
        x, z = pos(o)
        if prefab == "level-wall" and not name.startswith("DoorStop"):
            s = scale3(o)
            cv.box(x, z, s[0], s[2], yaw(o), 2)
        elif prefab == "" and collider_size(o) and o.get("layer") == 8:
            size = collider_size(o)
            cv.box(x, z, size[0], size[2], yaw(o), 3)
        elif prefab == "level-door":
            a = math.radians(yaw(o))
            cv.line((x, z), (x + math.cos(a) * 1.8, z - math.sin(a) * 1.8), 11, 2)
        elif name == "LockedDoor":
            cv.box(x, z, 2.4, 0.3, yaw(o), 9)
    for o in kids:
        if o["name"].endswith("Path"):
            pts = [pos(p) for p in o.get("children", [])]
            for a, b in zip(pts, pts[1:]):
                cv.line(a, b, 12, 2)
        if o["name"] == "Route":
            for stage in o.get("children", []):
                pts = [pos(p) for p in stage.get("children", [])]
                for a, b in zip(pts, pts[1:]):
                    cv.line(a, b, 10, 1, dash=4)
                for p in pts:
                    cv.disc(p[0], p[1], 0.3, 10)
        if o["name"] == "Tutorial":
            for step in o.get("children", []):
                cv.disc(*pos(step), 0.12, 13)
    for o in kids:
        x, z = pos(o)
        prefab, tag = o.get("prefab", ""), o.get("tag", "")
        if prefab == "level-pickup" or (prefab == "level-trigger" and tag in ("next", "friend")):
            cv.box(x, z, 0.7, 0.7, 45, 8)
        elif prefab == "level-trigger" or o["name"] in ("Dog",):
            cv.disc(x, z, 0.6, 9)
        elif prefab.startswith("level-enemy-"):
            cv.disc(x, z, 0.55, 4 if prefab.endswith("nun") else 5)
            a = math.radians(yaw(o))
            cv.line((x, z), (x + math.sin(a) * 1.2, z + math.cos(a) * 1.2), 4 if prefab.endswith("nun") else 5, 2)
        elif prefab == "level-exit" or o["name"] == "End":
            cv.box(x, z, 1.2, 1.2, 0, 7)
        elif o["name"] == "Start":
            a = math.radians(yaw(o))
            fx, fz = math.sin(a), math.cos(a)
            cv.polygon([(x + fx * 1.0, z + fz * 1.0), (x - fx * 0.5 + fz * 0.6, z - fz * 0.5 - fx * 0.6),
                        (x - fx * 0.5 - fz * 0.6, z - fz * 0.5 + fx * 0.6)], 6)
    return cv.png()


def shot_of(name):
    """The level's first frame as tools/levelmap/shots.sh takes it, when it has been taken."""
    shot = "shot-" + name.split("-")[1] if name.startswith("level-") else "shot-" + name
    return shot + ".jpg" if os.path.exists(os.path.join(DOCS, "levels", shot + ".jpg")) else None


def listing(files):
    lines = ["| level | place | objective | map | first frame |", "|---|---|---|---|---|"]
    for name, level in files:
        title, objective = level["comment"].split(": ", 1)
        objective = objective.split(". ", 1)[0]
        number = level["name"].replace("Level", "") if level["name"].startswith("Level") else "mode 1"
        shot = shot_of(name)
        picture = "![%s, first frame](levels/%s)" % (title, shot) if shot else ""
        lines.append("| %s | %s | %s | ![%s](levels/%s.png) | %s |" % (number, title, objective, title, name, picture))
    return "\n".join(lines)


def main():
    out = os.path.join(DOCS, "levels")
    os.makedirs(out, exist_ok=True)
    files = []
    for file in sorted(os.listdir(LEVELS)):
        if file.endswith(".json"):
            level = json.load(open(os.path.join(LEVELS, file)))
            name = file[:-5]
            with open(os.path.join(out, name + ".png"), "wb") as f:
                f.write(draw(level))
            files.append((name, level))
    files.sort(key=lambda f: (not f[0].startswith("level-"), f[0]))
    doc = os.path.join(DOCS, "levels.md")
    text = open(doc).read()
    begin, end = "<!-- level list: written by tools/levelmap -->", "<!-- end of level list -->"
    if begin in text:
        text = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda m: begin + "\n" + listing(files) + "\n" + end,
                      text, flags=re.S)
        open(doc, "w").write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
