"""The words a level is described in, and the floor plan arithmetic behind them.

A level is drawn on its own ground, x to the east and z to the north, in metres. Rooms are
rectangles that may touch but never overlap; walls stand on every room edge, once, except
between rooms declared open to each other and where a doorway is cut.
"""

from dataclasses import dataclass, field

WALL_HEIGHT = 3.0
WALL_THICK = 0.2
DOOR_HEIGHT = 2.2


@dataclass
class Room:
    name: str
    x0: float
    z0: float
    x1: float
    z1: float
    floor: str = "linoleum"     # the floor's texture
    wall: str = "plaster"       # the walls' texture
    roof: bool = True           # False: open sky (courtyards, the tower's top)


@dataclass
class Doorway:
    axis: str        # "v": a wall along z at x = line; "h": a wall along x at z = line
    line: float
    centre: float
    width: float = 1.6
    door: str = ""   # "", "open" (a door standing open), "closed" (pushed open by whoever comes)


@dataclass
class Prop:
    kind: str
    x: float
    z: float
    yaw: float = 0
    y: float = 0


@dataclass
class Enemy:
    name: str
    kind: str                  # "nun" or "nurse"
    x: float
    z: float
    yaw: float = 0
    state: str = "Idle"        # Idle, Sitting, Sitting_Sleeping, Patrolling
    y: float = 0
    path: list = field(default_factory=list)   # [(x, z, wait seconds or "STOP")]
    seen: tuple = None         # a place in its sight, for the tests that walk into it


@dataclass
class Thing:
    """A pickable, a tagged trigger or a marker the level needs, in level coordinates."""
    name: str
    x: float
    z: float
    kind: str = "pickup"       # pickup, next, friend, Fire, Trap1, Trap2, LockDoor, exit
    model: str = "key"
    yaw: float = 0


@dataclass
class Level:
    number: int
    name: str
    objective: str
    comment: str
    rooms: list
    doors: list
    start: tuple               # (x, z, yaw)
    end: tuple = None          # (x, z, yaw): where the end point (or the level's own exit) stands
    opens: list = field(default_factory=list)   # pairs of room names with no wall between them
    objective2: str = ""
    hint: str = ""
    light: tuple = (1.0, 0.85, 0.6)     # the dominant light's colour
    accent: tuple = (0.3, 0.4, 0.8)     # the level's accent colour
    ambient: tuple = None      # the level's own ambient and fog colours; None: from its light
    fog: tuple = None
    fogEnd: float = 24
    exposure: float = 1.5
    ambientShare: float = None  # the ambient's share of the light; None: the generator's own
    lamps: list = field(default_factory=list)   # (x, z) of the ceiling lamps
    props: list = field(default_factory=list)
    enemies: list = field(default_factory=list)
    things: list = field(default_factory=list)
    routes: dict = field(default_factory=dict)  # stage -> [(x, z)]: ToFirst, ToSecond, ToEnd
    extras: list = field(default_factory=list)  # raw objects, in level coordinates
    levelProp: tuple = None    # (LevelsManager field, x, z, y): the director's prop for this level
    music: str = "music-ward"
    ambience: str = "ambience-hum"
    time: float = 0            # the countdown; 0 lets the generator choose from the route


def wall_segments(level):
    """Wall runs as (axis, line, a, b): the wall along that line from a to b, corners included."""
    lines = {}
    for room in level.rooms:
        for axis, line, a, b in (("v", room.x0, room.z0, room.z1), ("v", room.x1, room.z0, room.z1),
                                 ("h", room.z0, room.x0, room.x1), ("h", room.z1, room.x0, room.x1)):
            lines.setdefault((axis, line), []).append((a, b, room.name))
    opens = {frozenset(pair) for pair in level.opens}
    cuts = {}
    for d in level.doors:
        cuts.setdefault((d.axis, d.line), []).append((d.centre - d.width / 2, d.centre + d.width / 2))
    runs = []
    for (axis, line), spans in sorted(lines.items()):
        points = sorted({p for a, b, _ in spans for p in (a, b)})
        pieces = []
        for p, q in zip(points, points[1:]):
            mid = (p + q) / 2
            owners = {name for a, b, name in spans if a <= mid <= b}
            if len(owners) == 2 and frozenset(owners) in opens:
                continue
            pieces.append([p, q])
        for c0, c1 in cuts.get((axis, line), []):
            cut = []
            for p, q in pieces:
                if q <= c0 or p >= c1:
                    cut.append([p, q])
                    continue
                if p < c0:
                    cut.append([p, c0])
                if q > c1:
                    cut.append([c1, q])
            pieces = cut
        merged = []
        for p, q in sorted(pieces):
            if merged and abs(merged[-1][1] - p) < 1e-6:
                merged[-1][1] = q
            else:
                merged.append([p, q])
        ends = {c for cut in cuts.get((axis, line), []) for c in cut}
        for p, q in merged:
            if q - p <= 1e-3:
                continue
            # A run reaches into the corner it meets; at a doorway it stops at the opening's edge.
            p = p if any(abs(p - c) < 1e-6 for c in ends) else p - WALL_THICK / 2
            q = q if any(abs(q - c) < 1e-6 for c in ends) else q + WALL_THICK / 2
            runs.append((axis, line, p, q))
    return runs


def bounds(level):
    return (min(r.x0 for r in level.rooms), min(r.z0 for r in level.rooms),
            max(r.x1 for r in level.rooms), max(r.z1 for r in level.rooms))


def room_at(level, x, z):
    for room in level.rooms:
        if room.x0 <= x <= room.x1 and room.z0 <= z <= room.z1:
            return room
    return None
