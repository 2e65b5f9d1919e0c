#!/usr/bin/env python3
"""Odd title files: the program shows what it can of the title screen, and
the questions follow.

Each case starts the program afresh under a private Xvfb in a folder with
the title file analemma.txt prepared: missing, unreadable (the program runs
as a user who is not root: nobody, when the tests run as root), empty,
binary garbage, one line of 1 MB, 100,000 lines; and a named pipe. The
program runs from a copy with nothing beside it, but for two cases: with no
title file in the current folder it shows the one beside the program, and
one in the current folder comes first.
The title screen is looked at when the first question is open; then the
questions are answered, a key makes a time step, and Ctrl+C ends the program
with status 0.

usage: titles_test.py <analemma binary> <dialog_spy library> [case names]
"""

import os
import random
import shutil
import sys
import tempfile
import time

import harness as h
from harness import check, info

TITLE_BOX = (h.MAXX // 2 - 300, 10, h.MAXX // 2 + 300, 60)   # title and subtitle
BODY_BOX = (0, 80, 600, 400)                                  # first body lines, left


def garbage():
    rnd = random.Random(7)   # the same bytes at every run
    data = bytearray(rnd.randrange(256) for _ in range(64 * 1024))
    # Ctrl-Z would end the file at once; keep it for the end.
    data = data.replace(b"\x1a", b"\x1b") + b"\x1a" + b"after the end"
    return bytes(data)


WITH_BODY = b"Titel\nUntertitel\n" + b"Eine Zeile des Titeltextes\n" * 20


def case_files():
    """name -> (bytes of analemma.txt, None for no file or "fifo", unreadable,
    what the title screen shows: None nothing, "title", "title only", "body";
    bytes of the analemma.txt beside the program, None for none)."""
    return {
        "missing": (None, False, None, None),
        "unreadable": (b"Titel\nUntertitel\nText\n", True, None, None),   # not for the user
        "empty": (b"", False, None, None),
        "binary garbage": (garbage(), False, "title", None),
        "one line of 1 MB": (b"A" * (1 << 20), False, "title", None),
        "100,000 lines": (b"".join(b"Zeile %d\r\n" % i for i in range(100000)), False, "body",
                          None),
        "a named pipe": ("fifo", False, None, None),
        "beside the program": (None, False, "body", WITH_BODY),
        "current folder first": (b"Titel\n", False, "title only", WITH_BODY),
    }


def run_case(x, binary, spy, name, content, unreadable, shows, beside):
    folder = tempfile.mkdtemp(prefix="titles-")
    user = h.unprivileged() if unreadable else None
    h.hand_over(folder, user)
    path = os.path.join(folder, "analemma.txt")
    if content == "fifo":     # opening it for reading would wait for a writer
        os.mkfifo(path)
    elif content is not None:
        with open(path, "wb") as f:
            f.write(content)
        if unreadable:
            os.chmod(path, 0)   # no one but root may read it
    # The program's own folder: the build folder holds a title file.
    program_folder = tempfile.mkdtemp(prefix="titles-program-")
    program = shutil.copy(binary, os.path.join(program_folder, "analemma"))
    if beside is not None:
        with open(os.path.join(program_folder, "analemma.txt"), "wb") as f:
            f.write(beside)
    prog = h.Program(x, program, folder, spy=spy, user=user)
    try:
        t0 = time.monotonic()
        prog.wait_for(prog.question_open, "the first question", timeout=60)
        took = time.monotonic() - t0
        info(f"{name}: first question {took:.2f} s after the start")
        time.sleep(0.5)
        shot = h.Screen(x)
        title, body = shot.dark(*TITLE_BOX), shot.dark(*BODY_BOX)
        if shows is None:
            check(title == 0 and body == 0, f"{name}: the title screen stays empty")
        elif shows == "title":
            check(title > 100, f"{name}: the title line is drawn ({title} dark pixels)")
        elif shows == "title only":
            check(title > 100 and body == 0,
                  f"{name}: only the title line is drawn ({title}, {body} dark pixels)")
        else:
            check(title > 100 and body > 1000,
                  f"{name}: title and body lines are drawn ({title}, {body} dark pixels)")
        if unreadable:
            status = open(f"/proc/{prog.proc.pid}/status").read()
            uid = [line.split()[1] for line in status.splitlines() if line.startswith("Uid:")][0]
            check(uid != "0", f"{name}: the program runs as a user who is not root (uid {uid})")
        prog.start_run()
        check(prog.steps_on_key(), f"{name}: a key makes a time step")
        check(not prog.boxes_seen(), f"{name}: no error box ({prog.boxes_seen()})")
        status = prog.end_with_ctrl_c()
        check(status == 0, f"{name}: Ctrl+C ends the program with status 0 (got {status})")
        report = h.sanitizer_report(prog.stderr_text())
        check(not report, f"{name}: no sanitizer report" + ("\n" + report if report else ""))
    except Exception as e:  # a step that could not be done fails the case
        check(False, f"{name}: {type(e).__name__}: {e}")
        print(prog.stderr_text()[-2000:])
        print(x.messages())
    finally:
        prog.kill()
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(program_folder, ignore_errors=True)


def main():
    binary = os.path.abspath(sys.argv[1])
    spy = os.path.abspath(sys.argv[2])
    only = sys.argv[3:]
    cases = case_files()

    def run(x, name):
        print(f"--- {name}", flush=True)
        run_case(x, binary, spy, name, *cases[name])

    # Each case has its folders and program: two at a time.
    h.run_side_by_side([name for name in cases if not only or name in only], run)
    h.finish("title files")


if __name__ == "__main__":
    main()
