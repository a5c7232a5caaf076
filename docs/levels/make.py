#!/usr/bin/env python3
"""Draws the campaign's content sheet with the game's own renderer.

    docs/levels/make.py [BUILD_DIR]      (default build/release)

For every world of levels/campaign.txt: a picture of each level, easy and hard
side by side, as the game draws it at the start of play (the whole width of
the map in view), put together into docs/levels/world-N.jpg; and
docs/levels/README.md: each level's title, size, the tile kinds it brings
into the campaign, and the par times (the play times of the recorded clears,
from `quorvel-cli campaign`). Needs ImageMagick's montage (installed from
Debian's packages when missing). No display is needed.
"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
HERE = ROOT / "docs" / "levels"
CELL = 30  # pixels per cell in the pictures before they are scaled down


def campaign(manifest):
    worlds = []
    for raw in manifest.read_text().splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "world":
            worlds.append({"name": rest.strip(), "levels": []})
        elif word == "level":
            easy, hard = rest.split()
            worlds[-1]["levels"].append((manifest.parent / easy, manifest.parent / hard))
    return worlds


def source_facts(path):
    legend = {}
    rows = []
    title = ""
    in_map = False
    for line in path.read_text().splitlines():
        if in_map:
            if line:
                rows.append(line)
            continue
        if line.startswith("#") and not title:
            # "# Title: what the level is about" -> "Title"
            title = line.lstrip("# ").strip().split(":")[0].strip()
        elif line.startswith("legend "):
            parts = line.split()
            legend[parts[1]] = int(parts[2])
        elif line.strip() == "map":
            in_map = True
    ids = {legend[ch] for row in rows for ch in row if ch in legend}
    return {"title": title, "width": len(rows[0]) if rows else 0, "height": len(rows), "ids": ids}


def ensure_montage():
    if shutil.which("montage"):
        return
    subprocess.run(["apt-get", "update"], check=True)
    subprocess.run(["apt-get", "install", "-y", "imagemagick"], check=True)


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "release")
    game = build / "apps" / "quorvel"
    cli = build / "apps" / "quorvel-cli"
    levelgen = build / "apps" / "quorvel-levelgen"
    ensure_montage()
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               QUORVEL_ASSETS_DIR=str(ROOT / "assets"))
    catalogue = json.loads((ROOT / "assets" / "Jsons" / "Objects.json").read_text())["Items"]
    names = {}
    for entry in catalogue:
        names.setdefault(entry["Id"], entry["Name"])
    manifest = ROOT / "levels" / "campaign.txt"
    worlds = campaign(manifest)
    par = {}
    run = subprocess.run([str(cli), "campaign", str(manifest)], capture_output=True, text=True, env=env)
    for line in run.stdout.splitlines():
        r = json.loads(line)
        par[(r["world"], r["level"], r["difficulty"])] = r["playTime"] if r["complete"] else None

    seen = set()
    doc = ["# The classic campaign", "",
           "Drawn by `docs/levels/make.py` with the game's own renderer; par times are the play",
           "times of the recorded clears (`quorvel-cli campaign`).", ""]
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        for w, world in enumerate(worlds, start=1):
            pictures = []
            doc += [f"## World {w}: {world['name']}", "", f"![World {w}](world-{w}.jpg)", "",
                    "| Level | Title | Size | Brings in | Par easy | Par hard |", "|---|---|---|---|---|---|"]
            for n, (easy, hard) in enumerate(world["levels"], start=1):
                facts = {}
                for kind, source in (("easy", easy), ("hard", hard)):
                    f = source_facts(source)
                    facts[kind] = f
                    stem = f"{w}-{n:02d}-{kind}"
                    shutil.copy(source, tmp / f"{stem}.txt")
                    subprocess.run([str(levelgen), str(tmp / f"{stem}.txt")], check=True, capture_output=True)
                    size = f"{f['width'] * CELL + 80}x{f['height'] * CELL + 30}"
                    subprocess.run([str(game), "play", str(tmp / f"{stem}.json"), "--keys", "100000:-R",
                                    "--screenshot", str(tmp / f"{stem}.png"), "--after", "2", "--mute",
                                    "--windowed", size], check=True, capture_output=True, env=env)
                    pictures += ["-label", f"{w}-{n} {kind}: {f['title']}", str(tmp / f"{stem}.png")]
                new = sorted((facts["easy"]["ids"] | facts["hard"]["ids"]) - seen)
                seen |= facts["easy"]["ids"] | facts["hard"]["ids"]
                kinds = {}
                for i in new:
                    kinds.setdefault(names.get(i, "?"), []).append(str(i))
                brings = ", ".join(f"{k} ({' '.join(v)})" for k, v in kinds.items()) or "—"
                e, h = par.get((w, n, "easy")), par.get((w, n, "hard"))
                doc.append(f"| {w}-{n} | {facts['easy']['title']} | {facts['easy']['width']}×{facts['easy']['height']}"
                           f" | {brings} | {e if e is not None else 'no clear'} s | {h if h is not None else 'no clear'} s |")
            out = HERE / f"world-{w}.jpg"
            subprocess.run(["montage", *pictures, "-tile", "2x", "-geometry", "560x192>+4+4",
                            "-background", "#1b2233", "-fill", "#e8e8e8", "-pointsize", "13", "-quality", "85", str(out)], check=True)
            print(out)
            doc.append("")
    (HERE / "README.md").write_text("\n".join(doc) + "\n")
    print(HERE / "README.md")


if __name__ == "__main__":
    main()
