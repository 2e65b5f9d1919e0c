#!/usr/bin/env python3
"""The program in English and in German, as the locale chooses, in a real
window under a private Xvfb, driven with xdotool. The dialog spy reads what
the dialogs say and every text drawn on the screen.

English (LANG=en_US.UTF-8): the English title page, the questions with the
caption "Input", "y" and numbers with a point or a comma, the English
headline, key help and text block, an English error box for an eccentricity
factor of 60, and the German "j" as yes. German (no locale, de_AT.UTF-8, and
LANGUAGE=de over LANG=en_US.UTF-8): the German title page, questions,
caption and headline.

usage: language_test.py <analemma binary> <dialog_spy library>
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

import harness as h
from harness import check, info

WHITE = "#ffffff"


def visible(prog):
    """The texts drawn so far in a colour other than the window's white."""
    return [t[3] for t in prog.texts_drawn() if t[2] != WHITE]


def drawn(prog, text):
    return text in visible(prog)


def version_line(binary):
    """The title page's version line: the version that --version prints."""
    out = subprocess.run([binary, "--version"], capture_output=True, text=True, check=True).stdout
    return f"(Version: {out.split()[-1]})"


def start(x, binary, spy, locale, caption, args=()):
    folder = tempfile.mkdtemp(prefix="language-")
    for name in ("analemma.txt", "analemma.en.txt"):
        shutil.copy(os.path.join(os.path.dirname(binary), name), folder)
    prog = h.Program(x, binary, folder, spy=spy, texts=True, locale=locale, caption=caption,
                     args=args)
    return prog, folder


def ask(prog, answer, prompt, default=None):
    shown_prompt, shown_default = prog.answer(answer)
    check(shown_prompt == prompt, f"the question {prompt!r} (got {shown_prompt!r})")
    if default is not None:
        check(shown_default == default, f"{prompt[:30]!r} shows {default!r} (got {shown_default!r})")


def english(x, binary, spy):
    prog, folder = start(x, binary, spy, {"LANG": "en_US.UTF-8"}, "Input")
    try:
        prog.wait_for(prog.question_open, "the first question with the caption Input")
        check(True, "the first question has the caption \"Input\"")
        check(not prog.windows("^Eingabe$"), "no dialog with the German caption")
        prog.wait_for(lambda: prog.records("dialog"), "the dialog's caption and buttons")
        caption, buttons = prog.records("dialog")[0][:2]
        check(caption == "Input" and buttons == "OK|Cancel",
              f"the dialog: caption \"Input\", buttons OK and Cancel (got {caption!r}, {buttons!r})")
        check("Entering the parameters" in prog.main_window_name(),
              "the caption says the parameters are being entered")
        check(drawn(prog, "The equation of time and the Sun's figure of eight"),
              "the English title page (analemma.en.txt)")
        check(drawn(prog, version_line(binary)), f"the version line in English: {version_line(binary)}")
        check(not drawn(prog, "Die Zeitgleichung und die Achterschleife der Sonne"),
              "not the German title page")

        ask(prog, "y", "Change the parameters of the Earth's orbit (y/n)?", default="n")
        ask(prog, "1.5", "By what factor should the obliquity of the ecliptic be changed?",
            default="1.0")
        ask(prog, "2,0", "By what factor should the eccentricity be changed?", default="1.0")
        ask(prog, "10", "Shift of the perihelion passage in days", default="0.0")
        ask(prog, "", "Show the celestial sphere seen from inside (y/n)?", default="y")
        prog.wait_for(lambda: not prog.question_open(), "the questions to close")
        prog.wait_for(lambda: drawn(prog, "True solar day, with eccentricity, with axial tilt"),
                      "the English headline")
        check(True, "the English headline on the set-up screen")
        for row in ("  press a key to go on:", "       \"e\": single steps on/off",
                    "       \"t\": true-solar-day curve on/off",
                    "     \"Esc\": new answers, \"Ctrl+C\": quit the program",
                    "other keys: next step"):
            check(drawn(prog, row), f"the key help row {row.strip()!r}")
        check(drawn(prog, "Equation of time in min") and drawn(prog, "(True solar day-24h) in s"),
              "the English axis titles")
        check(drawn(prog, "Celestial sphere seen from inside")
              and drawn(prog, "(noon view looking south)"), "the English sky titles")
        check(not any("Tage" in t or "Zeit" in t for t in visible(prog)), "no German text drawn")

        check(prog.steps_on_key(), "a key makes a time step")
        prog.wait_for(lambda: drawn(prog, "    Obliquity factor = 1.5"), "the text block")
        for line in (" Eccentricity factor = 2,0", "    Perihelion shift = 10 days"):
            check(drawn(prog, line), f"the text block line {line.strip()!r}")
        dates = [t for t in visible(prog) if t.startswith("                Date = ")]
        check(dates and all(re.fullmatch(r" *Date = [ 1-3][0-9] [A-Z][a-z][a-z]", t) for t in dates),
              f"the date line in English, day and month's name (got {dates!r})")

        # An eccentricity factor of 60: the English error box, then the
        # questions again; the German "j" is a yes in English as well.
        prog.key("Escape", pause=0.3)
        ask(prog, "j", "Change the parameters of the Earth's orbit (y/n)?", default="y")
        ask(prog, "", "By what factor should the obliquity of the ecliptic be changed?")
        ask(prog, "60", "By what factor should the eccentricity be changed?")
        ask(prog, "", "Shift of the perihelion passage in days")
        ask(prog, "", "Show the celestial sphere seen from inside (y/n)?")
        text = prog.wait_box(1)
        info(f"the error box says: {text}")
        check(text.startswith("The eccentricity of the Earth's orbit must stay below 1")
              and "between -59.8 and 59.8" in text and "1.0026" in text,
              "an English error box for an eccentricity factor of 60")
        prog.close_box()
        prog.next_question()
        check(prog.records("question")[-1][0] == "Change the parameters of the Earth's orbit (y/n)?",
              "the questions come back in English after the error")
        prog.key("Escape", pause=0.3)
        status = prog.wait_exit()
        check(status == 0, f"Esc (Cancel) in a question ends the program (status {status})")
        report = h.sanitizer_report(prog.stderr_text())
        check(not report, "no sanitizer report" + ("\n" + report if report else ""))
    finally:
        prog.kill()
        shutil.rmtree(folder, ignore_errors=True)


def by_option(x, binary, spy):
    """--language en over a German locale: the window program in English."""
    prog, folder = start(x, binary, spy, {"LANG": "de_DE.UTF-8"}, "Input", ("--language", "en"))
    try:
        prog.wait_for(prog.question_open, "the first question with the caption Input")
        check(drawn(prog, "The equation of time and the Sun's figure of eight"),
              "--language en: the English title page")
        ask(prog, "", "Change the parameters of the Earth's orbit (y/n)?", default="n")
        ask(prog, "n", "Show the celestial sphere seen from inside (y/n)?", default="y")
        prog.wait_for(lambda: not prog.question_open(), "the questions to close")
        prog.wait_for(lambda: drawn(prog, "True solar day, with eccentricity, with axial tilt"),
                      "the English headline")
        check(drawn(prog, "Celestial sphere seen from outside"),
              "--language en: \"n\" gives the sphere seen from outside")
        status = prog.end_with_ctrl_c()
        check(status == 0, f"--language en: Ctrl+C ends the program (status {status})")
    finally:
        prog.kill()
        shutil.rmtree(folder, ignore_errors=True)


def german(x, binary, spy, name, locale):
    prog, folder = start(x, binary, spy, locale, "Eingabe")
    try:
        prog.wait_for(prog.question_open, "the first question with the caption Eingabe")
        check(drawn(prog, "Die Zeitgleichung und die Achterschleife der Sonne"),
              f"{name}: the German title page")
        check(drawn(prog, version_line(binary)), f"{name}: the version line {version_line(binary)}")
        ask(prog, "", "Sollen die Parameter der Erdbahn verändert werden (j/n) ?", default="n")
        ask(prog, "", "Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?",
            default="j")
        prog.wait_for(lambda: not prog.question_open(), "the questions to close")
        prog.wait_for(lambda: drawn(prog, "Tageslänge mit Exzentrizität und mit Achsneigung"),
                      f"{name}: the German headline")
        check(drawn(prog, "  weiter mit Tastendruck:"), f"{name}: the German key help")
        check(not prog.windows("^Input$"), f"{name}: no dialog with the English caption")
        caption, buttons = (prog.records("dialog") or [["", ""]])[0][:2]
        check(caption == "Eingabe" and buttons == "OK|Abbruch",
              f"{name}: the dialog: caption Eingabe, buttons OK and Abbruch "
              f"(got {caption!r}, {buttons!r})")
        status = prog.end_with_ctrl_c()
        check(status == 0, f"{name}: Ctrl+C ends the program (status {status})")
    finally:
        prog.kill()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    h.run_cases("languages", (
        ("English", english),
        ("English by --language en over LANG=de_DE", by_option),
        ("German without a locale", lambda x, binary, spy: german(x, binary, spy, "no locale", None)),
        ("German by de_AT", lambda x, binary, spy: german(x, binary, spy, "de_AT",
                                                          {"LANG": "de_AT.UTF-8"})),
        ("German by LANGUAGE=de over LANG=en_US", lambda x, binary, spy: german(
            x, binary, spy, "LANGUAGE=de", {"LANGUAGE": "de", "LANG": "en_US.UTF-8"})),
    ))


if __name__ == "__main__":
    main()
