#!/usr/bin/env python3
"""`quorvel-cli simulate MAP... --jobs N` plays many maps in one process on N
threads and prints, in argument order, exactly the bytes of running each map
alone."""
import pathlib
import subprocess
import sys

CLI = sys.argv[1]
ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
maps = sorted((ROOT / "tests" / "determinism" / "levels").glob("*.json"))[::4][:24]
maps += sorted((ROOT / "assets" / "Levels").glob("*.json"))
args = ["--steps", "500", "--trace", "--keys", "5:+R 80:-R 90:+L 91:-L 93:+L 200:-L"]

alone = b"".join(subprocess.run([CLI, "simulate", str(m), *args], capture_output=True, check=True).stdout
                 for m in maps)
failures = []
for jobs in ("1", "8"):
    together = subprocess.run([CLI, "simulate", *map(str, maps), *args, "--jobs", jobs], capture_output=True)
    if together.returncode != 0:
        failures.append(f"--jobs {jobs}: exit {together.returncode}: {together.stderr.decode()}")
    elif together.stdout != alone:
        failures.append(f"--jobs {jobs}: output differs from the maps run alone")

# A bad map among good ones: the others still print, the reason is named, exit 2.
bad = ROOT / "build-jobs-missing.json"
mixed = subprocess.run([CLI, "simulate", str(maps[0]), str(bad), str(maps[1]), "--steps", "10", "--jobs", "2"],
                       capture_output=True, text=True)
if mixed.returncode != 2 or mixed.stdout.count('"steps":10') != 2 or str(bad) not in mixed.stderr:
    failures.append(f"a missing map among good ones: exit {mixed.returncode}, {mixed.stdout!r}, {mixed.stderr!r}")

for f in failures:
    print(f)
print(f"{len(maps)} maps; {'ok' if not failures else 'FAILED'}")
sys.exit(1 if failures else 0)
