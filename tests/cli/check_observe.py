#!/usr/bin/env python3
"""`quorvel-cli simulate --tiles --events` on small maps written here: the
tile and event lines tell what the tiles did on the step they did it, adding
them changes none of the other lines, and --jobs gives the same bytes."""
import base64
import gzip
import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
# Catalogue ids; the kinds' default properties: a power switch starts on.
LEGEND = {'P': 1, '#': 101, '*': 11, 'S': 404, 'k': 303}


def document(rows):
    h, w = len(rows), len(rows[0])
    words = [0] * (w * h)
    for r, row in enumerate(rows):
        for x, c in enumerate(row):
            if c in LEGEND:
                words[(h - 1 - r) * w + x] = LEGEND[c]
    pack = lambda b: base64.b64encode(gzip.compress(b, mtime=0)).decode()
    return {"version": 214, "width": w, "height": h,
            "tile": [{"x": 0, "y": 0, "width": w, "height": h,
                      "data": pack(b''.join(struct.pack('<I', v) for v in words)), "property": None}],
            "background": None}


def write(rows):
    fd, path = tempfile.mkstemp(suffix='.json')
    with os.fdopen(fd, 'w') as f:
        json.dump(document(rows), f)
    return path


def run(paths, *args):
    r = subprocess.run([CLI, "simulate", *paths, *args], capture_output=True, timeout=300)
    return r.returncode, r.stdout, r.stderr.decode()


def parse(out):
    return [json.loads(l) for l in out.decode().splitlines()]


failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def changes(lines, pick, key):
    """(step, value) each time the picked tile's state field changes."""
    seen, prev = [], object()
    for d in lines:
        if "tile" in d and pick(d) and d["state"].get(key) != prev:
            prev = d["state"].get(key)
            seen.append((d["step"], prev))
    return seen


# A power switch under the ball: the landing is a Top contact on it, and the
# switch and the spark it powers both turn off on that same step.
POWER = [".....", "..P..", ".....", "..S..", "k....", "#####"]
power = write(POWER)
code, out, err = run([power], "--steps", "40", "--tiles", "--events")
check(code == 0, f"power map: exit {code}: {err}")
lines = parse(out)
contacts = [d for d in lines if d.get("event") == "contact"]
check(len(contacts) == 1, f"one contact expected before the ball bounces back: {contacts}")
landing = contacts[0]["step"] if contacts else -1
if contacts:
    c = contacts[0]
    check(c["id"] == 404 and c["name"] == "Power" and c["cell"] == [2, 2], f"contact names the switch: {c}")
    check(c["side"] == "Top" and c["ball"] == "Player", f"contact is a landing on top: {c}")
    check(c["normal"][1] < 0, f"normal points from the ball down into the switch: {c}")
switch = changes(lines, lambda d: d["id"] == 404, "on")
spark = changes(lines, lambda d: d["id"] == 303, "on")
check(switch == [(0, True), (landing, False)], f"switch toggles on the landing step {landing}: {switch}")
check(spark == [(0, True), (landing, False)], f"spark follows on the landing step {landing}: {spark}")
# The tiles of the map in grid order (x, then y), the same set every step.
tiles0 = [(d["tile"], d["cell"]) for d in lines if d.get("step") == 0 and "tile" in d]
check([cell for _, cell in tiles0] == sorted(cell for _, cell in tiles0), f"tiles in column order: {tiles0}")
check(len(tiles0) == 8, f"5 floor blocks, the ball, the switch, the spark: {len(tiles0)} tile lines")
# Line order within a step: the step line, its events, then its tiles.
kinds = ["step" if "x" in d else "event" if "event" in d else "tile" for d in lines if d.get("step") == landing]
check(kinds == sorted(kinds, key=["step", "event", "tile"].index), f"order within a step: {kinds}")

# A star: its collected state, the "Star" cue and the star effect at the
# star's cell all come on one step; the tile stays listed, inactive.
STAR = ["...........", "........*..", ".P.........", "###########"]
star = write(STAR)
code, out, err = run([star], "--steps", "150", "--keys", "0:+R", "--tiles", "--events")
check(code == 0, f"star map: exit {code}: {err}")
lines = parse(out)
collected = changes(lines, lambda d: d["id"] == 11, "collected")
check(len(collected) == 2 and collected[0] == (0, False) and collected[1][1] is True, f"star collected once: {collected}")
step = collected[1][0] if len(collected) == 2 else -1
cues = [d for d in lines if d.get("event") == "cue" and d["name"] == "Star"]
effects = [d for d in lines if d.get("event") == "effect" and d["name"] == "StarEffect"]
check([d["step"] for d in cues] == [step], f"Star cue on the collecting step {step}: {cues}")
check([(d["step"], d["position"]) for d in effects] == [(step, [8.0, 2.0])], f"star effect at the star: {effects}")
after = [d for d in lines if "tile" in d and d["id"] == 11 and d["step"] == step]
check(after and after[0]["active"] is False, f"the collected star is listed inactive: {after}")
check(lines[-1]["complete"] is True and lines[-1]["stars"] == {"total": 1, "collected": 1}, "star map completes")

# Observing changes nothing: with --tiles --events the step and result lines
# are byte for byte those of --trace, on drawn levels with many kinds.
levels = sorted((ROOT / "tests" / "determinism" / "levels").glob("*.json"))
picked = [m for m in levels if m.name.split(".")[0] in ("Lasers", "Launchers", "ChainMagnet", "Hazards")][::5]
picked += sorted((ROOT / "assets" / "Levels").glob("*.json"))
keys = ["--steps", "300", "--keys", "5:+R 80:-R 90:+L 91:-L 93:+L 200:-L"]
for m in picked:
    _, plain, _ = run([str(m)], "--trace", *keys)
    code, full, err = run([str(m)], "--tiles", "--events", *keys)
    kept = b"".join(l + b"\n" for l in full.splitlines() if b'"tile":' not in l and b'"event":' not in l
                    and b'"spawned":' not in l)
    check(code == 0 and kept == plain, f"{m.name}: observing changed the trace ({code}, {err})")

# --jobs 4 prints exactly what the maps print one at a time.
maps = [power, star] + [str(m) for m in picked[:6]]
args = ["--steps", "200", "--keys", "0:+R", "--tiles", "--events"]
alone = b"".join(run([m], *args)[1] for m in maps)
code, together, err = run(maps, *args, "--jobs", "4")
check(code == 0 and together == alone, f"--jobs 4 differs from single runs ({code}, {err})")

# The usage names every line kind; without paths it is an error.
code, out, _ = run(["--help"])
text = out.decode()
check(code == 0 and all(s in text for s in ('"event":"contact"', '"tile":k', '"spawned":k', '"steps":N')),
      "--help prints every line format")
check(run([])[0] == 1, "no map is a usage error")
check(text in (ROOT / "docs" / "cli.md").read_text(), "docs/cli.md carries the --help text as printed")

for p in (power, star):
    os.unlink(p)
for f in failures:
    print(f)
print(f"{len(picked)} levels observed; {'ok' if not failures else 'FAILED'}")
sys.exit(1 if failures else 0)
