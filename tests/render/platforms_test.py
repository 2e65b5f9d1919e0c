#!/usr/bin/env python3
"""The memory platform draws the desktop's pictures: render_screen_memory's
title page, set-up screen and a year with every drawing on, in both
languages, at screens of ratio 1 (1920 x 1080 and smaller), against
render_screen's on Qt, within the page tests' tolerance for text edges;
with every text's place the same (a cell the desktop inks is inked)."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import pictures  # noqa: E402

DESKTOP, MEMORY = sys.argv[1], sys.argv[2]
CASES = [
    ("1920x1080", "de", ["--steps", "40", "--all"]),
    ("1920x1080", "en", ["--steps", "120", "--all", "--months"]),
    ("1280x720", "de", ["--steps", "200", "--eot", "--components", "--no-sky"]),
    ("1024x768", "de", ["--steps", "12", "--eot", "--analemma", "--points", "--inside"]),
]
failures = []

with tempfile.TemporaryDirectory() as folder:
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               QT_QPA_FONTDIR="/usr/share/fonts/truetype/liberation", XDG_RUNTIME_DIR=folder)
    env.pop("DISPLAY", None)
    for size, language, args in CASES:
        shots = {}
        for name, program in (("desktop", DESKTOP), ("memory", MEMORY)):
            out = os.path.join(folder, name)
            os.makedirs(out, exist_ok=True)
            files = [os.path.join(out, f) for f in ("title.png", "setup.png", "year.png")]
            r = subprocess.run([program, "--size", size, "--language", language, *args,
                                "--title", files[0], "--setup", files[1], "--out", files[2]],
                               capture_output=True, env=env, timeout=300, cwd=folder)
            if r.returncode != 0:
                failures.append(f"{name} {size} {language}: status {r.returncode}: {r.stderr!r}")
            shots[name] = files
        if any(f.startswith(("desktop ", "memory ")) for f in failures):
            break
        for picture, desktop in zip(shots["memory"], shots["desktop"]):
            what = f"{size} {language} {' '.join(args)} {os.path.basename(picture)}"
            problems, far = pictures.differences(pictures.pixels(picture), pictures.pixels(desktop))
            if problems:
                failures.append(f"{what}: " + "; ".join(problems[:5]))
            else:
                print(f"{what}: the desktop's picture within the tolerance ({far} pixels far off)")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
