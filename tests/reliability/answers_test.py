#!/usr/bin/env python3
"""Bad answers typed into the real questions of the running program.

Each case starts the program afresh under a private Xvfb, answers through
the dialog with xdotool, and checks what follows: a number that does not
parse brings the same question back, a number the model cannot use brings
the error box and then the questions, and every other answer starts the run.
After each case the program still makes a time step on a key and ends with
status 0 on Ctrl+C.

usage: answers_test.py <analemma binary> <dialog_spy library> [case names]
"""

import os
import shutil
import sys
import tempfile
import time

import harness as h
from harness import check, info

CHANGE, OBLIQUITY, ECCENTRICITY, SHIFT, VIEW = range(5)
LONG = 10000  # characters of the longest answers


def factor_line(shot, k):
    """Dark pixels on text block line k (1 obliquity, 2 eccentricity, 3 shift)."""
    y = h.e2e.TEXT_Y0 + 16 * k
    return shot.dark(h.e2e.TEXT_X0, y - 14, h.e2e.TEXT_X0 + 30 * 8, y)


PROMPTS = {
    CHANGE: "Sollen die Parameter der Erdbahn verändert werden (j/n) ?",
    OBLIQUITY: "Um welchen Faktor soll die Ekliptikschiefe verändert werden?",
    ECCENTRICITY: "Um welchen Faktor soll die Exzentrizität verändert werden?",
    SHIFT: "Verschiebung des Periheldurchgangs in Tagen",
    VIEW: "Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?",
}


class Case:
    def __init__(self, x, binary, spy, name):
        self.name = name
        self.folder = tempfile.mkdtemp(prefix="answers-")
        shutil.copy(os.path.join(os.path.dirname(binary), "analemma.txt"), self.folder)
        self.prog = h.Program(x, binary, self.folder, spy=spy)

    def ask(self, which, text, fast=False, default=None):
        """Answers the next question, which must be `which` (showing the
        given default, when one is given); None is an empty answer."""
        prompt, shown = self.prog.answer(text, fast=fast)
        check(prompt == PROMPTS[which],
              f"{self.name}: the question is {PROMPTS[which][:30]!r}... (got {prompt[:40]!r})")
        if default is not None:
            check(shown == default, f"{self.name}: it shows {default[:20]!r} (got {shown[:20]!r})")
        return shown

    def asked_again(self, which, rejected, what):
        """The next showing is the same question, showing the rejected text."""
        n = self.prog.questions_taken
        self.prog.wait_for(lambda: len(self.prog.records("question")) > n, "the next question")
        prompt, shown = self.prog.records("question")[n]
        check(prompt == PROMPTS[which] and shown == rejected,
              f"{self.name}: {what} brings the same question back, showing it")

    def dialog_on_screen(self):
        """Whether the next showing of the dialog lies wholly on the screen."""
        n = self.prog.questions_taken
        self.prog.wait_for(lambda: len(self.prog.records("question")) > n, "the next question")
        ids = self.prog.wait_for(lambda: self.prog.windows("^Eingabe$"), "the dialog")
        time.sleep(0.3)
        x, y, w, ht = h.window_geometry(self.prog, ids[0])
        info(f"{self.name}: the dialog stands at {x},{y}, {w} x {ht}")
        return x >= 0 and y >= 0 and x + w <= h.WIDTH and y + ht <= h.HEIGHT

    def stepped(self):
        """The screen after one more time step (the text block is drawn by
        the steps)."""
        check(self.prog.steps_on_key(), f"{self.name}: a key makes a time step")
        return h.Screen(self.prog.x)

    def run_started(self, timeout=20.0):
        self.prog.wait_for(lambda: not self.prog.question_open(), "the questions to close",
                           timeout=timeout)
        self.prog.wait_for(self.prog.headline_drawn, "the run screen", timeout=timeout)

    def finish(self):
        prog = self.prog
        try:
            check(prog.alive(), f"{self.name}: the program runs")
            check(prog.steps_on_key(), f"{self.name}: a key makes a time step")
            status = prog.end_with_ctrl_c()
            check(status == 0, f"{self.name}: Ctrl+C ends it with status 0 (got {status})")
            report = h.sanitizer_report(prog.stderr_text())
            check(not report, f"{self.name}: no sanitizer report" + ("\n" + report if report else ""))
        finally:
            prog.kill()
            shutil.rmtree(self.folder, ignore_errors=True)


def empty_answers(c):
    c.ask(CHANGE, "j", default="n")
    c.ask(OBLIQUITY, None, default="1.0")
    c.asked_again(OBLIQUITY, "", "an empty factor")
    c.ask(OBLIQUITY, "2")
    c.ask(ECCENTRICITY, "")       # the default 1.0
    c.ask(SHIFT, "")              # the default 0.0
    c.ask(VIEW, None)             # an empty character answer keeps "j"
    c.run_started()
    shot = c.stepped()
    check(factor_line(shot, 1) > 20, "empty answers: the factor typed after the empty one is used")
    check(factor_line(shot, 2) == 0, "empty answers: the eccentricity is kept at 1")
    c.prog.key("Escape", pause=0.3)
    c.ask(CHANGE, "n", default="j")
    c.ask(VIEW, "", default="j")   # the empty answer kept the default
    c.run_started()


def blank_answers(c):
    c.ask(CHANGE, "   ")          # the last character, a blank, counts as no
    c.ask(VIEW, "")
    c.run_started()
    check(factor_line(c.stepped(), 1) == 0, "blanks: the orbit is kept")
    # Again at a restart, with every number question answered by blanks.
    c.prog.key("Escape", pause=0.3)
    c.ask(CHANGE, "j", default=" ")
    for which, good in ((OBLIQUITY, "3"), (ECCENTRICITY, "1"), (SHIFT, "0")):
        c.ask(which, "    ")
        c.asked_again(which, "    ", "a number of blanks")
        c.ask(which, good)
    c.ask(VIEW, "  ")
    c.run_started()
    check(factor_line(c.stepped(), 1) > 20, "blanks: after the restart the factor 3 is used")


def long_answers(c):
    t0 = time.monotonic()
    c.ask(CHANGE, "j" * LONG, fast=True)              # the last character counts
    c.ask(OBLIQUITY, "1" * LONG, fast=True)           # 1e9999: beyond the range
    c.asked_again(OBLIQUITY, "1" * LONG, f"a number of {LONG} digits")
    check(c.dialog_on_screen(), f"{LONG} characters: the question asked again is on the screen")
    c.ask(OBLIQUITY, "2." + "0" * (LONG - 2), fast=True)   # 2, written with 10,000 characters
    c.ask(ECCENTRICITY, "")
    c.ask(SHIFT, "")
    c.ask(VIEW, "n" * LONG, fast=True)
    c.run_started(timeout=60)
    info(f"four answers of {LONG} characters typed and taken in {time.monotonic() - t0:.1f} s")
    check(factor_line(c.stepped(), 1) > 20, f"{LONG} characters: the factor 2 is used")


def out_of_range_and_minus_zero(c):
    c.ask(CHANGE, "j")
    c.ask(OBLIQUITY, "1e5000")
    c.asked_again(OBLIQUITY, "1e5000", "1e5000")
    c.ask(OBLIQUITY, "-0")
    c.ask(ECCENTRICITY, "-0")
    c.ask(SHIFT, "-0")
    c.ask(VIEW, "")
    c.run_started()
    shot = c.stepped()
    check(factor_line(shot, 1) > 20 and factor_line(shot, 2) > 20,
          "-0: both factor lines shown (the factors are not 1)")
    check(factor_line(shot, 3) == 0, "-0: no shift line (the shift is 0)")


def huge_eccentricity(c):
    answers = [(CHANGE, "j"), (OBLIQUITY, ""), (ECCENTRICITY, "1e300"), (SHIFT, ""), (VIEW, "")]
    for which, text in answers:
        c.ask(which, text)
    box = c.prog.wait_box(1)
    check("Exzentrizit" in box, f"eccentricity 1e300: the error box names the eccentricity ({box!r})")
    c.prog.close_box()
    # The questions again, with the answers just given as the defaults.
    c.ask(CHANGE, "", default="j")
    c.ask(OBLIQUITY, "", default="1.0")
    c.ask(ECCENTRICITY, "2", default="1e300")
    c.ask(SHIFT, "", default="0.0")
    c.ask(VIEW, "", default="j")
    c.run_started()
    check(factor_line(c.stepped(), 2) > 20, "eccentricity 1e300: then the factor 2 is used")
    check(c.prog.steps_on_key(), "eccentricity 1e300: the run steps after the first start")
    # The same at a restart.
    c.prog.key("Escape", pause=0.3)
    for which, text in answers:
        c.ask(which, text if which != CHANGE else "")
    box = c.prog.wait_box(2)
    check("Exzentrizit" in box, "eccentricity 1e300 at a restart: the error box")
    c.prog.close_box()
    c.ask(CHANGE, "", default="j")
    c.ask(OBLIQUITY, "")
    c.ask(ECCENTRICITY, "0,5", default="1e300")
    c.ask(SHIFT, "")
    c.ask(VIEW, "")
    c.run_started()


def huge_shift(c):
    for shift in ("1e300", "-1e300"):
        c.ask(CHANGE, "j")
        c.ask(OBLIQUITY, "")
        c.ask(ECCENTRICITY, "")
        c.ask(SHIFT, shift)
        t0 = time.monotonic()
        c.ask(VIEW, "")
        c.run_started(timeout=10)
        took = time.monotonic() - t0
        info(f"shift of {shift} days: run screen {took:.2f} s after the last answer")
        check(not c.prog.boxes_seen(), f"shift of {shift} days: no error")
        check(factor_line(c.stepped(), 3) > 20, f"shift of {shift} days: the shift line")
        check(c.prog.steps_on_key(timeout=5), f"shift of {shift} days: a key makes a step at once")
        c.prog.key("Escape", pause=0.3)
    c.ask(CHANGE, "n")
    c.ask(VIEW, "")
    c.run_started()


def huge_obliquity(c):
    c.ask(CHANGE, "j")
    c.ask(OBLIQUITY, "1e300")
    c.ask(ECCENTRICITY, "")
    c.ask(SHIFT, "")
    c.ask(VIEW, "")
    c.run_started()
    for _ in range(3):
        shot = c.stepped()
    check(factor_line(shot, 1) > 20, "obliquity 1e300: the factor line")
    check(not c.prog.boxes_seen(), f"obliquity 1e300: no error ({c.prog.boxes_seen()[:1]})")


CASES = [
    ("empty answers", empty_answers),
    ("blanks", blank_answers),
    (f"{LONG} characters", long_answers),
    ("1e5000 and -0", out_of_range_and_minus_zero),
    ("eccentricity 1e300", huge_eccentricity),
    ("perihelion shift 1e300 days", huge_shift),
    ("obliquity 1e300", huge_obliquity),
]


def run_case(x, binary, spy, case):
    """One case with a program of its own on the X server x."""
    name, run = case
    print(f"--- {name}", flush=True)
    t0 = time.monotonic()
    try:
        c = Case(x, binary, spy, name)
    except Exception as e:  # noqa: BLE001 - a program that could not start fails the case
        check(False, f"{name}: {type(e).__name__}: {e}")
        return
    try:
        run(c)
    except Exception as e:  # a step that could not be done fails the case
        check(False, f"{name}: {type(e).__name__}: {e}")
    finally:
        c.finish()
    info(f"{name}: {time.monotonic() - t0:.1f} s")


def main():
    binary = os.path.abspath(sys.argv[1])
    spy = os.path.abspath(sys.argv[2])
    only = sys.argv[3:]
    chosen = [(name, run) for name, run in CASES if not only or name in only]
    # The longest answers take half the suite's time typing: they run beside
    # the other cases, each group in an X server and a program of its own.
    typing = [case for case in chosen if case[1] is long_answers]
    others = [case for case in chosen if case[1] is not long_answers]
    h.run_groups([others, typing], lambda x, case: run_case(x, binary, spy, case))
    h.finish("answers")


if __name__ == "__main__":
    main()
