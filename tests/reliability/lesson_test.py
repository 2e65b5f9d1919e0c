#!/usr/bin/env python3
"""A prepared lesson on the command line, in the real program under a
private Xvfb, driven with xdotool; the dialog spy reads the questions'
defaults and every text drawn.

Enter alone takes the prepared answers: the questions show the options'
values as their defaults (yes to changing the orbit when a factor differs,
the view by --inside), the set-up screen and the text block show them, and
the keys of --keys are carried out after the set-up, once: a restart with
Esc asks with the last answers and carries out no keys. Without a factor
that differs the orbit question stays at no; "e" among the keys sets the
year running on its own.

usage: lesson_test.py <analemma binary> <dialog_spy library>
"""

import os
import shutil
import tempfile
import time

import harness as h
from harness import check

WHITE = "#ffffff"

GERMAN = {
    "change": "Sollen die Parameter der Erdbahn verändert werden (j/n) ?",
    "obliquity": "Um welchen Faktor soll die Ekliptikschiefe verändert werden?",
    "eccentricity": "Um welchen Faktor soll die Exzentrizität verändert werden?",
    "shift": "Verschiebung des Periheldurchgangs in Tagen",
    "view": "Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?",
}
ENGLISH = {
    "change": "Change the parameters of the Earth's orbit (y/n)?",
    "view": "Show the celestial sphere seen from inside (y/n)?",
}


def visible(prog):
    """The texts drawn so far in a colour other than the window's white."""
    return [t[3] for t in prog.texts_drawn() if t[2] != WHITE]


def drawn(prog, text):
    return text in visible(prog)


def start(x, binary, spy, args, locale=None, caption="Eingabe"):
    folder = tempfile.mkdtemp(prefix="lesson-")
    for name in ("analemma.txt", "analemma.en.txt"):
        shutil.copy(os.path.join(os.path.dirname(binary), name), folder)
    prog = h.Program(x, binary, folder, spy=spy, texts=True, locale=locale, caption=caption,
                     args=args)
    return prog, folder


def enter(prog, prompt, default, what):
    """Enter alone on the next question, which must be `prompt` showing
    `default`."""
    shown_prompt, shown_default = prog.answer("")
    check(shown_prompt == prompt, f"{what}: the question {prompt[:40]!r} (got {shown_prompt[:40]!r})")
    check(shown_default == default,
          f"{what}: {prompt[:30]!r} shows {default!r} (got {shown_default!r})")


def prepared_german(x, binary, spy):
    args = ("--obliquity-factor", "0,5", "--eccentricity-factor", "3", "--perihelion-shift", "20",
            "--latitude", "-33,9", "--keys", "z")
    prog, folder = start(x, binary, spy, args)
    try:
        what = "prepared"
        enter(prog, GERMAN["change"], "j", what)
        enter(prog, GERMAN["obliquity"], "0,5", what)
        enter(prog, GERMAN["eccentricity"], "3", what)
        enter(prog, GERMAN["shift"], "20", what)
        enter(prog, GERMAN["view"], "n", what)
        prog.wait_for(lambda: not prog.question_open(), "the questions to close", 20)
        # "z" from the command line: the equation of time's curve on, so the
        # headline names both curves; its step draws the text block.
        headline = "Tageslänge und Zeitgleichung mit Exzentrizität und mit Achsneigung"
        prog.wait_for(lambda: drawn(prog, headline), "the headline after the key z", 20)
        check(True, "the key z of --keys was carried out after the set-up")
        check(drawn(prog, "Himmelskugel von außen"), "the sphere seen from outside (no --inside)")
        prog.wait_for(lambda: drawn(prog, "     Ekliptik-Faktor = 0,5"), "the text block", 20)
        for line in ("Exzentrizität-Faktor = 3", "       delta Perihel = 20 Tage"):
            check(drawn(prog, line), f"the text block line {line.strip()!r}")
        check(prog.steps_on_key(), "a key typed afterwards makes a step")

        # Esc: the last answers are the defaults, and no key is carried out
        # again (the headline of the set-up names the true solar day alone).
        before = len(prog.texts_drawn())
        prog.key("Escape", pause=0.3)
        what = "after Esc"
        enter(prog, GERMAN["change"], "j", what)
        enter(prog, GERMAN["obliquity"], "0,5", what)
        enter(prog, GERMAN["eccentricity"], "3", what)
        enter(prog, GERMAN["shift"], "20", what)
        enter(prog, GERMAN["view"], "n", what)
        prog.wait_for(lambda: not prog.question_open(), "the questions to close", 20)
        plain = "Tageslänge mit Exzentrizität und mit Achsneigung"
        prog.wait_for(lambda: plain in [t[3] for t in prog.texts_drawn()[before:] if t[2] != WHITE],
                      "the set-up screen of the restart", 20)
        time.sleep(1.5)
        later = [t[3] for t in prog.texts_drawn()[before:] if t[2] != WHITE]
        check(headline not in later, "after Esc the keys of --keys are not carried out again")
        status = prog.end_with_ctrl_c()
        check(status == 0, f"Ctrl+C ends the program (status {status})")
        report = h.sanitizer_report(prog.stderr_text())
        check(not report, "no sanitizer report" + ("\n" + report if report else ""))
    finally:
        prog.kill()
        shutil.rmtree(folder, ignore_errors=True)


def prepared_english(x, binary, spy):
    """A factor of 1 changes nothing: the orbit question stays at no; --inside
    keeps the view from inside; "e" sets the year running."""
    args = ("--language", "en", "--obliquity-factor", "1", "--inside", "--keys", "e")
    prog, folder = start(x, binary, spy, args, {"LANG": "de_DE.UTF-8"}, "Input")
    try:
        what = "English"
        enter(prog, ENGLISH["change"], "n", what)
        enter(prog, ENGLISH["view"], "y", what)
        prog.wait_for(lambda: not prog.question_open(), "the questions to close", 20)
        prog.wait_for(lambda: drawn(prog, "Celestial sphere seen from inside"),
                      "the sphere seen from inside", 20)
        check(True, "--inside: the sphere seen from inside")
        # Running on its own: the date line changes with no key pressed.
        first = h.date_region(h.Screen(x))
        changed = False
        end = time.monotonic() + 10
        while time.monotonic() < end and not changed:
            time.sleep(0.5)
            changed = h.date_region(h.Screen(x)) != first
        check(changed, "the key e of --keys set the year running without a key")
        check(not any(t.startswith("    Obliquity factor") for t in visible(prog)),
              "the orbit kept: no factor lines")
        status = prog.end_with_ctrl_c()
        check(status == 0, f"Ctrl+C ends the program (status {status})")
    finally:
        prog.kill()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    h.run_cases("lesson", (("prepared, German", prepared_german),
                           ("prepared, English", prepared_english)))


if __name__ == "__main__":
    main()
