"""Turns a level description into the objects of its level file."""

import math

import pieces
from plan import DOOR_HEIGHT, WALL_HEIGHT, WALL_THICK, bounds, room_at, wall_segments

SHAKE = "Player/PlayerCam/Shake"
AMBER = (1.0, 0.66, 0.28)   # the way on and what can be picked, in every level
RIM = (0.8, 0.88, 1.0)      # the light that picks an enemy out of the dark


def marker_light(at, intensity, reach, name="Glow"):
    return {"name": name, "position": r3(at), "components": [
        {"type": "Light", "fields": {"kind": "Point", "color": list(AMBER), "intensity": intensity, "range": reach}}]}


def r3(v):
    return [round(float(c), 3) for c in v]


def box(name, centre, size, components, **extra):
    obj = {"name": name, "position": r3(centre), "scale": r3(size), "components": components}
    obj.update(extra)
    return obj


def solid(name, centre, size, look, layer=8):
    """A box the player and the enemies walk round: collides, blocks sight, and is left off the mesh."""
    return {"prefab": "level-wall", "name": name, "layer": layer, "position": r3(centre), "scale": r3(size),
            "components": [look]}


def ground(level):
    """One slab under every floor of the level: nothing to trip on where two rooms meet."""
    x0, z0, x1, z1 = bounds(level)
    return {"prefab": "level-ground", "name": "Ground", "position": r3(((x0 + x1) / 2, -0.25, (z0 + z1) / 2)),
            "scale": r3((x1 - x0 + 1, 0.5, z1 - z0 + 1))}


def floors(level):
    out = []
    for room in level.rooms:
        w, d = room.x1 - room.x0, room.z1 - room.z0
        centre = ((room.x0 + room.x1) / 2, -0.01, (room.z0 + room.z1) / 2)
        out.append(box("Floor_" + room.name, centre, (w, 0.02, d), [pieces.surface(room.floor, w / 2, d / 2)]))
        if room.roof:
            out.append(box("Ceiling_" + room.name, (centre[0], WALL_HEIGHT + 0.05, centre[2]), (w, 0.1, d),
                           [pieces.surface("plaster", w / 2, d / 2)]))
    return out


def walls(level):
    out = []
    for i, (axis, line, a, b) in enumerate(wall_segments(level)):
        length = b - a
        mid = (a + b) / 2
        probe = (line + 0.3, mid) if axis == "v" else (mid, line + 0.3)
        room = room_at(level, *probe) or room_at(level, probe[0] - 0.6 if axis == "v" else probe[0],
                                                  probe[1] if axis == "v" else probe[1] - 0.6)
        texture = room.wall if room else "plaster"
        if axis == "v":
            centre, size = (line, WALL_HEIGHT / 2, mid), (WALL_THICK, WALL_HEIGHT, length)
        else:
            centre, size = (mid, WALL_HEIGHT / 2, line), (length, WALL_HEIGHT, WALL_THICK)
        out.append(solid("Wall%d" % i, centre, size, pieces.surface(texture, length / 2, WALL_HEIGHT / 2)))
    return out


def lintels_and_doors(level):
    out = []
    for i, d in enumerate(level.doors):
        h = WALL_HEIGHT - DOOR_HEIGHT
        if d.axis == "v":
            centre, size = (d.line, DOOR_HEIGHT + h / 2, d.centre), (WALL_THICK, h, d.width)
        else:
            centre, size = (d.centre, DOOR_HEIGHT + h / 2, d.line), (d.width, h, WALL_THICK)
        out.append(box("Lintel%d" % i, centre, size, [pieces.surface("plaster", d.width / 2, h / 2)]))
        if abs(d.width - 1.6) < 1e-6 and pieces.have_model("door_single"):
            out.append(frame(i, d))
        if d.door:
            out += door_leaf(level, i, d)
    return out


def hinge_of(d):
    """The hinge post of a doorway, just inside the wall past the opening's edge, and the closed yaw."""
    if d.axis == "v":
        return (d.line, 0, d.centre + d.width / 2 + 0.1), 90
    return (d.centre - d.width / 2 - 0.1, 0, d.line), 0


def frame(i, d):
    """The doorway's frame, drawn from the door model's own frame (the model's leaf runs along -x)."""
    hinge, closed_yaw = hinge_of(d)
    return {"name": "Frame%d" % i, "position": r3(hinge), "rotation": [0, (closed_yaw + 180) % 360, 0],
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "door_single:Frame"}}]}


def door_leaf(level, i, d):
    """A door hinged at one jamb, with a blocker on the mesh where its leaf stands when open."""
    hinge, closed_yaw = hinge_of(d)
    open_yaw = (closed_yaw + 90) % 360
    yaw = open_yaw if d.door == "open" else closed_yaw
    door = {"prefab": "level-door", "name": "Door%d" % i, "position": r3(hinge), "rotation": [0, yaw, 0],
            "components": [
                {"type": "PersonalTween", "fields": {"StartVector": [0, closed_yaw, 0], "TargetVector": [0, open_yaw, 0]}},
                {"type": "DoorsOpen", "fields": {"OpenValue": [0, open_yaw, 0]}}]}
    if pieces.have_model("door_single"):
        door["children"] = [{"name": "Leaf", "position": [0, 0, 0], "rotation": [0, 180, 0], "scale": 1,
                             "components": [{"type": "MeshRenderer", "fields": {"mesh": "door_single:Leaf"}}]}]
    out = [door]
    if d.door:
        # Where the open leaf stands, along the doorway's side 1.8 m into the room beyond: kept off the
        # navigation mesh from the start, so no walk is planned through a door's swing.
        yaw_rad = math.radians(open_yaw)
        dx, dz = math.cos(yaw_rad), -math.sin(yaw_rad)
        cx, cz = hinge[0] + dx * 0.9, hinge[2] + dz * 0.9
        size = (abs(dx) * 1.8 + 0.15, 2.2, abs(dz) * 1.8 + 0.15)
        out.append({"prefab": "level-wall", "name": "DoorStop%d" % i, "position": r3((cx, 1.1, cz)), "scale": r3(size),
                    "components": [{"type": "MeshRenderer", "enabled": False}]})
    return out


def props(level):
    out = []
    counts = {}
    for p in level.props:
        w, d, h, _, is_solid = pieces.PROPS[p.kind]
        counts[p.kind] = counts.get(p.kind, 0) + 1
        name = "%s%d" % (p.kind.title().replace("_", ""), counts[p.kind])
        obj = {"name": name, "position": r3((p.x, p.y, p.z)), "rotation": [0, p.yaw, 0], "children": pieces.prop_look(p.kind)}
        if is_solid:
            obj["layer"] = 8
            obj["components"] = [{"type": "BoxCollider", "fields": {"size": r3((w, h, d)), "center": r3((0, h / 2, 0))}}]
        out.append(obj)
    return out


def lamps(level):
    out = []
    # One lamp in three burns in the level's accent colour (a sign, a window, a candle), counted
    # outwards from the start, so the nearest lamp, the one that sets the first frame, is the level's own.
    sx, sz = level.start[0], level.start[1]
    rank = sorted(range(len(level.lamps)), key=lambda i: (level.lamps[i][0] - sx) ** 2 + (level.lamps[i][1] - sz) ** 2)
    accented = {i for r, i in enumerate(rank) if r % 3 == 2}
    for i, (x, z) in enumerate(level.lamps):
        colour = level.accent if i in accented else level.light
        lamp = {"name": "Lamp%d" % i, "position": r3((x, WALL_HEIGHT - 0.4, z)),
                "children": [{"name": "Shade", "scale": 0.25, "components": [
                    {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": r3(colour),
                                                        "colors": [{"name": "_EmissionColor", "value": r3(colour)}]}}]}]}
        if pieces.have_model("lamp"):
            lamp["children"] = [{"name": "Shade", "position": [0, 0.4, 0], "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "lamp", "colors": [{"name": "_EmissionColor", "value": r3(colour)}]}}]}]
        if pieces.rich_components():
            lamp["components"] = [{"type": "Light", "fields": {
                "kind": "Point", "color": r3(colour), "intensity": 2.2, "range": 10, "flicker": 0.15 if i % 3 == 1 else 0}}]
        out.append(lamp)
    return out


def enemy(level, e):
    prefab = "level-enemy-" + e.kind
    comps = [{"type": "EnemyAgentBehavior", "fields": {"StartState": e.state, "cameraShake": SHAKE}}]
    if e.kind == "nurse":
        comps.append({"type": "NurseHandler", "fields": {"ShakeCamera": SHAKE}})
    if e.path:
        comps.insert(0, {"type": "Patrolling", "fields": {"PatrolPointsParent": "../" + e.name + "Path", "CanPatrol": True}})
    obj = {"prefab": prefab, "name": e.name, "position": r3((e.x, e.y, e.z)), "rotation": [0, e.yaw, 0], "components": comps}
    if pieces.have_model(e.kind) and pieces.rich_components():
        # The figure draws on the enemy's own object, beside the Animator its clips follow.
        comps += pieces.figure(e.kind)
        obj["children"] = [{"name": "Body", "active": False}, {"name": "Face", "active": False}]
        # A cold light above and just in front of the figure: the habit or the uniform and the face
        # catch it, and the floor round its feet, so the threat reads against a dark room.
        obj["children"].append({"name": "Rim", "position": [0, 2.3, 0.9], "components": [
            {"type": "Light", "fields": {"kind": "Point", "color": list(RIM), "intensity": 2.4, "range": 3.5}}]})
    out = [obj]
    if e.path:
        points = []
        for i, (x, z, task) in enumerate(e.path):
            wp = {"prefab": "level-waypoint", "name": "P%d" % i, "position": r3((x, 0, z))}
            if task == "STOP":
                wp["components"] = [{"type": "EnemyWayPointBehaviour", "fields": {"TaskOnWayPoint": "STOP"}}]
            elif task:
                wp["components"] = [{"type": "EnemyWayPointBehaviour", "fields": {"TaskOnWayPoint": "WAIT", "WaitTime": task}}]
            points.append(wp)
        out.append({"name": e.name + "Path", "comment": "Where %s walks, back and forth." % e.name, "children": points})
    if e.seen:
        out.append({"name": e.name + "Sees", "position": r3((e.seen[0], 0, e.seen[1])),
                    "comment": "A place in %s's sight." % e.name})
    return out


def thing(level, t):
    if t.kind == "pickup":
        obj = {"prefab": "level-pickup", "name": t.name, "position": r3((t.x, 0, t.z)), "rotation": [0, t.yaw, 0]}
        if pieces.have_model(t.model):
            # It glints: a slow pulse of its emission, and a small amber light to find it by.
            obj["children"] = [{"name": "Model", "position": [0, 0.85, 0], "scale": 1, "components": [
                {"type": "MeshRenderer", "fields": {"mesh": t.model}},
                {"type": "EmissionChange", "fields": {"mini": 0.05, "maxi": 0.45, "TimeMultiplier": 1.5}}]}]
            if pieces.rich_components():
                obj["children"].append(marker_light((0, 1.4, 0), 1.4, 3.5))
        return obj
    if t.kind == "exit":
        return {"prefab": "level-exit", "name": t.name, "position": r3((t.x, 0, t.z)), "rotation": [0, t.yaw, 0],
                "components": [{"type": "TriggerEvent", "fields": {"onEnter": [
                    {"object": "Director", "component": "GamePlayHandler", "method": "EndCinDelay"},
                    {"object": "Director", "component": "GamePlayHandler", "method": "ActiveEndBtn"}]}}]}
    tag = t.kind
    obj = {"prefab": "level-trigger", "name": t.name, "tag": tag, "active": True, "position": r3((t.x, 0, t.z)),
           "rotation": [0, t.yaw, 0]}
    if tag == "Fire":
        obj["children"] = [{"name": "Flames", "position": [0, 0.5, 0], "scale": [1.0, 1.0, 1.0], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [1, 0.35, 0.05],
                                                "colors": [{"name": "_EmissionColor", "value": [1, 0.4, 0.1]}]}}]}]
        if pieces.rich_components():
            obj["components"] = [{"type": "ParticleEmitter", "fields": {"kind": "Fire", "rate": 40, "lifetime": 0.8,
                                                                         "size": 0.4, "color": [1, 0.5, 0.15], "radius": 0.5}},
                                 {"type": "Light", "fields": {"kind": "Point", "color": [1, 0.5, 0.2], "intensity": 2,
                                                              "range": 6, "flicker": 0.6}}]
    elif t.kind in ("next", "friend") and pieces.rich_components():
        # The second task's place (a switch, a box, the friend) is lit like the way on.
        obj["children"] = [marker_light((0, 2.0, 0), 1.6, 4.5)]
    return obj


def spot(name, x, z, yaw=0):
    return {"name": name, "position": r3((x, 0, z)), "rotation": [0, yaw, 0]}


def route(level):
    stages = []
    for stage in ("ToFirst", "ToSecond", "ToEnd"):
        pts = level.routes.get(stage)
        if pts:
            stages.append({"name": stage, "children": [spot("P%d" % i, x, z) for i, (x, z) in enumerate(pts)]})
    if not stages:
        return []
    return [{"name": "Route", "comment": "Autoplay walks these points in order before each goal.", "children": stages}]


STEP = {"stone": "step-stone", "cobbles": "step-stone", "wood_floor": "step-wood", "wood_dark": "step-wood"}


def sound(level):
    """Music bed, room tone and footsteps on the floor the level starts on."""
    room = room_at(level, level.start[0], level.start[1]) or level.rooms[0]
    floors = [{"min": r3((r.x0, 0, r.z0)), "max": r3((r.x1, 0, r.z1)), "footstep": STEP.get(r.floor, "step-tile")}
              for r in level.rooms]
    return {"type": "LevelSound", "fields": {
        "music": level.music, "ambience": level.ambience, "footstep": STEP.get(room.floor, "step-tile"), "floors": floors,
        "player": "Player", "caughtCue": SHAKE, "alert": "alert", "scream": "player-scream", "pick": "pick",
        "pickables": ["./" + t.name for t in level.things if t.kind in ("pickup", "next", "friend")]}}


# Ambient and fog as fractions of the level's light. Colours are written as they look on screen and
# the renderer squares them (roughly) into light, so a fraction of 0.3 is a dim room, not a black one.
AMBIENT_SHARE = 0.4
FOG_SHARE = 0.2


def muted(colour, share):
    """The colour at that share, a third of the way to its own grey: the air is tinted, not dyed."""
    grey = sum(colour) / 3
    return tuple((c * 2 / 3 + grey / 3) * share for c in colour)


def environment(level):
    if not pieces.rich_components():
        return [sound(level)]
    # Fog takes the colour of the room's light (unless the level names its own), so far rooms fade
    # into their own air rather than into black.
    fog = level.fog or muted(level.light, FOG_SHARE)
    ambient = level.ambient or muted(level.light, level.ambientShare or AMBIENT_SHARE)
    return [sound(level), {"type": "Environment", "fields": {"ambient": r3(ambient), "fogColor": r3(fog),
                                                             "fogStart": 7, "fogEnd": level.fogEnd,
                                                             "exposure": level.exposure}}]


def level_object(level, offset, end_cinematic):
    children = [ground(level)] + floors(level) + walls(level) + lintels_and_doors(level) + props(level) + lamps(level)
    for e in level.enemies:
        children += enemy(level, e)
    for t in level.things:
        children.append(thing(level, t))
    children.append(spot("Start", *level.start))
    if level.end:
        children.append(spot("End", *level.end))
        if pieces.rich_components():
            # An amber light where the way out is, so the goal reads in the dark.
            children.append(marker_light((level.end[0], 2.2, level.end[1]), 2.0, 6, "Accent"))
    children += route(level)
    children += level.extras
    children.append(end_cinematic)
    obj = {"name": "Level%d" % level.number, "active": False, "comment": level.comment,
           "position": r3(offset), "children": children}
    comps = environment(level)
    if comps:
        obj["components"] = comps
    return obj
