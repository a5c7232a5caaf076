#!/usr/bin/env python3
"""Start-up time of the game: from the program's start to the first frame
drawn with the main menu up, over several runs of the given binary
(offscreen, a fresh player folder each run). Prints each run's phases and the
median and best of the totals. The goal on the development machine is 400 ms.

    bench/startup.py build/release/apps/quorvel [RUNS]
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"start-up: first interface frame ([0-9.]+) ms after the program started; (.*)")


def run_once(game):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        shot = os.path.join(data, "shot.png")
        began = time.monotonic()
        out = subprocess.run([game, "--data-dir", data, "--windowed", "1280x720", "--screenshot", shot,
                              "--after", "40"], env=env, capture_output=True, text=True, timeout=60)
        wall = (time.monotonic() - began) * 1000.0
        for line in out.stderr.splitlines():
            m = LINE.search(line)
            if m:
                return float(m.group(1)), m.group(2), wall
        sys.exit("no start-up report in the game's output:\n" + out.stderr)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    game = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    totals = []
    for i in range(runs):
        total, phases, wall = run_once(game)
        totals.append(total)
        print(f"run {i + 1}: {total:.1f} ms to the menu's first frame (whole process {wall:.0f} ms with 40 frames)")
        print(f"        {phases}")
    print(f"median {statistics.median(totals):.1f} ms, best {min(totals):.1f} ms over {runs} runs (goal 400 ms)")


if __name__ == "__main__":
    main()
