#!/usr/bin/env python3
"""Traces every level of the determinism corpus and compares with the manifest.

The corpus is the drawn levels of the scenario tests (captured with
QUORVEL_CAPTURE_DIR, each with its key script) and the demo maps. Each is
simulated with --trace; the SHA-256 of the whole output is kept per level in
manifest.txt. The same documents and scripts must give the same bytes on
every build: a difference is a change of behaviour.

    trace_corpus.py CLI            check against the manifest (exit 1 on a difference)
    trace_corpus.py CLI --write    rewrite the manifest
"""
import concurrent.futures
import hashlib
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
STEPS = "1500"


def corpus():
    items = []
    for doc in sorted((HERE / "levels").glob("*.json")):
        keys_file = doc.with_suffix(".keys")
        keys = keys_file.read_text().strip() if keys_file.exists() else ""
        items.append((doc.stem, doc, keys))
    for doc in sorted((ROOT / "assets" / "Levels").glob("*.json")):
        items.append(("demo." + doc.stem, doc, "10:+R 120:-R 150:+L 300:-L 330:+R 331:-R 333:+R 360:-R"))
    return items


def trace(cli, doc, keys):
    cmd = [cli, "simulate", str(doc), "--trace", "--steps", STEPS]
    if keys:
        cmd += ["--keys", keys]
    out = subprocess.run(cmd, capture_output=True, check=True).stdout
    return hashlib.sha256(out).hexdigest()


def main():
    cli = sys.argv[1]
    write = "--write" in sys.argv[2:]
    items = corpus()
    with concurrent.futures.ThreadPoolExecutor() as pool:
        hashes = list(pool.map(lambda it: trace(cli, it[1], it[2]), items))
    lines = [f"{name} {h}" for (name, _, _), h in zip(items, hashes)]
    manifest = HERE / "manifest.txt"
    if write:
        manifest.write_text("\n".join(lines) + "\n")
        print(f"wrote {len(lines)} traces")
        return 0
    want = dict(l.split(" ", 1) for l in manifest.read_text().split("\n") if l)
    bad = [f"{name}: trace changed" for (name, _, _), h in zip(items, hashes) if want.get(name) != h]
    bad += [f"{name}: missing from the corpus" for name in want if name not in {i[0] for i in items}]
    for b in bad:
        print(b)
    print(f"{len(items) - len(bad)} of {len(items)} traces as recorded")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
