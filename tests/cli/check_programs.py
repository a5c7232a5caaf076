#!/usr/bin/env python3
"""The desktop conventions of the three programs: --help and --version on
standard output with exit 0, bad usage with exit 1 and the usage on standard
error, and content found from the program's own folder (an installed layout
copied into a temporary prefix, run from another working folder, with no
folder in the environment), never from one compiled in.

usage: check_programs.py VERSION QUORVEL QUORVEL_CLI QUORVEL_LEVELGEN"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

VERSION, GAME, CLI, LEVELGEN = sys.argv[1:5]
ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def env_without_folders():
    env = dict(os.environ)
    for name in ("QUORVEL_ASSETS_DIR", "QUORVEL_GENERATED_DIR"):
        env.pop(name, None)
    # No window at all: the screenshot is drawn offscreen, as on a machine
    # with no display (SDL's offscreen video loads the GL drivers, whose
    # allocations the leak checker of a sanitizer build reports).
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


def run(program, *args, cwd=None, env=None):
    p = subprocess.run([program, *args], capture_output=True, cwd=cwd, env=env or env_without_folders(),
                       timeout=300)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


# Every program: --help and --version.
for program in (GAME, CLI, LEVELGEN):
    name = pathlib.Path(program).name
    for flag in ("--help", "-h"):
        code, out, err = run(program, flag)
        check(code == 0, f"{name} {flag}: exit {code} ({err})")
        check(out.startswith("usage: " + name), f"{name} {flag}: no usage on standard output")
        check("exit codes" in out and "  0  " in out and "  1  " in out, f"{name} {flag}: exit codes not explained")
    code, out, err = run(program, "--version")
    check(code == 0 and out == f"{name} {VERSION}\n", f"{name} --version: exit {code}, printed {out!r}")
    # No arguments to the tools, an unknown option to the game: usage mistakes.
    code, out, err = run(program, *(["--bogus"] if program == GAME else []))
    check(code == 1 and out == "" and "usage: " + name in err, f"{name}: bad usage gave exit {code}, {out!r}, {err!r}")

# The key-script format is explained where scripts are taken.
for program in (GAME, CLI):
    out = run(program, "--help")[1]
    check("STEP:+K" in out and "STEP:-K" in out, f"{pathlib.Path(program).name} --help: no key-script format")
check(run(CLI, "version")[1] == '{"program":"quorvel-cli","version":"%s"}\n' % VERSION, "quorvel-cli version")

# An installed layout in a temporary prefix, run from elsewhere.
with tempfile.TemporaryDirectory() as tmp:
    prefix = pathlib.Path(tmp) / "prefix"
    (prefix / "bin").mkdir(parents=True)
    (prefix / "share" / "quorvel").mkdir(parents=True)
    shutil.copytree(ROOT / "assets", prefix / "share" / "quorvel" / "assets")
    generated = pathlib.Path(GAME).resolve().parent.parent / "share" / "quorvel" / "generated"
    shutil.copytree(generated, prefix / "share" / "quorvel" / "generated")
    for program in (GAME, CLI):
        shutil.copy2(program, prefix / "bin")
    game = str(prefix / "bin" / pathlib.Path(GAME).name)
    cli = str(prefix / "bin" / pathlib.Path(CLI).name)
    elsewhere = pathlib.Path(tmp) / "elsewhere"
    elsewhere.mkdir()
    level = str(ROOT / "assets" / "Levels" / "Sample.json")

    code, out, err = run(cli, "simulate", level, "--steps", "5", cwd=elsewhere)
    check(code == 0 and '"steps":5' in out, f"installed quorvel-cli simulate: exit {code}: {err}")
    shot = elsewhere / "shot.png"
    code, out, err = run(game, "--screenshot", str(shot), "--after", "3", "--mute", "--data-dir",
                         str(elsewhere / "data"), cwd=elsewhere)
    check(code == 0 and shot.is_file() and shot.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n",
          f"installed quorvel --screenshot: exit {code}: {err}")

    # The folders given win; a wrong one is reported, not replaced.
    env = env_without_folders()
    env["QUORVEL_ASSETS_DIR"] = str(elsewhere)
    code, out, err = run(cli, "simulate", level, "--steps", "5", cwd=elsewhere, env=env)
    check(code == 2 and "QUORVEL_ASSETS_DIR" in err, f"a wrong $QUORVEL_ASSETS_DIR: exit {code}: {err}")
    code, out, err = run(game, "--screenshot", str(shot), "--assets", str(elsewhere), "--mute", cwd=elsewhere)
    check(code == 1 and "--assets" in err, f"a wrong --assets: exit {code}: {err}")

    # Moved away from its content, the program says where it looked.
    shutil.rmtree(prefix / "share")
    code, out, err = run(cli, "simulate", level, "--steps", "5", cwd=elsewhere)
    check(code == 2 and "share/quorvel/assets" in err, f"quorvel-cli without its assets: exit {code}: {err}")
    code, out, err = run(game, "--screenshot", str(shot), "--mute", cwd=elsewhere)
    check(code == 1 and "share/quorvel/assets" in err, f"quorvel without its assets: exit {code}: {err}")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
