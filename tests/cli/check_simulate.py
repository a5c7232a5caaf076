#!/usr/bin/env python3
"""Checks `quorvel-cli simulate` on fresh maps written here: the output
shape, the ball's motion rules seen through --trace, scripted keys, stars,
completion, deaths and the error exits."""
import base64
import gzip
import json
import os
import struct
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
LEGEND = {'P': 1, '#': 101, '*': 11, '^': 201, 'v': 201 | 4 << 12, 'J': 302}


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


def simulate(rows, *args):
    fd, path = tempfile.mkstemp(suffix='.json')
    with os.fdopen(fd, 'w') as f:
        json.dump(document(rows) if isinstance(rows, list) else rows, f)
    r = subprocess.run([CLI, "simulate", path, *args], capture_output=True, text=True, timeout=120)
    os.unlink(path)
    return r


failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


FLOOR = ["...........", "...........", ".P.........", "###########"]

# The trace: one line per iteration with the keys in order, then the result.
r = simulate(FLOOR, "--steps", "60", "--trace", "--keys", "10:+R")
check(r.returncode == 0, f"simulate exit {r.returncode}: {r.stderr}")
lines = [json.loads(l) for l in r.stdout.splitlines()]
check(len(lines) == 61, f"expected 60 trace lines and a result, got {len(lines)}")
check(list(lines[0].keys()) == ["step", "x", "y", "vx", "vy", "dead", "abilities", "playing"], "trace keys")
result = lines[-1]
check(list(result.keys()) == ["steps", "complete", "playTime", "deaths", "ball", "stars"], "result keys")
check(list(result["ball"].keys()) == ["x", "y", "vx", "vy", "dead", "abilities"], "ball keys")
trace = lines[:-1]
# Bounces leave the floor at exactly 8.5.
ups = [t["vy"] for a, t in zip(trace, trace[1:]) if a["vy"] <= 0 < t["vy"]]
check(ups and all(v == 8.5 for v in ups), f"bounce speeds {ups}")
# From rest, the first controlled step gives four ticks at once (4 x 26.4 x 0.02), then one tick per step.
vxs = [t["vx"] for t in trace]
first = next(i for i, v in enumerate(vxs) if v != 0)
check(abs(vxs[first] - 2.112) < 1e-5, f"first controlled speed {vxs[first]}")
check(abs(vxs[first + 1] - 2.64) < 1e-5, f"second controlled speed {vxs[first + 1]}")
check(max(vxs) <= 4.0 + 1e-6 and abs(vxs[first + 4] - 4.0) < 1e-6, "speed caps at 4")

# Releasing brakes by 7.2 x 0.02 per step to exactly 0.
r = simulate(FLOOR, "--steps", "80", "--trace", "--keys", "0:+R 30:-R")
trace = [json.loads(l) for l in r.stdout.splitlines()][:-1]
tail = [t["vx"] for t in trace[34:]]
check(tail[-1] == 0.0 and all(b <= a for a, b in zip(tail, tail[1:])), f"braking {tail[:6]}")
steps = [round(a - b, 5) for a, b in zip(tail, tail[1:]) if b > 0]
check(all(abs(s - 0.144) < 1e-4 for s in steps), f"braking steps {steps[:5]}")

# Holding right collects the star: complete, the play time reported.
r = simulate(["...........", "........*..", ".P.........", "###########"], "--steps", "400", "--keys", "0:+R")
res = json.loads(r.stdout.splitlines()[-1])
check(res["complete"] and res["stars"] == {"total": 1, "collected": 1} and res["playTime"] > 0, f"star run {res}")

# Falling off the edge kills and restarts; a key held through it moves the ball again.
r = simulate(["...........", ".........P.", "..........."], "--steps", "200", "--trace", "--keys", "0:+R")
trace = [json.loads(l) for l in r.stdout.splitlines()]
res = trace[-1]
check(res["deaths"] >= 1, f"deaths {res['deaths']}")
revived = [t for a, t in zip(trace, trace[1:-1]) if a["dead"] and not t["dead"]]
check(revived, "the ball comes back after a death")

# A spike pointing down kills a ball from below.
r = simulate(["..v..", ".....", "..P..", "#####"], "--steps", "60")
check(json.loads(r.stdout.splitlines()[-1])["deaths"] >= 1, "spike from below")

# Errors: bad keys and steps are usage errors (1); unreadable documents exit 2.
check(simulate(FLOOR, "--keys", "5:+X").returncode == 1, "bad key must exit 1")
check(simulate(FLOOR, "--steps", "-3").returncode == 1, "bad steps must exit 1")
bad = document(FLOOR)
bad["tile"][0]["data"] = "AAAA"
r = simulate(bad)
check(r.returncode == 2 and r.stderr.strip() and not r.stdout, "unreadable document must exit 2")

# Determinism: the same map and timeline give the same trace.
a = simulate(FLOOR, "--steps", "500", "--trace", "--keys", "3:+R 90:-R 91:+L 200:-L").stdout
b = simulate(FLOOR, "--steps", "500", "--trace", "--keys", "3:+R 90:-R 91:+L 200:-L").stdout
check(a == b, "two runs differ")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("simulate behaves as specified on fresh maps")
