"""The campaign, one description per level, in play order; and the second mode's grounds.

Coordinates are the level's own, in metres: x east, z north, yaw in degrees from north towards east.
A level's number decides what the game does with it (the end point placed at start or by the pick
button, the second task's hidden object, the own exit from 14 on); its place is free.
"""

import pieces
from plan import Doorway as D, Enemy as E, Level, Prop as P, Room as R, Thing as T

# Where the trapped friend waits in levels 10 and 11 (level coordinates): the same alcove.
FRIEND = {10: (28.0, 7.0), 11: (2.0, 7.0)}

# The director's per-level props (LevelsManager's children): level, x, y, z in that level's coordinates.
LEVEL_PROPS = {
    "Fuse": (4, 11.6, 1.3, 29.0),
    "TrappedMan": (6, 18.0, 0.0, 18.0),
    "Cage": (8, 18.0, 0.0, 15.0),
    "TrappedFriend": (10, 28.6, 0.0, 8.4),
    "BedsideTable": (15, 10.9, 0.0, 14.0),
}

# How those props are drawn once their models exist.
LEVEL_PROP_LOOK = {
    "Fuse": ("fuse", [{"type": "MeshRenderer", "fields": {"mesh": "fuse"}}]),
    "TrappedMan": ("friend", [{"type": "Animator", "fields": {"boolParameters": ["Idle"]}}] +
                   pieces.figure("friend", [{"clip": "struggle"}])),
    "Cage": ("cage", [{"type": "MeshRenderer", "fields": {"mesh": "cage"}}]),
    "TrappedFriend": ("friend", [{"type": "Animator", "fields": {"boolParameters": ["Idle"]}}] +
                      pieces.figure("friend", [{"clip": "struggle"}])),
    "BedsideTable": ("bedside_table", [{"type": "MeshRenderer", "fields": {"mesh": "bedside_table"}}]),
}

# Countdowns in seconds: from four times what autoplay takes in the first levels to two and a half
# times in the last (never under 40 s).
TIMES = {0: 80, 1: 60, 2: 50, 3: 90, 4: 110, 5: 70, 6: 100, 7: 50, 8: 70, 9: 40, 10: 80, 11: 80, 12: 40, 13: 70, 14: 60, 15: 40, 16: 40, 17: 40, 18: 40, 19: 40}

# Each level's dominant light and its accent (a practical lamp in another colour: a sign, a window,
# a candle), chosen so that no two levels look alike from their first frame and neighbours differ
# most. The way on and what can be picked are marked in amber whatever the level's colours.
LOOKS = {
    0: ((1.0, 0.8, 0.55), (0.35, 0.95, 0.5)),     # tungsten; a green exit sign
    1: ((1.0, 0.68, 0.62), (0.35, 0.85, 0.85)),   # rose night lights; teal
    2: ((1.0, 0.56, 0.24), (0.55, 0.35, 1.0)),    # candles; violet glass
    3: ((0.7, 1.0, 0.6), (1.0, 0.45, 0.12)),      # failing fluorescent tubes; the fire
    4: ((0.8, 0.95, 1.0), (0.3, 0.9, 0.55)),      # surgical white; green
    5: ((1.0, 0.76, 0.36), (0.7, 0.35, 0.9)),     # honey; purple
    6: ((1.0, 0.48, 0.24), (1.0, 0.85, 0.3)),     # furnace; a yellow work lamp
    7: ((0.55, 0.65, 1.0), (1.0, 0.7, 0.3)),      # moonlight through the windows; one lamp
    8: ((0.5, 1.0, 0.85), (0.6, 0.7, 1.0)),       # teal cold room; ice blue
    9: ((1.0, 0.86, 0.5), (0.95, 0.3, 0.2)),      # sodium yellow; the stove's red
    10: ((0.72, 0.6, 1.0), (1.0, 0.6, 0.25)),     # violet vaults; candles
    11: ((0.85, 0.9, 0.55), (0.45, 0.85, 1.0)),   # bone; pale cyan
    12: ((0.55, 0.88, 1.0), (1.0, 0.55, 0.7)),    # aqua; pink
    13: ((1.0, 0.5, 0.38), (1.0, 0.85, 0.4)),     # crimson-warm; gold
    14: ((0.62, 0.82, 0.9), (0.5, 1.0, 0.55)),    # misty moon; green
    15: ((1.0, 0.36, 0.3), (0.35, 1.0, 0.5)),     # red emergency lights; a green sign
    16: ((0.85, 0.75, 1.0), (0.4, 1.0, 0.75)),    # lilac; mint cross
    17: ((0.42, 0.48, 1.0), (0.85, 0.4, 0.95)),   # indigo night; purple
    18: ((0.72, 0.78, 0.88), (1.0, 0.55, 0.2)),   # grey dawn; orange
    19: ((1.0, 0.7, 0.35), (0.9, 0.2, 0.2)),      # sodium street lamps; red
    -1: ((0.6, 0.7, 0.95), (0.4, 0.9, 0.5)),      # the grounds by moonlight; green
}


def looked(level):
    level.light, level.accent = LOOKS[level.number]
    return level


def hint_mark(points):
    """Faint marks on the floor along the way, shown when the hint is granted."""
    marks = []
    for i, (x, z) in enumerate(points):
        marks.append({"name": "Mark%d" % i, "position": [x, 0.03, z], "scale": [0.5, 0.02, 0.5],
                      "components": [{"type": "MeshRenderer", "fields": {
                          "mesh": "Cube", "color": [0.9, 0.9, 0.5], "colors": [{"name": "_EmissionColor", "value": [0.5, 0.5, 0.25]}]}}]})
    return {"name": "HintMark", "active": False, "comment": "Shown when the hint is granted: a faint trail.",
            "children": marks}


def campaign():
    return [looked(level) for level in [
        Level(0, "The Hall", "Follow the footprints out of the hall",
              "The tutorial: the reception hall, a corridor and the chapel porch; nobody about yet.",
              rooms=[R("Hall", 0, 0, 14, 10, "tiles_white"), R("Corridor", 14, 4, 26, 7, "linoleum"),
                     R("Porch", 26, 0, 34, 11, "stone", "stone")],
              doors=[D("v", 14, 5.5, 2.0), D("v", 26, 5.5, 1.6, "open")],
              start=(3, 2, 60), end=(31.5, 5.5, 90),
              fogEnd=30,
              lamps=[(7, 5), (20, 5.5), (30, 5.5)],
              props=[P("table", 5, 8.6), P("chair", 5, 7.6, 180), P("cabinet", 12.5, 9.6), P("cabinet", 0.4, 6, 90),
                     P("wheelchair", 10, 1.0, 200), P("chair", 1.2, 9.2, 135), P("pew", 30, 9.8), P("pew", 30, 1.2),
                     P("cross", 33.9, 5.5, 270, 1.6)],
              music="music-ward", ambience="ambience-hum", routes={}),
        Level(1, "The Children's Ward", "Find the chapel's key",
              "A long ward of empty beds with a nun keeping watch by one of them; the key is in the linen store.",
              rooms=[R("DayRoom", 0, 0, 10, 8, "wood_floor"), R("Ward", 10, 0, 22, 26, "linoleum"),
                     R("Linen", 4, 18, 10, 26, "tiles_white"), R("Landing", 12, 26, 20, 30, "concrete")],
              doors=[D("v", 10, 4, 1.6, "open"), D("v", 10, 22, 1.6, "closed"), D("h", 26, 16, 2.0)],
              start=(3, 3, 90), end=(16, 28.5, 0),
              lamps=[(5, 4), (16, 6), (16, 18), (7, 22), (16, 28)],
              props=[P("bed", 20.9, z, 90) for z in (3, 6, 9, 16, 19, 22)] +
                    [P("bed", 20.9, 12.5, 90), P("chair", 19.3, 12.5, 270), P("trolley", 12.2, 12),
                     P("wheelchair", 12.5, 17.5, 30), P("shelf", 4.3, 21, 90), P("shelf", 9.7, 25, 0),
                     P("table", 5, 4), P("chair", 5, 5.2, 180), P("bedside_table", 20.9, 14.1)],
              enemies=[E("Nun", "nun", 19.3, 12.5, 270, "Sitting", seen=(16, 12.5))],
              things=[T("Key", 6.5, 24.5, "pickup", "key")]),
        Level(2, "The Chapel", "Slip past the nun to the sacristy",
              "The hospital chapel: rows of pews, a nun pacing the west aisle; the way out is the sacristy behind the altar.",
              rooms=[R("Narthex", 8, 0, 18, 5, "stone", "stone"), R("Nave", 0, 5, 26, 27, "stone", "stone"),
                     R("Sacristy", 26, 18, 32, 27, "wood_floor", "wood_dark")],
              doors=[D("h", 5, 13, 2.4), D("v", 26, 24, 1.6, "open")],
              start=(13, 1.5, 0), end=(29.5, 22.5, 90),
              fogEnd=26,
              hint="The sacristy door is behind the altar, on the right.",
              lamps=[(10, 2.5), (13, 9), (13, 18), (29, 22)],
              props=[P("pew", x, z) for x in (7.5, 18.5) for z in (10, 13, 16, 19)] +
                    [P("altar", 13, 25.6), P("cross", 13, 26.8, 180, 1.4), P("candle", 12.2, 25.6, 0, 1.0),
                     P("candle", 13.8, 25.6, 0, 1.0), P("cabinet", 31.5, 20, 270), P("table", 29, 26)],
              enemies=[E("Nun", "nun", 3, 8, 0, "Patrolling", path=[(3, 8, 2), (3, 16, 0), (3, 24, 2)], seen=(5, 14))],
              music="music-chapel", ambience="ambience-chapel",
              extras=[hint_mark([(16, 9), (21, 15), (24, 22)])]),
        Level(3, "The Nurses' Station", "Take the lighter from the office",
              "A corridor past the nurses' station; fire in the store room, and the station's side door is locked "
              "unless you come straight from the chapel.",
              rooms=[R("Corridor", 0, 0, 30, 4, "linoleum"), R("Office", 0, 4, 10, 12, "wood_floor"),
                     R("Station", 10, 4, 20, 12, "tiles_green", "tiles_green"), R("Store", 20, 4, 26, 12, "concrete"),
                     R("Stair", 26, 4, 30, 12, "concrete", "brick")],
              doors=[D("h", 4, 4), D("h", 4, 15), D("h", 4, 23), D("h", 4, 28), D("v", 10, 8, 2.4)],
              start=(27, 2, 270), end=(28, 9.5, 0),
              lamps=[(6, 2), (18, 2), (27, 2), (5, 8), (15, 8), (23, 8), (28, 8)],
              props=[P("table", 15, 8), P("chair", 15, 9.2, 180), P("cabinet", 19.6, 10, 270), P("shelf", 5, 11.7),
                     P("table", 7, 7, 90), P("crate", 24.5, 11), P("barrel", 21, 11), P("trolley", 12, 11.3)],
              enemies=[E("Nurse", "nurse", 16, 11, 180, "Idle", seen=(15, 6.5))],
              things=[T("Lighter", 3, 9.5, "pickup", "lantern"), T("Fire", 23, 8, "Fire")],
              extras=[{"name": "LockedDoor", "tag": "LockDoor", "layer": 9, "position": [10, 0, 8], "rotation": [0, 90, 0],
                       "comment": "Never opens: a fixed leaf the mesh goes round, with a rattle when touched. "
                                  "Switched off when level 3 follows level 2.",
                       "components": [{"type": "BoxCollider", "fields": {"size": [2.4, 2.6, 0.12], "center": [0, 1.3, 0]}},
                                      {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.4, 2.6, 1.6], "center": [0, 1.3, 0]}}],
                       "children": [{"name": "Leaf", "position": [0, 1.3, 0], "scale": [2.4, 2.6, 0.12],
                                     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [0.2, 0.13, 0.1]}}]}]}]),
        Level(4, "The Operating Theatre", "Open the fuse box",
              "Theatre, recovery and plant room: a nurse walks the recovery ward; the fuse box is in the plant room "
              "at the end of the north corridor, the fuse on the theatre's trolley.",
              rooms=[R("Ante", 0, 0, 8, 8, "tiles_white", "tiles_white"), R("Theatre", 8, 0, 22, 14, "tiles_green", "tiles_green"),
                     R("Corridor", 0, 8, 8, 24, "linoleum"), R("Plant", 0, 24, 12, 32, "concrete", "concrete"),
                     R("Recovery", 8, 14, 22, 24, "linoleum"), R("Lift", 22, 0, 26, 6, "concrete")],
              doors=[D("h", 8, 4), D("v", 8, 4), D("h", 24, 4), D("v", 22, 3), D("h", 14, 15)],
              start=(2, 2, 0), end=(24, 3, 90), objective2="Bring the fuse from the theatre",
              hint="The fuse box is in the plant room at the end of the north corridor.",
              lamps=[(4, 4), (15, 7), (4, 16), (6, 28), (15, 19), (24, 3)],
              props=[P("table", 15, 7, 90), P("lamp_floor", 13, 5), P("trolley", 19.5, 11.5, 90), P("cabinet", 8.5, 12, 90),
                     P("boiler", 3, 30), P("shelf", 7, 31.6), P("bed", 10, 21, 90), P("bed", 20, 22.5, 90),
                     P("wheelchair", 1, 1.2, 45)],
              enemies=[E("Nurse", "nurse", 13, 20, 90, "Patrolling", path=[(13, 20, 2), (17, 20, 0), (20, 19, 2)],
                         seen=(16, 17))],
              things=[T("FuseBox", 10.5, 29, "next"), T("Fuse", 19.5, 10.2, "pickup", "fuse")],
              music="music-ward", ambience="ambience-hum",
              extras=[hint_mark([(4, 10), (4, 18), (8, 27)])]),
        Level(5, "The Prayer Room", "Find the medicine",
              "A side hall with loose boards; next door a nun prays in the pews. The dispensary is off the hall.",
              rooms=[R("Hall", 0, 0, 6, 20, "wood_floor"), R("Prayer", 6, 6, 20, 20, "wood_floor", "wood_dark"),
                     R("Dispensary", 6, 0, 20, 6, "tiles_white"), R("Vestry", 0, 20, 10, 26, "wood_floor", "wood_dark")],
              doors=[D("v", 6, 3, 1.6, "open"), D("v", 6, 12, 1.6, "closed"), D("h", 20, 3)],
              start=(3, 1.5, 0), end=(5, 24, 0),
              lamps=[(3, 5), (3, 15), (13, 13), (13, 3), (5, 23)],
              props=[P("pew", x, z) for x in (9.5, 16) for z in (9, 12, 15, 18)] +
                    [P("altar", 13, 19.4), P("shelf", 10, 5.7), P("shelf", 14, 5.7), P("table", 18, 3, 90),
                     P("cabinet", 9, 25.6), P("candle", 13, 19.4, 0, 1.0)],
              enemies=[E("Nun", "nun", 16.5, 15.5, 180, "Sitting", seen=(12, 13.5))],
              things=[T("Medicine", 17.5, 1.6, "pickup", "bottle"), T("Boards", 3, 10, "Trap1")],
              music="music-chapel", ambience="ambience-chapel",
              extras=[{"name": "Whisper", "layer": 2, "position": [3, 0, 6], "comment": "A line the first time the player passes.",
                       "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5, 2, 2], "center": [0, 1.0, 0]}},
                                      {"type": "triggerDialogue", "fields": {
                                          "dialogue": "Someone is praying next door. Keep out of her sight.",
                                          "DialoguePanel": "Canvas/HUD/DialoguePanel", "dialogue_text": "Canvas/HUD/DialoguePanel/DialogueText"}}]}]),
        Level(6, "The Boiler Cellar", "Throw the fuse board's switch",
              "Under the hospital: boilers, a coal store and a cell where a man is locked in; a nurse walks past the cell.",
              rooms=[R("Stairs", 0, 0, 6, 6, "concrete", "brick"), R("Boiler", 6, 0, 24, 12, "concrete", "brick"),
                     R("Coal", 0, 6, 6, 18, "soot", "brick"), R("Board", 24, 0, 30, 8, "concrete", "brick"),
                     R("Cell", 12, 12, 24, 22, "concrete", "brick")],
              doors=[D("v", 6, 3), D("v", 24, 4), D("h", 6, 3), D("h", 12, 14)],
              start=(3, 1.5, 63), end=(2, 2, 0), objective2="Take the keys from the coal store",
              hint="The fuse board is past the boilers, in the far east room.",
              fogEnd=20,
              lamps=[(3, 3), (12, 6), (20, 6), (27, 4), (3, 12), (18, 17)],
              props=[P("boiler", 10, 9), P("boiler", 16, 9), P("barrel", 22, 1), P("crate", 1, 9), P("crate", 1, 10),
                     P("barrel", 5, 17), P("shelf", 29.6, 4, 270), P("crate", 13, 21)],
              enemies=[E("Nurse", "nurse", 14, 17, 90, "Patrolling", path=[(14, 17, 2), (22, 17, 2)], seen=(18, 14))],
              things=[T("Board", 28, 6, "next"), T("Keys", 2.5, 16, "pickup", "key"), T("Bucket", 9, 3, "Trap2")],
              music="music-cellar", ambience="ambience-boiler",
              extras=[hint_mark([(8, 3), (16, 3), (24, 4)])]),
        Level(7, "The Long Gallery", "Leave through the far end of the gallery",
              "A gallery of portraits and cabinets, and beyond its windows a cloister where a nun walks.",
              rooms=[R("Gallery", 0, 0, 40, 5, "wood_floor", "wood_dark"), R("Cloister", 0, 5, 40, 15, "cobbles", "stone", False)],
              doors=[D("h", 5, 3)],
              start=(1.5, 2.5, 90), end=(38, 2.5, 90),
              exposure=1.8, ambientShare=0.6, fogEnd=22,
              lamps=[(5, 2.5), (15, 2.5), (25, 2.5), (35, 2.5)],
              props=[P("cabinet", x, 4.6, 180) for x in (6, 12, 18, 24, 30)] +
                    [P("trolley", 10, 1.0, 90), P("chair", 21, 0.5), P("table", 27, 0.8), P("pillar", 10, 10),
                     P("pillar", 20, 10), P("pillar", 30, 10)],
              enemies=[E("Nun", "nun", 6, 11.5, 90, "Patrolling", path=[(6, 11.5, 2), (20, 12, 0), (34, 11.5, 2)],
                         seen=(20, 8))],
              things=[T("Lantern", 37, 2.5, "pickup", "lantern")],
              music="music-ward", ambience="ambience-wind",
              extras=[]),
        Level(8, "The Morgue", "Pull the lever to open the cage",
              "Cold room, office and a caged store: the attendant nun sits at her desk; the cage key is behind bars.",
              rooms=[R("Ramp", 0, 0, 6, 10, "concrete"), R("Cold", 6, 0, 22, 10, "tiles_white", "tiles_white"),
                     R("Office", 6, 10, 14, 18, "wood_floor"), R("CageRoom", 14, 10, 22, 18, "concrete")],
              doors=[D("v", 6, 5), D("h", 10, 10, 1.6, "closed"), D("h", 10, 18, 1.6, "open")],
              start=(3, 1.5, 0), end=(3, 8.5, 0), objective2="Take the cage key",
              fogEnd=20,
              lamps=[(3, 5), (10, 5), (18, 5), (10, 14), (18, 14)],
              props=[P("morgue_drawers", 9, 0.5), P("morgue_drawers", 13, 0.5), P("morgue_drawers", 17, 0.5),
                     P("trolley", 14, 6, 90), P("table", 9, 16.5), P("chair", 9, 15.5, 180), P("cabinet", 6.5, 12, 90),
                     P("shelf", 21.6, 12, 270)],
              enemies=[E("Nun", "nun", 9, 15.4, 180, "Sitting", seen=(10, 12))],
              things=[T("Lever", 20.5, 8, "next"), T("CageKey", 18, 15.8, "pickup", "key")],
              music="music-cellar", ambience="ambience-hum",
              extras=[{"name": "FloorLightsOff", "position": [14, 0.01, 5], "scale": [6, 0.02, 4],
                       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [0.08, 0.08, 0.1]}}]},
                      {"name": "FloorLightsOn", "active": False, "position": [14, 0.01, 5], "scale": [6, 0.02, 4],
                       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [0.6, 0.55, 0.3],
                                                                          "colors": [{"name": "_EmissionColor", "value": [0.3, 0.28, 0.15]}]}}]},
                      {"name": "LightSwitch", "layer": 2, "position": [4, 0, 5],
                       "comment": "Stepping on the plate lights the cold room's floor, every time.",
                       "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.5, 1, 1.5], "center": [0, 0.5, 0]}},
                                      {"type": "toggleFloorLights", "fields": {"floorToActivate": "Levels/Level8/FloorLightsOn",
                                                                                "floorToDeactivate": "Levels/Level8/FloorLightsOff"}}]}]),
        Level(9, "The Kitchen", "Get out through the service door",
              "The hospital kitchen: a nurse at the stove, a dog shut in the larder, the way out through the service passage.",
              rooms=[R("Scullery", 0, 0, 8, 8, "tiles_white"), R("Kitchen", 8, 0, 24, 12, "tiles_white", "tiles_white"),
                     R("Larder", 0, 8, 8, 16, "wood_floor"), R("Service", 8, 12, 16, 20, "concrete")],
              doors=[D("v", 8, 4), D("h", 8, 4), D("h", 12, 12)],
              start=(2, 2, 90), end=(12, 18.5, 0),
              lamps=[(4, 4), (12, 6), (20, 6), (4, 12), (12, 16)],
              props=[P("table", 14, 6), P("table", 14, 9), P("shelf", 23.6, 4, 270), P("barrel", 1, 15), P("crate", 7, 15),
                     P("shelf", 0.3, 11, 90), P("trolley", 9, 1, 90), P("cabinet", 15.6, 18, 270)],
              enemies=[E("Nurse", "nurse", 21, 10, 270, "Idle", seen=(17, 8))],
              things=[T("Map", 6, 6.5, "pickup", "paper")],
              music="music-ward", ambience="ambience-hum",
              extras=[{"name": "Dog", "tag": "Animal", "layer": 2, "position": [3, 0, 13], "rotation": [0, 180, 0],
                       "comment": "The larder's guard dog: it bites anyone who comes close.",
                       "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 1.2, 1.6], "center": [0, 0.6, 0]}},
                                      {"type": "Animator", "fields": {"boolParameters": ["Attack", "Idle"]}},
                                      {"type": "AnimalController", "fields": {"Cam": "./DogCam"}}] +
                                     pieces.figure("dog", [{"clip": "bite", "when": "Attack"}, {"clip": "idle"}]),
                       "children": [{"name": "DogCam", "active": False, "position": [0, 1.2, -2],
                                     "components": [{"type": "Camera", "fields": {"depth": 1, "fieldOfView": 60}}]}]}]),
        Level(10, "The Crypt", "Find your friend in the crypt",
              "Vaults under the chapel: a nun sits in the crypt chapel's pews; your friend is chained in the east alcove.",
              rooms=[R("Stair", 0, 0, 6, 6, "stone", "stone"), R("Vault", 6, 0, 26, 10, "stone", "stone"),
                     R("Chapel", 6, 10, 18, 22, "stone", "stone"), R("Alcove", 26, 4, 30, 10, "stone", "stone"),
                     R("Tools", 18, 10, 26, 18, "concrete", "brick"), R("Tunnel", 0, 6, 6, 12, "stone", "stone")],
              doors=[D("v", 6, 3), D("v", 26, 7), D("h", 10, 22), D("h", 6, 3), D("h", 10, 12)],
              start=(3, 1.5, 63), end=(3, 10.5, 0), objective2="Bring the pliers from the tool store",
              fogEnd=18,
              lamps=[(3, 3), (12, 5), (21, 5), (28, 7), (12, 16), (22, 14), (3, 9)],
              props=[P("pillar", x, z) for x in (11, 16, 21) for z in (3, 7)] +
                    [P("pew", 12, z) for z in (14, 16.5, 19)] +
                    [P("altar", 12, 21.4), P("shelf", 25.6, 14, 270), P("crate", 19, 17), P("barrel", 25, 11)],
              enemies=[E("Nun", "nun", 12.5, 19, 180, "Sitting", seen=(9.5, 15.5))],
              things=[T("Friend", 27.5, 7, "friend"), T("Pliers", 23.5, 16, "pickup", "crowbar")],
              music="music-crypt", ambience="ambience-drip",
              extras=[{"name": "AltarCandle", "position": [12, 1.1, 21.2], "scale": 0.15, "comment": "Its glow breathes slowly.",
                       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "color": [0.9, 0.8, 0.5]}},
                                      {"type": "EmissionChange", "fields": {"mini": 0.15, "maxi": 1, "TimeMultiplier": 0.5}}]}]),
        Level(11, "The Ossuary", "Wake your friend",
              "The bone hall beyond the crypt: shelves of skulls, an infirmary where a nurse sits; the same alcove holds your friend.",
              rooms=[R("Alcove", 0, 4, 4, 10, "stone", "stone"), R("Bones", 4, 0, 24, 12, "stone", "stone"),
                     R("Infirmary", 24, 0, 32, 12, "tiles_white"), R("Stair", 10, 12, 16, 18, "stone", "stone"),
                     R("Gate", 4, 12, 10, 18, "cobbles", "stone")],
              doors=[D("v", 4, 7), D("v", 24, 3), D("h", 12, 13), D("h", 12, 7)],
              start=(13, 16, 180), end=(7, 16, 0), objective2="Fetch the bandage from the infirmary",
              fogEnd=18,
              lamps=[(2, 7), (9, 6), (18, 6), (28, 6), (13, 15), (7, 15)],
              props=[P("shelf", x, 11.6) for x in (15.5, 19, 22)] + [P("shelf", x, 0.4, 180) for x in (8, 12, 16, 20)] +
                    [P("bed", 31, 7), P("chair", 29, 10.2, 270), P("cabinet", 31.5, 2, 270), P("crate", 5, 1)],
              enemies=[E("Nurse", "nurse", 29, 10.2, 270, "Sitting", seen=(27, 8))],
              things=[T("Friend", 2.5, 7, "friend"), T("Bandage", 30, 2, "pickup", "syringe")],
              music="music-crypt", ambience="ambience-drip"),
        Level(12, "The Laundry", "Slip past the nurse to the yard door",
              "Wash hall and drying room: a nurse walks between the machines; keep to the south wall.",
              rooms=[R("Drying", 0, 0, 12, 10, "concrete"), R("Wash", 12, 0, 30, 14, "tiles_white", "tiles_white"),
                     R("Exit", 30, 0, 36, 8, "concrete", "brick"), R("Ironing", 0, 10, 12, 20, "wood_floor")],
              doors=[D("v", 12, 3), D("v", 30, 3), D("h", 10, 6)],
              start=(2, 2, 90), end=(34, 4, 90), hint="Keep to the machines by the south wall.",
              fogEnd=20,
              lamps=[(6, 5), (16, 7), (25, 7), (33, 4), (6, 15)],
              props=[P("table", 16, 8), P("table", 21, 8), P("table", 26, 8), P("crate", 11, 9), P("barrel", 29, 13),
                     P("shelf", 0.3, 4, 90), P("table", 6, 16), P("cabinet", 11.6, 18, 270)],
              enemies=[E("Nurse", "nurse", 14, 12, 90, "Patrolling", path=[(14, 12, 2), (28, 12, 2)], seen=(21, 10.5))],
              things=[T("Torch", 6, 8, "pickup", "lantern")],
              music="music-ward", ambience="ambience-hum",
              extras=[{"name": "Zebra", "position": [1.5, 0, 18], "comment": "A rocking zebra from the children's ward, pulled slowly along the wall.",
                       "components": [{"type": "ZebraMovement", "fields": {"Firstpoint": "../ZebraStop", "speed": 0.5}}],
                       "children": [{"name": "Body", "rotation": [0, 180, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": "zebra"}}]}]},
                      {"name": "ZebraStop", "position": [1.5, 0, 12]},
                      hint_mark([(14, 2), (22, 2), (29, 3)])]),
        Level(13, "The Sacristy", "Take the last key from the altar",
              "A passage, the sacristy where a nun sits at her desk, and the chancel with the last key on its altar.",
              rooms=[R("Passage", 0, 0, 20, 4, "stone", "stone"), R("Sacristy", 0, 4, 10, 14, "wood_floor", "wood_dark"),
                     R("Chancel", 10, 4, 24, 18, "stone", "stone"), R("Porch", 20, 0, 26, 4, "stone", "stone")],
              doors=[D("h", 4, 15, 1.6, "closed"), D("v", 20, 2), D("v", 10, 8, 1.6, "closed")],
              start=(1.5, 2, 90), end=(24, 2, 90),
              fogEnd=20,
              lamps=[(5, 2), (15, 2), (5, 9), (17, 10), (23, 2)],
              props=[P("altar", 17, 16.6), P("cross", 17, 17.8, 180, 1.4), P("pew", 14, 9), P("pew", 20, 9),
                     P("cabinet", 0.4, 8, 90), P("table", 3, 12.6), P("chair", 3, 11.6, 0)],
              enemies=[E("Nun", "nun", 3, 11.4, 90, "Sitting", seen=(6, 9))],
              things=[T("LastKey", 17, 15.2, "pickup", "key")],
              music="music-chapel", ambience="ambience-chapel"),
        Level(14, "The Cloister", "Cross the cloister to the gate",
              "Covered walks round an open garth where a nun paces, a nurse at the south-east corner; the gate is in the far corner.",
              rooms=[R("WalkS", 0, 0, 30, 4, "stone", "stone"), R("WalkN", 0, 26, 30, 30, "stone", "stone"),
                     R("WalkW", 0, 4, 4, 26, "stone", "stone"), R("WalkE", 26, 4, 30, 26, "stone", "stone"),
                     R("Garth", 4, 4, 26, 26, "cobbles", "stone", False), R("Gate", 30, 24, 34, 30, "cobbles", "stone")],
              opens=[("WalkS", "WalkW"), ("WalkS", "WalkE"), ("WalkN", "WalkW"), ("WalkN", "WalkE")],
              doors=[D("v", 30, 27, 2.4), D("h", 4, 15, 2.4), D("v", 4, 15, 2.4)],
              routes={"ToEnd": [(2, 27)]},
              start=(2, 2, 0), end=(32.5, 27, 90),
              exposure=1.8, ambientShare=0.6, fogEnd=18,
              lamps=[(2, 10), (2, 20), (15, 28), (28, 20), (28, 10), (15, 2)],
              props=[P("pillar", x, z) for x in (4, 10, 16, 22, 26) for z in (4, 26)] +
                    [P("pillar", x, z) for x in (4, 26) for z in (10, 16, 22)] + [P("cross", 15, 15, 0, 0)],
              enemies=[E("Nun", "nun", 10, 15, 90, "Patrolling", path=[(10, 15, 2), (20, 15, 2)], seen=(15, 11)),
                       E("Nurse", "nurse", 28, 2, 270, "Idle", seen=(24, 2))],
              things=[T("Exit", 32.5, 27, "exit")],
              music="music-night", ambience="ambience-wind"),
        Level(15, "The Isolation Ward", "Reach the stairs without waking the nun",
              "Single rooms off a corridor; in two of them a nun and a nurse sleep on the beds, eyes half open. The stairs are through the last room.",
              rooms=[R("Corridor", 0, 0, 4, 24, "linoleum"), R("CellA", 4, 0, 12, 8, "tiles_white"),
                     R("CellB", 4, 8, 12, 16, "tiles_white"), R("CellC", 4, 16, 12, 24, "tiles_white"),
                     R("Stairs", 4, 24, 14, 30, "concrete", "brick")],
              doors=[D("v", 4, 4, 1.6, "closed"), D("v", 4, 12, 1.6, "closed"), D("v", 4, 20, 1.6, "open"), D("h", 24, 10)],
              start=(2, 1.5, 0), end=(10, 28, 0),
              fogEnd=16,
              lamps=[(2, 6), (2, 18), (8, 4), (8, 12), (8, 20), (9, 27)],
              props=[P("bed", 10, 3.5), P("bed", 10, 12, 0), P("bed", 10.5, 19.5), P("cabinet", 11.6, 6.5, 270),
                     P("wheelchair", 6, 22.5, 90), P("trolley", 5, 1)],
              enemies=[E("Nun", "nun", 10, 12, 270, "Sitting_Sleeping", y=0.6, seen=(7, 12.5)),
                       E("Nurse", "nurse", 10, 3.5, 270, "Sitting_Sleeping", y=0.6, seen=(7, 4))],
              things=[T("Exit", 10, 28, "exit")],
              music="music-night", ambience="ambience-hum"),
        Level(16, "The Pharmacy", "Find the cellar hatch",
              "Records room, the pharmacy where a nun stands at the counter and a nurse in the corner, and the back passage with the hatch.",
              rooms=[R("Records", 0, 0, 10, 12, "wood_floor"), R("Pharmacy", 10, 0, 24, 12, "tiles_white"),
                     R("Back", 0, 12, 24, 18, "concrete", "brick")],
              doors=[D("h", 12, 5, 1.6, "closed"), D("v", 10, 3), D("h", 12, 14)],
              start=(2, 2, 45), end=(22, 16, 90), fogEnd=16,
              lamps=[(5, 6), (17, 6), (6, 15), (18, 15)],
              props=[P("shelf", 0.3, z, 90) for z in (3, 6, 9)] + [P("shelf", x, 11.6) for x in (7.5,)] +
                    [P("table", 15, 5, 90), P("shelf", 23.6, 3, 270), P("shelf", 23.6, 7, 270), P("crate", 1, 17), P("barrel", 12, 17.3)],
              enemies=[E("Nun", "nun", 19, 6, 270, "Idle", seen=(15, 8)),
                       E("Nurse", "nurse", 22.5, 1.5, 315, "Idle", seen=(20, 3))],
              things=[T("Exit", 22, 16, "exit")],
              music="music-night", ambience="ambience-hum"),
        Level(17, "The Old Ward", "Out by the back door, without waking the nurse",
              "The old ward at night: a nurse asleep on a bed in the middle aisle and a nun walking the beds. The linen corridor runs along the south wall.",
              rooms=[R("Ward", 0, 0, 24, 10, "linoleum"), R("Linen", 0, -4, 24, 0, "tiles_white"),
                     R("Porch", 24, 0, 30, 6, "concrete", "brick")],
              doors=[D("h", 0, 2), D("h", 0, 22), D("v", 24, 3)],
              start=(2, 5, 90), end=(28, 3, 90), hint="Take the linen corridor along the south wall.",
              fogEnd=15,
              lamps=[(6, 5), (18, 5), (12, -2), (27, 3)],
              props=[P("bed", x, 8.8, 90) for x in (4, 8, 16, 20)] + [P("bed", 12, 6.5, 90)] +
                    [P("bed", x, 1.2, 90) for x in (8, 12, 16)] + [P("shelf", x, -3.6) for x in (5, 11, 17)],
              enemies=[E("Nurse", "nurse", 12, 6.5, 180, "Sitting_Sleeping", y=0.6, seen=(12, 4)),
                       E("Nun", "nun", 9, 5, 90, "Patrolling", path=[(9, 5, 2), (15, 5, 2)], seen=(12, 3.5))],
              things=[T("Exit", 28, 3, "exit")],
              routes={"ToEnd": [(2, -2), (22, -2)]},
              music="music-night", ambience="ambience-wind",
              extras=[hint_mark([(2, -2), (12, -2), (22, -2)])]),
        Level(18, "The Bell Tower", "Climb out of the tower's east window",
              "The tower's base, where a nurse keeps a corner, and the stair hall; above, in the open belfry, a nun walks to the bell and stops there.",
              rooms=[R("Base", 0, 0, 12, 12, "stone", "stone"), R("StairHall", 12, 0, 20, 12, "stone", "stone"),
                     R("Belfry", 0, 12, 20, 20, "wood_floor", "stone", False)],
              doors=[D("v", 12, 6), D("h", 12, 4)],
              start=(2, 2, 75), end=(18.5, 9, 90),
              ambientShare=0.6, fogEnd=15,
              lamps=[(6, 6), (16, 6), (10, 16)],
              props=[P("bell", 10, 16, 0, 1.8), P("crate", 1, 11), P("barrel", 11, 1), P("pillar", 6, 6),
                     P("shelf", 19.6, 2, 270)],
              enemies=[E("Nun", "nun", 17, 17.5, 270, "Patrolling",
                         path=[(17, 17.5, 2), (10, 17.5, 0), (3, 17.5, "STOP")], seen=(5, 14)),
                       E("Nurse", "nurse", 2, 10.5, 135, "Idle", seen=(4, 8))],
              things=[T("Exit", 18.5, 9, "exit")],
              music="music-night", ambience="ambience-wind"),
        Level(19, "The Gate", "Escape by the gate",
              "The drive to the gatehouse: a nun sits in the porter's lodge, a nurse stands in the garden; the gate is open.",
              rooms=[R("Drive", 0, 0, 10, 40, "cobbles", "brick", False), R("Lodge", 10, 14, 18, 22, "wood_floor"),
                     R("Garden", -10, 20, 0, 30, "cobbles", "brick", False), R("Gatehouse", 0, 40, 10, 46, "stone", "stone")],
              doors=[D("v", 10, 16), D("v", 0, 25, 2.4), D("h", 40, 5, 2.4)],
              start=(5, 2, 0), end=(5, 44, 0),
              exposure=1.8, ambientShare=0.6, fogEnd=20,
              lamps=[(5, 10), (5, 30), (14, 18), (5, 43)],
              props=[P("car", 8, 6, 0), P("table", 15, 20), P("chair", 12, 19, 270), P("barrel", -9, 21), P("crate", -2, 29)],
              enemies=[E("Nun", "nun", 12.4, 19, 270, "Sitting", seen=(12, 16.5)),
                       E("Nurse", "nurse", -6, 25, 90, "Idle", seen=(-3, 25))],
              things=[T("Exit", 5, 44, "exit")],
              music="music-night", ambience="ambience-wind"),
    ]]


# The last level's end cinematic: the car drives to the gate and hands over to the witch and the gate camera.
END_CINEMATIC_EXTRAS = {
    19: [{"name": "Car", "position": [0, -0.9, -6], "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 2]}}, {"type": "Rigidbody", "fields": {"useGravity": False}},
            {"type": "CarMovement", "fields": {"speed": 3, "Firstpoint": "../CarStop", "witch": "../Witch", "camera2": "../GateCam"}},
            {"type": "MeshRenderer", "fields": {"mesh": "car"}}]},
         {"name": "Gate", "tag": "point2", "position": [0, -0.9, -2], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 0.5]}}]},
         {"name": "CarStop", "position": [0, -0.9, 2]},
         {"name": "Witch", "active": False, "position": [1.5, -1.5, -2], "scale": [0.5, 1.7, 0.5],
          "components": [{"type": "MeshRenderer", "fields": {"mesh": "Capsule", "color": [0.1, 0.1, 0.1]}}]},
         {"name": "GateCam", "active": False, "position": [0, 0.5, -6],
          "components": [{"type": "Camera", "fields": {"depth": 2, "fieldOfView": 55}}]}],
}


def footprints(points, spacing=0.75):
    """Left and right prints along the polyline, each turned the way the walk goes."""
    import math
    steps = []
    carry = 0.4
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, z1 - z0)
        dx, dz = (x1 - x0) / length, (z1 - z0) / length
        yaw = round(math.degrees(math.atan2(dx, dz)), 1) % 360
        t = carry
        while t < length:
            side = 0.14 if len(steps) % 2 else -0.14
            x, z = x0 + dx * t + dz * side, z0 + dz * t - dx * side
            steps.append((round(x, 3), round(z, 3), yaw))
            t += spacing
        carry = t - length
    prints = []
    for i, (x, z, yaw) in enumerate(steps):
        prints.append({"name": "Step%d" % i, "position": [x, 0.02, z], "rotation": [0, yaw, 0], "scale": [0.34, 1, 0.56],
                       "components": [{"type": "MeshRenderer", "fields": {
                           # A built-in plane's texture repeats once a metre: one print fills the quad.
                           "mesh": "Plane", "color": [1, 1, 1], "mainTexture": "footprint", "transparent": True,
                           "tiling": [2.941, 1.786, 0],
                           "castShadows": False,
                           "colors": [{"name": "_EmissionColor", "value": [0.25, 0.22, 0.12]}]}},
                           {"type": "FootStepEntity", "fields": {"GlowTexture": "footprint_glow", "NormalTexture": "footprint"}}]})
    return prints


def level_extras(number):
    if number != 0:
        return []
    trail = footprints([(3, 2), (8, 4.2), (13.2, 5.5), (26, 5.5), (31, 5.5)])
    return [
        {"name": "Tutorial", "active": False, "comment": "Footprints that light up one after another from the start to the way out.",
         "components": [{"type": "FootStepPath", "fields": {"SwitchTime": 0.15}}], "children": trail},
        {"name": "HallNun", "position": [32.5, 0, 9.3], "rotation": [0, 180, 0],
         "comment": "A still figure in the porch; level 0 starts without it.",
         "components": [{"type": "Animator", "fields": {"floatParameters": ["Forward"]}}] + pieces.figure("nun", [{"clip": "look"}])},
        {"name": "StartCin", "active": False, "position": [7, 2, 5], "rotation": [15, 60, 0],
         "comment": "Level 0 opens on the hall: a camera looking down the hall to the corridor.",
         "components": [{"type": "Camera", "fields": {"depth": 1, "fieldOfView": 55}}] if pieces.rich_components() else []},
    ]


# ---- The second mode's place ---------------------------------------------------------------

ARENA_AT = (-100.0, 0.0, 0.0)

ARENA = looked(Level(-1, "The Grounds", "Reach the garden gate",
              "The walled gardens behind the hospital, played in the second mode: the record's enemies walk the "
              "paths; the gate in the north-east corner ends the run.",
              rooms=[R("Yard", 0, 0, 12, 12, "cobbles", "brick", False), R("Garden", 12, 0, 36, 30, "cobbles", "brick", False),
                     R("Orchard", 0, 12, 12, 30, "cobbles", "brick", False)],
              doors=[D("v", 12, 6, 2.4), D("h", 12, 6, 2.4)],
              start=(3, 3, 45), end=(34, 28, 45),
              fogEnd=22,
              lamps=[(6, 6), (24, 15), (6, 24), (34, 28)], music="music-night", ambience="ambience-wind",
              props=[P("pillar", 20, z) for z in (6, 12, 18, 24)] + [P("crate", 30, 4), P("barrel", 2, 28),
                                                                     P("table", 6, 20), P("bench" if False else "pew", 24, 2)],
              enemies=[E("GardenNun", "nun", 18, 15, 0, "Patrolling", path=[(18, 9, 2), (18, 21, 2)], seen=(16, 15)),
                       E("GardenNurse", "nurse", 30, 12, 270, "Patrolling", path=[(30, 12, 2), (30, 20, 2)], seen=(28, 16)),
                       E("OrchardNun", "nun", 6, 27, 180, "Idle", seen=(6, 23))],
              things=[]))


def arena_record(n):
    """The second mode's record n: only its enemies come from it; they grow in number."""
    rec = {"Nun1": "Levels/Grounds/GardenNun" if n < 10 else "Levels/Grounds/OrchardNun", "LevelTime": 120}
    if n >= 5:
        rec["ScaryNurse"] = "Levels/Grounds/GardenNurse"
    return rec


def arena_extras():
    return [
        {"prefab": "level-exit", "name": "Gate", "position": [34, 0, 28],
         "comment": "The gate out of the gardens: in the second mode it completes the run.",
         "components": [{"type": "TriggerEvent", "fields": {"onEnter": [
             {"object": "Canvas/HUD", "component": "UIManager", "method": "LevelCOmplete"}]}}]},
        {"name": "Briefing", "layer": 2, "position": [3, 0, 3], "comment": "Says what the run is for as it begins.",
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 2, 3], "center": [0, 1, 0]}},
                        {"type": "triggerDialogue", "fields": {
                            "dialogue": "The garden gate in the far corner is open. Reach it unseen.",
                            "DialoguePanel": "Canvas/HUD/DialoguePanel", "dialogue_text": "Canvas/HUD/DialoguePanel/DialogueText"}}]},
    ]
