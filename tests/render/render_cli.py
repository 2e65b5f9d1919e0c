#!/usr/bin/env python3
"""render_screen on the command line: an orbit value the model refuses ends
the run with the model's message in the chosen language and status 1, and
no picture; the help names each option once, in lines a terminal shows
whole."""

import os
import re
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True, timeout=60)


# Refused orbits: the eccentricity leaves the ellipse, in both languages.
with tempfile.TemporaryDirectory() as folder:
    picture = os.path.join(folder, "refused.png")
    for language, bounds in (("de", "59,8"), ("en", "59.8")):
        for args in (["--eccentricity", "100"], ["--eccentricity", "-61", "--steps", "3"]):
            case = f"{language} {' '.join(args)}"
            done = run("--language", language, *args, "--out", picture)
            check(done.returncode == 1, f"{case}: status {done.returncode}, not 1")
            lines = [l for l in done.stderr.splitlines() if not l.startswith("QStandardPaths")]
            check(len(lines) == 1 and lines[0].startswith("render_screen: ") and bounds in lines[0],
                  f"{case}: message {lines!r}")
            check(not os.path.exists(picture), f"{case}: a picture was written")
    # A value the model takes still draws.
    done = run("--eccentricity", "50", "--steps", "3", "--out", picture)
    check(done.returncode == 0 and os.path.exists(picture), f"eccentricity 50: {done.stderr!r}")

# A latitude beyond the poles is refused before anything is drawn.
with tempfile.TemporaryDirectory() as folder:
    picture = os.path.join(folder, "latitude.png")
    for latitude in ("90.5", "-91", "north"):
        done = run("--latitude", latitude, "--out", picture)
        check(done.returncode == 2 and not os.path.exists(picture),
              f"--latitude {latitude}: status {done.returncode}")
    done = run("--latitude", "-90", "--sun-times", "--steps", "3", "--out", picture)
    check(done.returncode == 0 and os.path.exists(picture), f"--latitude -90: {done.stderr!r}")

# The help.
done = run("--help")
check(done.returncode == 0, f"--help: status {done.returncode}")
text = done.stdout
lines = text.splitlines()
check(all(len(l) <= 80 for l in lines), "--help has lines over 80 characters")
synopsis = []
for line in lines:
    if line.startswith("usage:") or (synopsis and line.startswith(" " * 9 + "[")):
        synopsis.append(line)
    elif synopsis:
        break
for line in synopsis:
    check(not re.search(r"\]\s{2,}\[", line), f"options run together: {line!r}")
options = ["--size", "--ratio", "--steps", "--all", "--eot", "--analemma", "--points", "--no-sky",
           "--no-daylength", "--before", "--running", "--inside", "--obliquity", "--eccentricity",
           "--shift", "--latitude", "--components", "--months", "--sun-times", "--page", "--keys",
           "--language", "--title", "--setup", "--out"]
named = re.findall(r"\[(--[a-z-]+)", " ".join(synopsis))
for option in options:
    check(named.count(option) == 1, f"{option} stands {named.count(option)} times in the usage")
explained = re.findall(r"(?:^ *|; )(--[a-z-]+):", "\n".join(lines[len(synopsis):]), re.M)
for option in set(explained):
    check(explained.count(option) == 1, f"{option} is explained {explained.count(option)} times")
check(set(named) == set(options), f"the usage names {sorted(set(named) - set(options))} too")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
