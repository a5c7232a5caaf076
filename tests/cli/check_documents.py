#!/usr/bin/env python3
"""Checks `quorvel-cli decode` and `quorvel-cli roundtrip` against a reading
of the map document format written here from scratch (Base64, gzip, little
endian words), on documents generated here: random grids, properties and
backgrounds, plus the damaged documents the reader must refuse."""
import base64
import gzip
import json
import random
import struct
import subprocess
import sys
import tempfile
import os

CLI = sys.argv[1]


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def pack(data: bytes) -> str:
    return base64.b64encode(gzip.compress(data, mtime=0)).decode()


def unpack(text):
    return gzip.decompress(base64.b64decode(text, validate=True))


def make_document(rng, width, height, with_background):
    words = [0] * (width * height)
    cells = {}
    for i in range(width * height):
        if rng.random() < 0.4:
            gid = rng.choice([1, 11, 21, 101, 102, 201, 302, 405, 501, 4095])
            direction = rng.randrange(8)
            color = rng.choice([0, 0xFFFF, 0xFC00, 0x83E0, rng.randrange(0x8000, 0x10000)])
            extra = rng.choice([0, 0, 0x8000])  # bit 15 is outside the id and direction
            words[i] = gid | direction << 12 | extra | color << 16
    prop = bytearray()
    for _ in range(rng.randrange(0, 12)):
        x, y = rng.randrange(width), rng.randrange(height)
        pairs = [(rng.randrange(1, 120), rng.choice([0.125, 0.375, 1.5, 2.0, 0.333, -3.25, rng.uniform(-50, 50)]))
                 for _ in range(rng.randrange(0, 4))]
        prop += bytes([x, y, len(pairs)])
        for key, value in pairs:
            prop += bytes([key]) + struct.pack('<f', value)
    if rng.random() < 0.3 and prop:
        prop = prop[:-rng.randrange(1, 4)]  # a record cut short keeps what was read
    doc = {"version": 214, "width": width, "height": height,
           "tile": [{"x": 0, "y": 0, "width": width, "height": height,
                     "data": pack(b''.join(struct.pack('<I', w) for w in words)),
                     "property": pack(bytes(prop)) if prop or rng.random() < 0.5 else None}],
           "background": None}
    if with_background:
        bw, bh = rng.randrange(1, 2 * width + 10), rng.randrange(1, 2 * height + 10)
        pixels = [rng.choice([0, 0, 0xFC00, 0x0001, 0xFFFF]) for _ in range(bw * bh)]
        doc["background"] = [{"x": 0, "y": 0, "width": bw, "height": bh, "size": 0, "alpha": 0.6,
                              "data": pack(b''.join(struct.pack('<H', p) for p in pixels))}]
    return doc


def round2(v):
    return f32(f32(round(f32(v * 100))) / 100)


def expected_decode(doc):
    layer = doc["tile"][0]
    w, h = layer["width"], layer["height"]
    raw = unpack(layer["data"])
    cells = []
    for y in range(h):
        for x in range(w):
            word = struct.unpack_from('<I', raw, 4 * (y * w + x))[0]
            if word:
                cells.append({"x": x, "y": y, "raw": word})
    props = {}
    order = []
    if layer.get("property"):
        s = unpack(layer["property"])
        i = 0
        while i + 3 <= len(s):
            x, y, n = s[i], s[i + 1], s[i + 2]
            i += 3
            key = x * 256 + y
            if key not in props:
                props[key] = []
                order.append(key)
            for _ in range(n):
                if i + 5 > len(s):
                    i = len(s)
                    break
                k = s[i]
                v = struct.unpack_from('<f', s, i + 1)[0]
                i += 5
                props[key].append([k, round2(v)])
    background = None
    if doc.get("background"):
        bl = doc["background"][0]
        bw, bh = min(bl["width"], 2 * doc["width"]), min(bl["height"], 2 * doc["height"])
        s = unpack(bl["data"])
        words = []
        for y in range(bh):
            for x in range(bw):
                word = struct.unpack_from('<H', s, 2 * (y * bw + x))[0]
                if word:
                    words.append([x, y, word])
        background = {"width": bw, "height": bh, "alpha": f32(bl["alpha"]), "words": words}
    return {"cells": cells, "properties": {k: props[k] for k in sorted(order)}, "background": background}


def run(command, path):
    return subprocess.run([CLI, command, path], capture_output=True, text=True, timeout=60)


def write(doc_text):
    fd, path = tempfile.mkstemp(suffix='.json')
    with os.fdopen(fd, 'w') as f:
        f.write(doc_text)
    return path


failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def compare_decode(doc, seed):
    path = write(json.dumps(doc))
    r = run("decode", path)
    os.unlink(path)
    check(r.returncode == 0, f"seed {seed}: decode exit {r.returncode}: {r.stderr}")
    if r.returncode != 0:
        return
    got = json.loads(r.stdout)
    want = expected_decode(doc)
    check(got["width"] == doc["width"] and got["height"] == doc["height"], f"seed {seed}: size")
    check(got["cells"] == want["cells"], f"seed {seed}: cells differ")
    got_props = {p["x"] * 256 + p["y"]: [[k, f32(v)] for k, v in p["pairs"]] for p in got["properties"]}
    check(got_props == want["properties"], f"seed {seed}: properties differ\n{got_props}\n{want['properties']}")
    if want["background"] is None:
        check(got["background"] is None, f"seed {seed}: background should be null")
    else:
        gb = got["background"]
        check(gb is not None and gb["width"] == want["background"]["width"]
              and gb["height"] == want["background"]["height"]
              and f32(gb["alpha"]) == want["background"]["alpha"]
              and gb["words"] == want["background"]["words"], f"seed {seed}: background differs")


rng = random.Random(20261223)
for seed in range(40):
    compare_decode(make_document(rng, rng.randrange(1, 46), rng.randrange(1, 16), rng.random() < 0.5), seed)

# Documents the reader must refuse, each with exit code 2 and a reason.
good = make_document(random.Random(1), 5, 4, True)
bad = []
d = json.loads(json.dumps(good)); d["tile"] = []; bad.append(("no tile layer", d))
d = json.loads(json.dumps(good)); d["tile"][0]["data"] = "!!!notbase64"; bad.append(("bad base64", d))
d = json.loads(json.dumps(good)); d["tile"][0]["data"] = base64.b64encode(b"not gzip").decode(); bad.append(("bad gzip", d))
d = json.loads(json.dumps(good)); d["tile"][0]["data"] = pack(b"\0" * 12); bad.append(("short stream", d))
d = json.loads(json.dumps(good)); d["tile"][0]["width"] = 9; d["tile"][0]["data"] = pack(b"\0" * 4 * 36); bad.append(("grid wider than the size", d))
d = json.loads(json.dumps(good)); d["background"][0]["data"] = None; bad.append(("background without data", d))
for what, doc in bad:
    path = write(json.dumps(doc))
    for command in ("decode", "roundtrip"):
        r = run(command, path)
        check(r.returncode == 2 and r.stderr.strip() != "" and r.stdout == "", f"{what}: {command} exit {r.returncode}")
    os.unlink(path)
path = write("{ not json")
check(run("decode", path).returncode == 2, "broken JSON must exit 2")
os.unlink(path)

# roundtrip: the writer's exact shape (key order, no indentation, version 214).
doc = make_document(random.Random(7), 12, 6, True)
path = write(json.dumps(doc))
r = run("roundtrip", path)
os.unlink(path)
check(r.returncode == 0, f"roundtrip exit {r.returncode}: {r.stderr}")
if r.returncode == 0:
    text = r.stdout.strip()
    check("\n" not in text and ": " not in text, "roundtrip output is indented")
    out = json.loads(text, object_pairs_hook=lambda pairs: pairs)
    check([k for k, _ in out] == ["version", "width", "height", "tile", "background"], "document key order")
    top = dict(out)
    check(top["version"] == 214 and top["width"] == 12 and top["height"] == 6, "version and size")
    layer = top["tile"][0]
    check([k for k, _ in layer] == ["x", "y", "width", "height", "data", "property"], "tile layer key order")
    bg = top["background"][0]
    check([k for k, _ in bg] == ["x", "y", "width", "height", "size", "alpha", "data"], "background key order")



def run_text(command, text):
    path = write(text)
    r = run(command, path)
    os.unlink(path)
    return r


def refused(r):
    """Exit 2, nothing on standard output, the reason as the last line of standard error."""
    lines = r.stderr.strip().splitlines()
    return r.returncode == 2 and r.stdout == "" and lines != [] and lines[-1].startswith("quorvel-cli ")


# A background clamped to no columns by a tile grid with none, but with rows:
# every command takes it, and roundtrip writes the layer as declared.
doc = {"version": 214, "width": 3, "height": 2,
       "tile": [{"x": 0, "y": 0, "width": 0, "height": 2, "data": pack(b""), "property": None}],
       "background": [{"x": 0, "y": 0, "width": 4, "height": 2, "size": 0, "alpha": 0.6, "data": pack(b"")}]}
r = run_text("roundtrip", json.dumps(doc))
check(r.returncode == 0, f"roundtrip of a background with no columns: exit {r.returncode}: {r.stderr}")
if r.returncode == 0:
    back = json.loads(r.stdout)
    check(back["width"] == 3 and back["height"] == 2, "roundtrip keeps the size")
    check([back["background"][0][k] for k in ("width", "height")] == [0, 2], "background written as declared")
    check(run_text("decode", r.stdout).returncode == 0, "roundtrip output decodes")
r = run_text("simulate", json.dumps(doc))
check(r.returncode == 0, f"simulate of a background with no columns: exit {r.returncode}")

# Documents the format holds but the game map does not: decode reads them,
# simulate and roundtrip refuse them with the limit as the reason.
for width, height, limit in ((46, 15, "45"), (45, 16, "15"), (255, 255, "45")):
    d = make_document(random.Random(width * height), width, height, False)
    text = json.dumps(d)
    check(run_text("decode", text).returncode == 0, f"decode {width}x{height}")
    for command in ("simulate", "roundtrip"):
        r = run_text(command, text)
        check(refused(r) and "at most " + limit in r.stderr, f"{command} {width}x{height}: exit {r.returncode}: {r.stderr}")
d = make_document(random.Random(3), 45, 15, False)
for command in ("simulate", "roundtrip"):
    check(run_text(command, json.dumps(d)).returncode == 0, f"{command} of the largest map")

# Document size: a real map with a large ignored member up to the cap is read,
# a byte over the cap is refused before parsing.
CAP = 4 << 20
d = make_document(random.Random(4), 25, 15, True)
base = json.dumps(d)
filler = CAP - len(base) - len(',"notes":[]')
numbers = ",".join(["1"] * (filler // 2))
under = base[:-1] + ',"notes":[' + numbers + ']}'
check(len(under) <= CAP, "filler under the cap")
r = run_text("decode", under)
check(r.returncode == 0, f"decode of a document at the cap: exit {r.returncode}: {r.stderr[-200:]}")
over = base[:-1] + ' ' * (CAP + 1 - len(base)) + '}'
r = run_text("decode", over)
check(refused(r) and str(CAP) in r.stderr, f"decode over the cap: exit {r.returncode}: {r.stderr}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("documents checked: decode and roundtrip agree with the format")
