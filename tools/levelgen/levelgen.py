#!/usr/bin/env python3
"""Writes the campaign's level files and the level parts of the GamePlay scene.

    python3 tools/levelgen/levelgen.py            # regenerate everything
    python3 tools/levelgen/levelgen.py --check    # exit 1 when a generated file is out of date

Each level of levels.py becomes content/prefabs/levels/level-NN.json, one object `LevelN` that the
scene instances under `Levels`; the scene's catalogue (the director's GameModes), the per-level
props of LevelsManager and the second mode's grounds follow from the same descriptions, in the
order levels.py lists them. The same input always gives the same bytes.
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))

import build  # noqa: E402
import levels  # noqa: E402
import pieces  # noqa: E402

SCENE = os.path.join(pieces.CONTENT, "scenes", "GamePlay.json")
LEVEL_DIR = os.path.join(pieces.CONTENT, "prefabs", "levels")
SPACING = 100.0   # metres between two levels' grounds: far past any fog


def offset_of(level, placed):
    if level.number == 11 and 10 in placed:
        # The friend waits in the same alcove in both levels: the crypt's grounds are laid so it lines up.
        fx, fz = placed[10][0] + levels.FRIEND[10][0], placed[10][2] + levels.FRIEND[10][1]
        return (fx - levels.FRIEND[11][0], 0, fz - levels.FRIEND[11][1] + 0.0)
    return ((level.number % 5) * SPACING, 0, (level.number // 5) * SPACING)


def end_cinematic(level):
    x, z, yaw = level.end or level.start
    cin = {"name": "EndCin", "active": False, "position": build.r3((x, 1.5, z)), "rotation": [0, yaw, 0],
           "comment": "The end cinematic: a slow light over the way out.",
           "children": [{"name": "Glow", "scale": 0.6, "components": [
               {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [0.9, 0.85, 0.6],
                                                   "colors": [{"name": "_EmissionColor", "value": [0.9, 0.85, 0.6]}]}}]}]}
    cin["children"] += levels.END_CINEMATIC_EXTRAS.get(level.number, [])
    if pieces.rich_components():
        # From a few steps back in the room, looking the way out.
        cin["children"].append({"name": "Camera", "position": [0, 0.5, -3], "rotation": [10, 0, 0],
                                "components": [{"type": "Camera", "fields": {"depth": 1, "fieldOfView": 55}}]})
    return cin


def record(level, path, final_time):
    rec = {"CurrentEnv": path, "LevelObjective": level.objective, "PlayerPos": path + "/Start",
           "EndCinObj": [path + "/EndCin"], "EndCinTime": [4], "LevelTime": final_time}
    if level.end:
        rec["EndPointPos"] = path + "/End"
    picks = [t for t in level.things if t.kind in ("pickup", "next", "friend") and not t.name.startswith("Extra")]
    if picks:
        rec["Pickables"] = [path + "/" + t.name for t in picks]
    nuns = [e for e in level.enemies if e.kind == "nun"]
    nurses = [e for e in level.enemies if e.kind == "nurse"]
    if nuns:
        rec["Nun1"] = path + "/" + nuns[0].name
    if nurses:
        rec["ScaryNurse"] = path + "/" + nurses[0].name
    if level.objective2:
        rec["levelObj2"] = level.objective2
    if level.hint:
        rec["hint"] = True
        rec["hintText"] = level.hint
        rec["hintObj"] = path + "/HintMark"
    if level.number == 0:
        rec["footstepsTutorial"] = path + "/Tutorial"
    return rec


def level_time(level):
    if level.time:
        return level.time
    return levels.TIMES.get(level.number, 180)


def write_json(path, data, check, stale):
    text = fmt(data) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if old == text:
        return
    if check:
        stale.append(os.path.relpath(path, pieces.ROOT))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def scene_parts(campaign, arena, placed):
    """The level parts of the GamePlay scene: the catalogue, the props holder's props, the levels."""
    records0, records1 = [], []
    for level in campaign:
        path = "Levels/Level%d" % level.number
        records0.append(record(level, path, level_time(level)))
    for n, level in enumerate(campaign):
        rec = {"CurrentEnv": "Levels/Grounds", "PlayerPos": "Levels/Grounds/Start"}
        rec.update(levels.arena_record(n))
        if n in (4, 6, 8, 10, 11):
            # The director hides the second task's object in either mode; it is the campaign level's.
            rec["Pickables"] = records0[n]["Pickables"][:2]
        records1.append(rec)
    instances = [{"prefab": "levels/level-%02d" % level.number, "name": "Level%d" % level.number} for level in campaign]
    instances.append({"prefab": "levels/grounds", "name": "Grounds"})
    return records0, records1, instances


def fmt(value, indent=0, width=120, lead=0):
    """JSON laid out as the scene files are: one line when it fits, else one item a line.
    `lead` is how much of the line comes before the value (its key)."""
    flat = json.dumps(value, separators=(", ", ": "))
    if indent + lead + len(flat) <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + fmt(v, indent + 2, width) for v in value]
    else:
        items = [pad + json.dumps(k) + ": " + fmt(v, indent + 2, width, len(json.dumps(k)) + 2) for k, v in value.items()]
    close = "]" if isinstance(value, list) else "}"
    return ("[" if isinstance(value, list) else "{") + "\n" + ",\n".join(items) + "\n" + " " * indent + close


def scene_chunks(text):
    """The scene's root objects as (name, text) pairs, kept byte for byte."""
    lines = text.split("\n")
    first = lines.index('  "objects": [') + 1
    last = max(i for i, line in enumerate(lines) if line == "  ]")
    chunks, i = [], first
    while i < last:
        line = lines[i]
        if not line.startswith("    {"):
            i += 1
            continue
        j = i
        if not line.rstrip(",").endswith("}") or line.strip() == "{":
            while lines[j].rstrip(",") != "    }":
                j += 1
        body = "\n".join(lines[i:j + 1]).rstrip(",")
        chunks.append((json.loads(body)["name"], body))
        i = j + 1
    return lines[:first], chunks, lines[last:]


def update_scene(campaign, placed, check, stale):
    text = open(SCENE).read()
    head, chunks, tail = scene_chunks(text)
    records0, records1, instances = scene_parts(campaign, levels.ARENA, placed)
    out = []
    for name, body in chunks:
        if name in ("Building", "Doors", "Spots", "Enemies", "Paths", "Routes", "Decor"):
            continue
        obj = json.loads(body)
        if name == "Director":
            for comp in obj["components"]:
                if comp["type"] == "GamePlayHandler":
                    f = comp["fields"]
                    f["GameModes"] = [{"GameLevels": records0}, {"GameLevels": records1}]
                    f["NUN"] = "Levels/Level0/HallNun"
                    f["DoorToUnUnlock"] = "Levels/Level3/LockedDoor"
                    f["StartCinObj"] = "Levels/Level0/StartCin"
            if not any(c["type"] == "LevelStage" for c in obj["components"]):
                obj["components"].append({"type": "LevelStage"})
            body = "    " + fmt(obj, 4)
        elif name == "LevelsManager":
            for child in obj["children"]:
                spot = levels.LEVEL_PROPS.get(child["name"])
                if spot:
                    n, x, y, z = spot
                    ox, _, oz = placed[n]
                    child["position"] = build.r3((ox + x, y, oz + z))
                    look = levels.LEVEL_PROP_LOOK.get(child["name"])
                    if look and pieces.have_model(look[0]):
                        child.pop("scale", None)
                        child["components"] = look[1]
            body = "    " + fmt(obj, 4)
        elif name == "Levels":
            obj = {"name": "Levels", "comment": "One object per level, each from its own file in prefabs/levels "
                   "(written by tools/levelgen); the director switches on the current one.", "children": instances}
            body = "    " + fmt(obj, 4)
        elif name == "Cinematics":
            obj["children"] = [c for c in obj["children"] if not c["name"].startswith("End") and c["name"] != "Start"]
            body = "    " + fmt(obj, 4)
        elif name == "Player":
            x, z, yaw = levels.ARENA.start
            ax, _, az = levels.ARENA_AT
            where = '      "position": %s,' % json.dumps(build.r3((ax + x, 0, az + z)))
            body = re.sub(r'^      "position": \[[^\]]*\],$', where, body, count=1, flags=re.M)
            if '"rotation"' not in body.split('"components"')[0]:
                body = body.replace(where, where + '\n      "rotation": [0, %s, 0],' % yaw, 1)
        out.append(body)
    new_text = "\n".join(head) + "\n" + ",\n".join(out) + "\n" + "\n".join(tail)
    if check:
        if new_text != text:
            stale.append(os.path.relpath(SCENE, pieces.ROOT))
        return
    with open(SCENE, "w") as f:
        f.write(new_text)


def main():
    check = "--check" in sys.argv
    stale = []
    campaign = levels.campaign()
    placed = {}
    for level in campaign:
        placed[level.number] = offset_of(level, placed)
        obj = build.level_object(level, placed[level.number], end_cinematic(level))
        obj["children"] += levels.level_extras(level.number)
        doc = dict(obj)
        doc["comment"] = "%s: %s. %s" % (level.name, level.objective, level.comment)
        write_json(os.path.join(LEVEL_DIR, "level-%02d.json" % level.number), doc, check, stale)
    arena = build.level_object(levels.ARENA, levels.ARENA_AT, end_cinematic(levels.ARENA))
    arena["name"] = "Grounds"
    arena["children"] += levels.arena_extras()
    arena["comment"] = "%s: %s. %s" % (levels.ARENA.name, levels.ARENA.objective, levels.ARENA.comment)
    write_json(os.path.join(LEVEL_DIR, "grounds.json"), arena, check, stale)
    update_scene(campaign, placed, check, stale)
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
