#!/usr/bin/env python3
"""Consistency check of the object catalogue and the object templates.

    python3 assets/check_catalogue.py [ASSETS_DIR]

Checks that both files parse, that the catalogue holds exactly the agreed tile
ids with their kinds, that property records are well formed, that every
template a catalogue entry names exists, and that the physics set-up of the
templates matches what the tile kinds rely on (layers, tags, triggers, body
types, shapes). Prints every problem found and exits with status 1 if there
is any.
"""
import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

# --------------------------------------------------------------------------- agreed data
PROPERTY = {0, 1, 10, 11, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 100, 102, 103, 104, 105}
PROPERTY_TYPE = set(range(8))  # Int .. String
DIRECTION, COLOR, ITEM = 27, 103, 105
VECTOR4, VECTOR8 = 5, 6
ABILITY_PICKUPS = [1, 2, 4, 8, 16, 32, 64, 128, 256, 512]

LAYER = {"Default": 0, "Player": 6, "Normal": 7, "Elevator": 8, "Barrier": 9,
         "TransparentStarSwitch": 10, "Trap": 11, "LaserBeam": 12, "CannonBall": 13,
         "Whitehole": 14, "Blackhole": 15, "Portal": 16, "Item": 17, "ChainChild": 18,
         "Red": 19, "Destructible": 20, "RedBounce": 21, "Spark": 22, "RedBlue": 23,
         "Transparent": 24, "Accelerator": 25}
# Named query masks and the layers they are built from.
MASKS = {"IsNormal": (0x110080, ["Normal", "Portal", "Destructible"]),
         "ForWall": (0x19C080, ["Normal", "Whitehole", "Blackhole", "Portal", "Red", "Destructible"]),
         "ForLaser": (0x3DAD80, ["Normal", "Elevator", "TransparentStarSwitch", "Trap", "CannonBall", "Blackhole",
                                 "Portal", "ChainChild", "Red", "Destructible", "RedBounce"]),
         "ForWallSlide": (0x180, ["Normal", "Elevator"]),
         "ForMagnet": (0x3FC180, ["Normal", "Elevator", "Whitehole", "Blackhole", "Portal", "Item", "ChainChild",
                                  "Red", "Destructible", "RedBounce"]),
         "ForChain": (0x13C080, ["Normal", "Whitehole", "Blackhole", "Portal", "Item", "Destructible"]),
         "ForElevator": (0x318280, ["Normal", "Barrier", "Blackhole", "Portal", "Destructible", "RedBounce"]),
         "ForTeleport": (0x110180, ["Normal", "Elevator", "Portal", "Destructible"])}

# Tile id -> kind name. Classic spikes are 16-30 except 21, which is the pickup.
KINDS = {1: "Player", 2: "PlayerDummy", 11: "Star", 21: "Item",
         301: "DestructibleWhite", 302: "Jump", 303: "Spark", 304: "StarSwitch", 305: "Blink",
         306: "BlinkRed", 307: "Accelerator", 308: "RedBlue",
         402: "Shooter", 403: "Drop", 404: "Power", 405: "ShooterWays", 406: "ShooterWays",
         407: "Blackhole", 408: "Whitehole", 409: "Elevator", 410: "Portal",
         411: "WallSlide", 412: "WallSlide", 413: "WallSlide", 415: "TransparentSwitch", 416: "Transparent",
         501: "Move", 502: "Laser", 503: "Chain", 504: "LaserRotater90", 505: "LaserRotater",
         510: "ElectricWhite", 511: "Magnet",
         601: "Red", 602: "RedBounce", 603: "Cannon", 604: "Dagger", 605: "WallDagger", 606: "Asteroid"}
KINDS.update({i: "Normal" for i in (101, 102, 103, 111, 112, 113, 121, 122, 123)})
KINDS.update({i: "Spike" for i in (201, 202, 203, 204, 211, 212, 221, 222)})
KINDS.update({i: "Spike" for i in range(16, 31) if i != 21})
KINDS.update({i: "Spike" for i in range(152, 158)})
QUARTERS = {102, 112, 122, 202, 212, 222}
HALVES = {103, 113, 123}

# Templates that are obtained by name rather than through a catalogue id.
SPAWNED = {"ShadowPlayer": "ShadowPlayer", "PlayerSpin": None, "ReturnObject": None, "LaserChild": None,
           "ChainChild": None, "CannonBallChild": None, "AsteroidChild": "AsteroidChild"}

# Physics expectations per template (by the tile kind that uses it).
TRIGGER_KINDS = {"Star", "Item", "Spark", "StarSwitch", "Accelerator", "Blackhole", "Whitehole", "RedBlue",
                 "Dagger", "WallDagger"}
LAYER_OF_KIND = {"Player": "Player", "Star": "Item", "Item": "Item", "Normal": "Normal", "Spike": "Normal",
                 "DestructibleWhite": "Destructible", "Spark": "Spark", "StarSwitch": "TransparentStarSwitch",
                 "Blink": "Normal", "BlinkRed": "Normal", "Accelerator": "Accelerator", "RedBlue": "RedBlue",
                 "Blackhole": "Blackhole", "Whitehole": "Whitehole", "Elevator": "Elevator", "Portal": "Portal",
                 "Transparent": "Transparent", "Red": "Red", "RedBounce": "RedBounce", "Dagger": "Trap",
                 "WallDagger": "Trap", "Drop": "Normal", "Shooter": "Normal", "ShooterWays": "Normal"}
BODY_OF_KIND = {"Player": "Dynamic", "Drop": "Dynamic", "RedBounce": "Dynamic", "Red": "Kinematic",
                "Elevator": "Kinematic", "Dagger": "Kinematic", "WallDagger": "Kinematic"}
TAG_OF_KIND = {"Player": "Player", "Spike": "Spike", "Portal": "Portal", "Whitehole": "Whitehole"}
PRIORITY_OF_KIND = {"Shooter": 1, "ShooterWays": 2, "Blackhole": 5}

problems = []


def fail(where, text):
    problems.append(f"{where}: {text}")


def load(rel):
    path = os.path.join(ROOT, rel)
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        print(f"{rel}: cannot be read: {e}")
        sys.exit(1)


# --------------------------------------------------------------------------- catalogue
def check_property(where, r):
    p, t = r.get("Property"), r.get("Type")
    if p not in PROPERTY:
        fail(where, f"Property {p} is not a Property value")
    if t not in PROPERTY_TYPE:
        fail(where, f"Type {t} is not a PropertyType value")
    for key in ("Default", "Min", "Max"):
        if not isinstance(r.get(key), (int, float)) or isinstance(r.get(key), bool):
            fail(where, f"{key} must be a number")
            return
    for key in ("Public", "CanBeOff"):
        if not isinstance(r.get(key), bool):
            fail(where, f"{key} must be true or false")
    lo, hi, d = r["Min"], r["Max"], r["Default"]
    if lo > hi:
        fail(where, f"Min {lo} > Max {hi}")
    values = r.get("Values")
    if values:
        if len(set(values)) != len(values):
            fail(where, "Values has duplicates")
        if d not in values:
            fail(where, f"Default {d} is not one of Values")
        if any(v < lo or v > hi for v in values):
            fail(where, "Values outside [Min, Max]")
    elif not (lo <= d <= hi or (r.get("CanBeOff") and d == 0)):
        fail(where, f"Default {d} outside [Min, Max] = [{lo}, {hi}]")
    if p == DIRECTION:
        if t == VECTOR4 and values != [2, 6, 0, 4]:
            fail(where, "a four-way Direction lists right, left, up, down: [2, 6, 0, 4]")
        if t == VECTOR8 and (values is None or values[:4] != [2, 6, 0, 4] or sorted(values) != list(range(8))):
            fail(where, "an eight-way Direction lists 2, 6, 0, 4 first and then the diagonals")
        if t not in (VECTOR4, VECTOR8):
            fail(where, "Direction must be Vector4 or Vector8")
    if p == ITEM and values != ABILITY_PICKUPS:
        fail(where, f"Item values must be the pickup ability flags {ABILITY_PICKUPS}")


def check_catalogue(items):
    seen = {}
    for i, e in enumerate(items):
        tid = e.get("Id")
        where = f"Jsons/Objects.json Items[{i}] (Id {tid})"
        if not isinstance(tid, int) or not 1 <= tid <= 4095:
            fail(where, "Id must be an integer 1..4095")
            continue
        if tid in seen:
            fail(where, f"duplicate Id (first at Items[{seen[tid]}]) - the catalogue load stops on this")
        seen[tid] = i
        if tid in KINDS and e.get("Name") != KINDS[tid]:
            fail(where, f"Name {e.get('Name')!r}, expected {KINDS[tid]!r}")
        if not isinstance(e.get("AlwaysUp"), bool):
            fail(where, "AlwaysUp must be true or false")
        keys = [r.get("Property") for r in e.get("Properties", [])]
        if len(set(keys)) != len(keys):
            fail(where, "a property is listed twice")
        for j, r in enumerate(e.get("Properties", [])):
            check_property(f"{where} Properties[{j}]", r)
    missing = sorted(set(KINDS) - set(seen))
    extra = sorted(set(seen) - set(KINDS))
    if missing:
        fail("Jsons/Objects.json", f"ids without an entry: {missing}")
    if extra:
        fail("Jsons/Objects.json", f"ids not in the agreed list: {extra}")
    # The first entry of a shared name is what NameToId answers.
    first = {}
    for e in items:
        first.setdefault(e.get("Name"), e.get("Id"))
    for name, want in (("Normal", 101), ("Spike", 201), ("ShooterWays", 405), ("WallSlide", 411)):
        if first.get(name) != want:
            fail("Jsons/Objects.json", f"the first {name!r} entry should be id {want}, is {first.get(name)}")


# --------------------------------------------------------------------------- templates
def polygon_area(points):
    return 0.5 * sum(points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
                     for i in range(len(points)))


def is_convex(points):
    sign = 0
    n = len(points)
    for i in range(n):
        a, b, c = points[i], points[(i + 1) % n], points[(i + 2) % n]
        cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if abs(cross) < 1e-9:
            continue
        if sign == 0:
            sign = 1 if cross > 0 else -1
        elif (cross > 0) != (sign > 0):
            return False
    return True


def check_collider(where, c):
    shape = c.get("Shape")
    if shape == "Box":
        size = c.get("Size", [1, 1])
        if len(size) != 2 or min(size) <= 0:
            fail(where, f"box size {size} must be positive")
    elif shape == "Circle":
        if not c.get("Radius", 0) > 0:
            fail(where, "circle radius must be positive")
    elif shape == "Polygon":
        pts = c.get("Points", [])
        if not 3 <= len(pts) <= 8:
            fail(where, "a polygon has 3 to 8 points")
        elif abs(polygon_area(pts)) < 1e-4 or not is_convex(pts):
            fail(where, "polygon must be convex with a non-zero area")
    else:
        fail(where, f"unknown Shape {shape!r}")
    if not c.get("Trigger", False) and (c.get("Friction", 0) != 0 or c.get("Bounciness", 0) != 0):
        fail(where, "solid colliders have friction 0 and bounciness 0 (ball contacts set velocities themselves)")


def walk(o, where, fn):
    fn(o, where)
    for k, ch in enumerate(o.get("Children", [])):
        walk(ch, f"{where}/{ch.get('Name', k)}", fn)


def colliders_of(o):
    out = []
    walk(o, o["Name"], lambda n, w: out.extend((n, c) for c in n.get("Colliders", [])))
    return out


def check_template_tree(t):
    def one(o, where):
        if not isinstance(o.get("Name"), str) or not o["Name"]:
            fail(where, "every object has a name")
        layer = o.get("Layer")
        if not isinstance(layer, int) or not 0 <= layer <= 31:
            fail(where, f"Layer {layer} must be 0..31")
        elif layer not in LAYER.values():
            fail(where, f"Layer {layer} is not one of the named layers")
        b = o.get("Body")
        if b is not None and b.get("Type") not in ("Static", "Kinematic", "Dynamic"):
            fail(where, f"Body Type {b.get('Type')!r}")
        for k, c in enumerate(o.get("Colliders", [])):
            check_collider(f"{where} Colliders[{k}]", c)
        for k, s in enumerate(o.get("Sprites", [])):
            if not s.get("Sprite"):
                fail(f"{where} Sprites[{k}]", "sprite name missing")
            col = s.get("Color", [1, 1, 1, 1])
            if len(col) != 4 or any(not 0 <= v <= 1 for v in col):
                fail(f"{where} Sprites[{k}]", f"Color {col} must be four values 0..1")
    walk(t, t["Name"], one)


def face_covered(colliders, d):
    """A trigger box on the Trap layer that reaches past the face in grid direction d."""
    for owner, c in colliders:
        if owner.get("Layer") != LAYER["Trap"] or not c.get("Trigger") or c.get("Shape") != "Box":
            continue
        (ox, oy), (sx, sy) = c.get("Offset", [0, 0]), c["Size"]
        reach = ox * d[0] + oy * d[1] + (sx if d[0] else sy) / 2
        if reach > 0.5:
            return True
    return False


def check_templates(data, items):
    templates = data.get("Templates", [])
    by_name = {}
    for i, t in enumerate(templates):
        name = t.get("Name")
        if name in by_name:
            fail(f"Templates/Objects.json Templates[{i}]", f"duplicate template name {name!r}")
        by_name[name] = t
        check_template_tree(t)

    used = {}
    for e in items:
        prefab = e.get("Prefab") or e.get("Name")
        used.setdefault(prefab, []).append(e)
        if prefab not in by_name:
            fail(f"Id {e.get('Id')}", f"template {prefab!r} does not exist")
    for name, tag in SPAWNED.items():
        t = by_name.get(name)
        if t is None:
            fail("Templates/Objects.json", f"spawned-object template {name!r} is missing")
        elif tag and t.get("Tag") != tag:
            fail(name, f"Tag must be {tag!r}")
    for name in by_name:
        if name not in used and name not in SPAWNED:
            fail(name, "template used by no catalogue entry and spawned by nothing")

    for name, entries in used.items():
        t = by_name.get(name)
        if t is None:
            continue
        kind = entries[0]["Name"]
        ids = {e["Id"] for e in entries}
        tile = t.get("Tile", {})
        if tile.get("Id") not in ids:
            fail(name, f"Tile.Id {tile.get('Id')} is not an id using this template {sorted(ids)}")
        cols = colliders_of(t)
        root_cols = t.get("Colliders", [])
        if kind in LAYER_OF_KIND and t.get("Layer") != LAYER[LAYER_OF_KIND[kind]]:
            fail(name, f"layer {t.get('Layer')}, expected {LAYER_OF_KIND[kind]} ({LAYER[LAYER_OF_KIND[kind]]})")
        if kind in TAG_OF_KIND and t.get("Tag") != TAG_OF_KIND[kind]:
            fail(name, f"tag {t.get('Tag')!r}, expected {TAG_OF_KIND[kind]!r}")
        want_body = BODY_OF_KIND.get(kind)
        have_body = (t.get("Body") or {}).get("Type", "Static")
        if want_body and have_body != want_body:
            fail(name, f"body {have_body}, expected {want_body}")
        if tile.get("CollisionPriority", 0) != PRIORITY_OF_KIND.get(kind, 0):
            fail(name, f"CollisionPriority {tile.get('CollisionPriority')}, expected {PRIORITY_OF_KIND.get(kind, 0)}")
        if kind in TRIGGER_KINDS and (not root_cols or not all(c.get("Trigger") for c in root_cols)):
            fail(name, "meets the ball through a trigger: its colliders must be triggers")
        if kind in ("Normal", "Spike", "Jump", "Power", "TransparentSwitch", "Portal", "Shooter", "ShooterWays",
                    "Cannon", "Laser", "Chain", "Magnet", "Move", "WallSlide", "DestructibleWhite") \
                and (not root_cols or root_cols[0].get("Trigger")):
            fail(name, "a solid block: its first collider must be solid")
        if ids & QUARTERS:
            pts = sorted(map(tuple, root_cols[0].get("Points", [])))
            if pts != sorted([(-0.5, -0.5), (-0.5, 0.5), (0.5, 0.5)]):
                fail(name, "a quarter fills the corner between up and left: points (-0.5,-0.5), (-0.5,0.5), (0.5,0.5)")
        if ids & HALVES:
            c = root_cols[0]
            if c.get("Size") != [1, 0.5] or c.get("Offset") != [0, 0.25]:
                fail(name, "a half block is the half-height box on its facing side")
        if kind == "Spike":
            dirs = tile.get("SpikeDirections")
            if not dirs:
                fail(name, "SpikeDirections missing")
            elif not ids & QUARTERS:
                for d in dirs:
                    if not face_covered(cols, d):
                        fail(name, f"no dead trigger (layer Trap) reaching past the spiked face {d}")
            if not any(o.get("Layer") == LAYER["Trap"] and c.get("Trigger") for o, c in cols):
                fail(name, "no dead trigger on the Trap layer")
        if kind in ("LaserRotater90", "LaserRotater"):
            angles = tile.get("Angles", [])
            if not angles or angles[0] != [0, 1]:
                fail(name, "Angles must start with the up port (0, 1)")
        if kind == "WallSlide" and not isinstance(tile.get("SlideFaces"), dict):
            fail(name, "SlideFaces missing")

    player = by_name.get("Player", {})
    pc = (player.get("Colliders") or [{}])[0]
    if not (player.get("Layer") == 6 and player.get("Tag") == "Player"
            and pc.get("Shape") == "Circle" and pc.get("Radius") == 0.2 and not pc.get("Trigger")):
        fail("Player", "the ball is a solid circle of radius 0.2 on layer 6 tagged Player")

    # Layer table: every named layer once, exceptions symmetric, masks as agreed.
    table = {l["Name"]: l for l in data.get("Layers", [])}
    for name, number in LAYER.items():
        if table.get(name, {}).get("Layer") != number:
            fail("Layers", f"{name} must be layer {number}")
    for name, l in table.items():
        for other in l.get("Ignores", []):
            if name not in table.get(other, {}).get("Ignores", []):
                fail("Layers", f"{name} ignores {other} but not the other way round")
    for mask_name, (value, layers) in MASKS.items():
        if sum(1 << table[n]["Layer"] for n in layers if n in table) != value:
            fail("Layers", f"{mask_name} does not come out as {value:#x}")


def main():
    catalogue = load("Jsons/Objects.json")
    templates = load("Templates/Objects.json")
    items = catalogue.get("Items", [])
    check_catalogue(items)
    check_templates(templates, items)
    if problems:
        print("\n".join(problems))
        print(f"{len(problems)} problem(s)")
        return 1
    print(f"ok: {len(items)} catalogue entries, {len(templates.get('Templates', []))} templates")
    return 0


if __name__ == "__main__":
    sys.exit(main())
