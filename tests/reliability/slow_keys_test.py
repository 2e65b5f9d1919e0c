#!/usr/bin/env python3
"""The keys that change a slow run, typed while a step waits.

At the slowest speed a step waits 8 s. The Right arrow, "p" (and the "p"
that ends the pause) each make their step at once, Esc brings the questions
at once: none of them waits for the end of the step's wait. The program is
driven under a private Xvfb with xdotool; a step is seen in the date line.

usage: slow_keys_test.py <analemma binary> <dialog_spy library>
"""

import os
import shutil
import sys
import tempfile
import time

import harness as h
from harness import check, info

# Longer than a key takes to act, far shorter than the wait it ends (8 s).
AT_ONCE_S = 1.0


def acts_within(prog, key, acted, seconds):
    """Presses the key; the time until acted() holds (None: not within)."""
    t0 = time.monotonic()
    prog.key(key, pause=0.0)
    while time.monotonic() - t0 < seconds:
        if acted():
            return time.monotonic() - t0
        time.sleep(0.01)
    return None


def main():
    binary = os.path.abspath(sys.argv[1])
    spy = os.path.abspath(sys.argv[2])
    name = "slow keys"
    x = h.XServer()
    folder = tempfile.mkdtemp(prefix="slow-keys-")
    shutil.copy(os.path.join(os.path.dirname(binary), "analemma.txt"), folder)
    prog = h.Program(x, binary, folder, spy=spy)
    try:
        prog.start_run()
        prog.key("e", pause=0.3)  # the run goes on by itself
        for _ in range(5):        # 256 ms to 8192 ms, each Left with its step
            prog.key("Left", pause=0.3)
        time.sleep(1.0)

        def step_after(key):
            before = h.date_region(h.Screen(x))
            return acts_within(prog, key, lambda: h.date_region(h.Screen(x)) != before, 7.0)

        for key, what in [("Right", "the Right arrow"), ("Left", "the Left arrow"),
                          ("p", "\"p\""), ("p", "the \"p\" that ends the pause")]:
            seconds = step_after(key)
            info(f"{name}: {what} made its step after "
                 + ("more than 7 s" if seconds is None else f"{seconds:.3f} s"))
            check(seconds is not None and seconds < AT_ONCE_S,
                  f"{name}: {what} acts at once during a slow step's wait")
            time.sleep(0.5)
        seconds = acts_within(prog, "Escape", prog.question_open, 7.0)
        info(f"{name}: Esc brought the questions after "
             + ("more than 7 s" if seconds is None else f"{seconds:.3f} s"))
        check(seconds is not None and seconds < AT_ONCE_S,
              f"{name}: Esc acts at once during a slow step's wait")
        if seconds is not None:
            prog.start_run()
        status = prog.end_with_ctrl_c()
        check(status == 0, f"{name}: Ctrl+C ends the program with status 0 (got {status})")
        report = h.sanitizer_report(prog.stderr_text())
        check(not report, f"{name}: no sanitizer report" + ("\n" + report if report else ""))
    except Exception as e:
        check(False, f"{name}: {type(e).__name__}: {e}")
    finally:
        prog.kill()
        shutil.rmtree(folder, ignore_errors=True)
        x.stop()
    h.finish(name)


if __name__ == "__main__":
    main()
