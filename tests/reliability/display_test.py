#!/usr/bin/env python3
"""Where the window program can and cannot be shown.

Each case starts the program without arguments in a folder of its own, in an
environment with or without a usable display: no DISPLAY, a DISPLAY where no
X server answers, a platform that draws into memory only (offscreen,
minimal), a Qt platform that does not exist, X servers of 8, 16 and 24 bits
of colour. Where it cannot be shown the program must say why in one line on
stderr and end with status 1 at once; where it can, the first question comes
up. `--table` must work without any display.

usage: display_test.py <analemma binary> [<dialog_spy library>] [case names]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import harness as h
from harness import check, info

# How long a refusal may take before it counts as hanging, seconds (it takes
# a fraction of a second; the margin is for a loaded test machine).
REFUSAL_TIMEOUT = 10
TABLE_LINES = 1 + 123          # the header and one line per step


def free_display():
    """A display number no X server uses."""
    for number in range(31000, 32000):
        if not os.path.exists(f"/tmp/.X{number}-lock") and \
                not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return f":{number}"
    raise RuntimeError("no free display number")


def environment(base, **changes):
    """The environment without any display or platform choice, then the
    changes (None removes a variable)."""
    env = {k: v for k, v in base.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    for k, v in changes.items():
        if v is None:
            env.pop(k, None)
        else:
            env[k] = v
    return env


# name -> (X server depth or None, environment changes, arguments,
#          expected: "runs", or (status, words of the one stderr line))
CASES = {
    "no DISPLAY": (None, {}, [], (1, "DISPLAY ist nicht gesetzt")),
    "no X server at DISPLAY": (None, {"DISPLAY": "free"}, [], (1, "antwortet kein X-Server")),
    "offscreen platform": (None, {"QT_QPA_PLATFORM": "offscreen"}, [], (1, "offscreen")),
    "minimal platform": (None, {"QT_QPA_PLATFORM": "minimal"}, [], (1, "minimal")),
    "unknown platform": (None, {"QT_QPA_PLATFORM": "keine"}, [], (1, "keine")),
    "offscreen platform beside an X server": (24, {"QT_QPA_PLATFORM": "offscreen"}, [],
                                              (1, "offscreen")),
    "8-bit colour": (8, {}, [], (1, "8 Bit Farbtiefe")),
    "16-bit colour": (16, {}, [], "runs"),
    "24-bit colour": (24, {}, [], "runs"),
    "--table without a display": (None, {}, ["--table"], (0, None)),
}


def refused(name, binary, folder, env, args, status, words):
    t0 = time.monotonic()
    try:
        r = subprocess.run([binary, *args], cwd=folder, env=env, capture_output=True,
                           timeout=REFUSAL_TIMEOUT)
    except subprocess.TimeoutExpired:
        check(False, f"{name}: the program ends (still running after {REFUSAL_TIMEOUT} s)")
        return
    took = time.monotonic() - t0
    err = r.stderr.decode("utf-8", "replace")
    info(f"{name}: status {r.returncode} after {took:.2f} s; stderr: {err.strip()!r}")
    check(r.returncode == status, f"{name}: exit status {status} (got {r.returncode})")
    if words is None:
        lines = r.stdout.decode("ascii", "replace").splitlines()
        check(len(lines) == TABLE_LINES and lines[0].startswith("step,date,"),
              f"{name}: the table of {TABLE_LINES} lines ({len(lines)})")
        check(err == "", f"{name}: nothing on stderr")
        return
    check(len(err.splitlines()) == 1 and err.endswith("\n"),
          f"{name}: one line on stderr ({len(err.splitlines())})")
    check(err.startswith("analemma: ") and words in err, f"{name}: the line says {words!r}")


def runs(name, x, binary, folder):
    prog = h.Program(x, binary, folder)
    try:
        prog.wait_for(prog.question_open, "the first question", timeout=30)
        check(True, f"{name}: the first question is on the screen")
        shot = h.Screen(x)
        check(shot.dark(0, 0, h.WIDTH, h.HEIGHT) > 100, f"{name}: something is drawn")
        prog.start_run()
        check(prog.steps_on_key(), f"{name}: a key makes a time step")
        status = prog.end_with_ctrl_c()
        check(status == 0, f"{name}: Ctrl+C ends the program with status 0 (got {status})")
    except Exception as e:
        check(False, f"{name}: {type(e).__name__}: {e}")
        print(prog.stderr_text()[-2000:])
    finally:
        prog.kill()


def main():
    binary = os.path.abspath(sys.argv[1])
    only = [a for a in sys.argv[2:] if not a.endswith(".so")]
    for name, (depth, changes, args, expected) in CASES.items():
        if only and name not in only:
            continue
        print(f"--- {name}", flush=True)
        folder = tempfile.mkdtemp(prefix="display-")
        x = h.XServer(depth) if depth else None
        try:
            changes = {k: (free_display() if v == "free" else v) for k, v in changes.items()}
            env = environment(x.env if x else os.environ, **changes)
            if x:
                env["DISPLAY"] = x.display
            if expected == "runs":
                runs(name, x, binary, folder)
            else:
                refused(name, binary, folder, env, args, *expected)
        finally:
            if x:
                x.stop()
            shutil.rmtree(folder, ignore_errors=True)
    h.finish("displays")


if __name__ == "__main__":
    main()
