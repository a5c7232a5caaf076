#!/usr/bin/env python3
"""`quorvel-cli replay MAP REPLAY` plays a replay file on the map it names by
SHA-256 and prints exactly what `simulate` prints for that map with the
replay's keys; a replay of other bytes, of another engine version or a file
that is not a replay is refused with its reason (exit 2). The replay files are
written here from the format's description, not by the program."""
import hashlib
import pathlib
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
failures = []


def solution(level):
    for line in (ROOT / "assets" / "Levels" / f"{level}.txt").read_text().splitlines():
        if line.startswith("solution "):
            return line[len("solution "):]
    return ""


def replay_text(document, keys, engine=1, version=1):
    digest = hashlib.sha256(document).hexdigest()
    return f"quorvel-replay {version}\r\n# recorded by hand\nmap {digest}\nengine {engine}\nkeys {keys}\n"


with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    for level in ("Sample", "Looks", "Gallery"):
        doc_path = ROOT / "assets" / "Levels" / f"{level}.json"
        keys = solution(level)
        rp = tmp / f"{level}.replay"
        rp.write_text(replay_text(doc_path.read_bytes(), keys), newline="")
        played = subprocess.run([CLI, "replay", str(doc_path), str(rp), "--trace"], capture_output=True)
        simulated = subprocess.run([CLI, "simulate", str(doc_path), "--keys", keys, "--trace"], capture_output=True)
        if played.returncode != 0 or played.stdout != simulated.stdout:
            failures.append(f"{level}: replay differs from simulate (exit {played.returncode}): {played.stderr!r}")
        elif b'"complete":true' not in played.stdout.splitlines()[-1]:
            failures.append(f"{level}: the recorded solution does not clear it in the replay")

    sample = ROOT / "assets" / "Levels" / "Sample.json"
    looks = ROOT / "assets" / "Levels" / "Looks.json"
    cases = {
        "another map": (looks, replay_text(sample.read_bytes(), "1:+R"), "another map"),
        "another engine": (sample, replay_text(sample.read_bytes(), "1:+R", engine=7), "engine settings 7"),
        "a newer format": (sample, replay_text(sample.read_bytes(), "1:+R", version=2), "format 2"),
        "a bad key script": (sample, replay_text(sample.read_bytes(), "1:+X"), "bad key script"),
        "not a replay": (sample, sample.read_text(), "not a replay"),
    }
    for name, (doc, text, reason) in cases.items():
        rp = tmp / "bad.replay"
        rp.write_text(text)
        run = subprocess.run([CLI, "replay", str(doc), str(rp)], capture_output=True, text=True)
        if run.returncode != 2 or run.stdout or reason not in run.stderr:
            failures.append(f"{name}: exit {run.returncode}, out {run.stdout!r}, err {run.stderr!r}")
    usage = subprocess.run([CLI, "replay", str(sample)], capture_output=True, text=True)
    if usage.returncode != 1 or "usage" not in usage.stderr:
        failures.append(f"a missing replay argument: exit {usage.returncode}, {usage.stderr!r}")

for f in failures:
    print(f)
print("ok" if not failures else "FAILED")
sys.exit(1 if failures else 0)
