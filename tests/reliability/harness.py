"""What the reliability tests share: the program in a private Xvfb (the
X server, screenshots and the BMP reader of the end-to-end test), started in
a folder of its own, optionally as another user or with resource limits,
with the texts of its dialogs recorded by the preloaded dialog_spy library,
and the step counter that reads the date line of the text block.
"""

import datetime
import os
import pwd
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402
from e2e import (BLACK, DATE_BOX, HEIGHT, MAXX, WIDTH,  # noqa: E402,F401
                 Screen, XServer, date_region, read_bmp)

FAILURES = e2e.FAILURES
check = e2e.check


def finish(name):
    if FAILURES:
        print(f"{name}: {len(FAILURES)} check(s) failed:")
        for f in FAILURES:
            print("      " + f)
        sys.exit(1)
    print(f"{name}: all checks passed")


def info(text):
    print("info  " + text, flush=True)


def run_cases(title, cases):
    """The main of a suite: each case (name, run) runs as run(x, binary,
    spy) with the program and the dialog spy named on the command line, in
    one Xvfb; the names after them choose cases. A case whose step could not
    be done (an exception) fails; each case's time is printed."""
    binary = os.path.abspath(sys.argv[1])
    spy = os.path.abspath(sys.argv[2])
    only = sys.argv[3:]
    x = XServer()
    try:
        for name, run in cases:
            if only and name not in only:
                continue
            print(f"--- {name}", flush=True)
            t0 = time.monotonic()
            try:
                run(x, binary, spy)
            except Exception as e:  # noqa: BLE001 - a step that could not be done fails the case
                check(False, f"{name}: {type(e).__name__}: {e}")
            info(f"{name}: {time.monotonic() - t0:.1f} s")
    finally:
        x.stop()
    finish(title)


def run_groups(groups, run):
    """Runs groups of independent cases side by side: each group one case
    after the other, as run(x, case), in an X server of its own. A case that
    raises fails, and so do the cases of a group whose X server does not
    start."""
    def run_group(group):
        if not group:
            return
        try:
            x = XServer()
        except Exception as e:  # noqa: BLE001 - cases that could not run fail
            check(False, f"{len(group)} case(s): no X server: {type(e).__name__}: {e}")
            return
        try:
            for case in group:
                try:
                    run(x, case)
                except Exception as e:  # noqa: BLE001 - a step that could not be done fails
                    check(False, f"{case}: {type(e).__name__}: {e}")
        finally:
            x.stop()

    beside = [threading.Thread(target=run_group, args=(group,)) for group in groups[1:]]
    for thread in beside:
        thread.start()
    try:
        if groups:
            run_group(groups[0])
    finally:
        for thread in beside:
            thread.join()


def run_side_by_side(cases, run, groups=2):
    """Runs independent cases in that many groups side by side (cases 0,
    groups, 2 * groups... in the first), as run_groups does."""
    run_groups([cases[k::groups] for k in range(groups)], run)


def unprivileged():
    """Whom to run the program as where file permissions must count: the
    user nobody when the tests run as root (root may read and write
    everything), otherwise None, the tests' own user."""
    if os.geteuid() != 0:
        return None
    p = pwd.getpwnam("nobody")
    return p.pw_uid, p.pw_gid


def hand_over(path, user):
    """Gives a file or folder to the user the program runs as."""
    if user:
        os.chown(path, *user)


def rss_kib(pid):
    """Resident memory of a process, KiB."""
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError("no VmRSS")


class Program(e2e.Program):
    """The program, started in its folder with a private stderr file.

    user: (uid, gid) to run as; file_size_limit: bytes (RLIMIT_FSIZE, with
    SIGXFSZ ignored, so that a write past the limit fails with EFBIG);
    spy: the dialog_spy library to preload; texts: the spy also writes down
    every text drawn on the screen; locale: the locale variables to start
    with (LANG="en_US.UTF-8"; none: the program's own German), caption: the
    input dialog's caption in that language; args: the command line after
    the program's name; program_name: the file name of a copy of the program
    to run in its place."""

    def __init__(self, x, binary, folder, spy=None, user=None, file_size_limit=None,
                 texts=False, locale=None, caption="Eingabe", args=(), program_name=None):
        self.x = x
        self.folder = folder
        # The records are kept out of the program's folder, which may be
        # full or closed to writing.
        self.log_folder = tempfile.mkdtemp(prefix="analemma-records-")
        os.chmod(self.log_folder, 0o777)
        self.spy_file = os.path.join(self.log_folder, "dialogs") if spy else None
        self.heap_file = os.path.join(self.log_folder, "heap") if spy else None
        self.questions_taken = 0
        self.stderr_path = os.path.join(self.log_folder, "stderr")
        self.text_file = os.path.join(self.log_folder, "texts") if spy and texts else None
        self.caption_pattern = f"^{caption}$"
        environment = e2e.locale_environment(x.env, **locale) if locale else dict(x.env)
        if self.text_file:
            environment["DIALOG_SPY_TEXT_FILE"] = self.text_file
        if spy:
            environment["LD_PRELOAD"] = spy
            environment["DIALOG_SPY_FILE"] = self.spy_file
            environment["DIALOG_SPY_HEAP_FILE"] = self.heap_file
            # The sanitizer build wants its run time first among the
            # libraries; the spy comes before it.
            asan = environment.get("ASAN_OPTIONS", "")
            environment["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"
        if user:
            environment["HOME"] = self.log_folder
            environment["XDG_RUNTIME_DIR"] = self.log_folder
            # The build folder may lie where that user cannot go (a home
            # folder): the program and the spy are run from copies.
            if spy:
                environment["LD_PRELOAD"] = shutil.copy(spy, self.log_folder)
        if user or program_name:
            binary = shutil.copy(binary, os.path.join(self.log_folder,
                                                      program_name or os.path.basename(binary)))
        preexec = None
        if user or file_size_limit is not None:
            def preexec():
                if file_size_limit is not None:
                    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                    resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
                if user:
                    os.setgroups([])
                    os.setgid(user[1])
                    os.setuid(user[0])
        for attempt in range(3):
            self.stderr = open(self.stderr_path, "wb")
            self.started = time.monotonic()
            self.proc = subprocess.Popen([binary, *args], cwd=folder, env=environment,
                                         stdout=subprocess.DEVNULL, stderr=self.stderr,
                                         preexec_fn=preexec)
            if not self.refused_by_x_server():
                break
            # Under heavy load (many tests at once on few cores) Xvfb now and
            # then refuses a connection for a moment; that is the test
            # machine's X server, not the program, so it is started again.
            print("info  the X server refused the program's connection; started again",
                  flush=True)
            self.stderr.close()
        self.main_window = None

    def refused_by_x_server(self, seconds=1.0):
        """Whether the program ended at once because it could not connect to
        the X server (it is left running otherwise)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                return "antwortet kein X-Server" in self.stderr_text()
            time.sleep(0.05)
        return False

    def stderr_text(self):
        self.stderr.flush()
        return open(self.stderr_path, "rb").read().decode("utf-8", "replace")

    def last_words(self):
        text = self.stderr_text().strip()
        return f"; it wrote: {text[-2000:]}" if text else ""

    def records(self, kind):
        """What the dialogs said so far: [first, second] per showing of that
        kind ("box": title and text, "question": prompt and default)."""
        if not self.spy_file or not os.path.exists(self.spy_file):
            return []
        out = []
        for line in open(self.spy_file, encoding="utf-8"):
            fields = line.rstrip("\n").split("\t")
            if fields[0] == kind:
                out.append(fields[1:] + [""] * (3 - len(fields)))
        return out

    def texts_drawn(self):
        """Every text drawn on the screen so far, in order: (x, y, colour,
        text) with the baseline's start and the colour as #rrggbb."""
        if not self.text_file or not os.path.exists(self.text_file):
            return []
        out = []
        for line in open(self.text_file, encoding="utf-8"):
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "text" and len(fields) == 3:
                x, y, colour = fields[1].split(",")
                out.append((int(x), int(y), colour, fields[2]))
        return out

    def heap(self):
        """("asan" or "malloc", bytes of the heap in use), as the spy last
        wrote them down."""
        kind, value = open(self.heap_file).read().split()
        return kind, int(value)

    def boxes_seen(self):
        """Texts of the error boxes opened so far."""
        return [r[1] for r in self.records("box")]

    def next_question(self, timeout=30.0):
        """Waits for the next showing of the input dialog; its prompt and
        default answer."""
        if not self.spy_file:
            self.wait_for(self.question_open, "a question", timeout)
            time.sleep(0.2)
            return None
        n = self.questions_taken + 1
        self.wait_for(lambda: len(self.records("question")) >= n, f"question {n}", timeout)
        self.questions_taken = n
        # Keys typed before the dialog has the X server's keyboard focus
        # would go to the main window, which the dialog blocks.
        self.wait_for(self.question_has_focus, f"question {n} on the screen with the focus",
                      timeout)
        return self.records("question")[n - 1]

    def question_open(self):
        return bool(self.windows(self.caption_pattern))

    def box_windows(self):
        """Visible windows that are neither the main window nor a question."""
        if self.main_window is None:
            ids = self.windows("^analemma")
            self.main_window = ids[0] if ids else None
        questions = self.windows(self.caption_pattern)
        return [w for w in self.xdo("search", "--onlyvisible", "--name", ".")
                if w != self.main_window and w not in questions]

    def wait_box(self, count, timeout=15.0):
        """Waits until the count-th error box is recorded and on the screen;
        returns its text."""
        self.wait_for(lambda: len(self.boxes_seen()) >= count and self.box_windows(),
                      f"error box {count}", timeout=timeout)
        return self.boxes_seen()[count - 1]

    def close_box(self):
        time.sleep(0.2)
        self.key("Return", pause=0.3)
        self.wait_for(lambda: not self.box_windows(), "the error box to close")

    def start_run(self, answers=("", ""), timeout=20.0):
        """Answers the start questions and waits until the run screen stands."""
        for a in answers:
            self.answer(a)
        self.wait_for(lambda: not self.question_open(), "the questions to close", timeout)
        self.wait_for(lambda: self.headline_drawn(), "the run screen", timeout)

    def headline_drawn(self):
        return Screen(self.x).count(BLACK, MAXX // 2 - 300, 15, MAXX // 2 + 300, 60) > 50

    def answer(self, text, fast=False):
        """Waits for the next question and answers it: None deletes the
        default (an empty answer), any other text replaces it. A long text is
        typed without pauses. Checks that the dialog took the answer as
        typed; returns the question's prompt and default."""
        question = self.next_question()
        if text is None:
            self.key("BackSpace", pause=0.1)
        elif text:
            subprocess.run(["xdotool", "type", "--delay", "0" if fast else "20", "--", text],
                           env=self.x.env, check=True)
        # The X server hands the keys on in the order they were typed: the
        # Return comes after the text without a pause. The dialog's record
        # of the answer is waited for below.
        self.key("Return", pause=0.0 if question is not None else 0.1)
        if question is not None:
            n = self.questions_taken
            self.wait_for(lambda: len(self.records("answer")) >= n, f"answer {n} taken", 60)
            taken = self.records("answer")[n - 1][0]
            expected = "" if text is None else (text or question[1])
            if taken != expected:
                raise AssertionError(f"the dialog took {taken[:30]!r} for {expected[:30]!r}")
        else:
            time.sleep(0.3)
        return question

    def steps_on_key(self, key="x", timeout=10.0):
        """Whether a key makes a time step (the date line changes)."""
        before = date_region(Screen(self.x))
        self.key(key, pause=0.1)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                return False
            if date_region(Screen(self.x)) != before:
                return True
            time.sleep(0.1)
        return False

    def end_with_ctrl_c(self):
        """Ctrl+C in the main window; the exit status (None: still running)."""
        self.key("ctrl+c", pause=0.3)
        return self.wait_exit(timeout=30)

    def alive(self):
        return self.proc.poll() is None

    def kill(self):
        super().kill()
        self.stderr.close()
        shutil.rmtree(self.log_folder, ignore_errors=True)


def sanitizer_report(text):
    """The part of the stderr text that the sanitizers wrote, if any."""
    for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer"):
        i = text.find(marker)
        if i >= 0:
            return text[max(0, i - 200):i + 3000]
    return ""


# ---------------------------------------------------------------- the date line

# The first step of a pass is at 31 December 2001 12 h; a pass has 123 steps
# of 3 days (back to its start after 366 days).
PASS_START = datetime.date(2001, 12, 31)
STEPS_PER_PASS = 123
DATE_CHARS = 6                       # "%2d.%2d."
DATE_X = e2e.TEXT_X0 + 23 * 8        # after "               Datum = "
CELL = 8                             # pixels per character


def pass_date_text(index):
    d = PASS_START + datetime.timedelta(days=3 * index)
    return f"{d.day:2d}.{d.month:2d}."


class DateReader:
    """Reads the step of the pass (0..122) from the date line's pixels.

    The font is the machine's, so the characters' pictures are learnt from
    the screen first: in single-step mode the first steps of a pass show
    known dates, and the picture of each character cell is remembered (in
    the fixed-pitch font a character looks the same in every column)."""

    def __init__(self):
        self.glyphs = {}     # pixels of a cell -> character
        self.index_of = {pass_date_text(i): i for i in range(STEPS_PER_PASS)}
        assert len(self.index_of) == STEPS_PER_PASS

    @staticmethod
    def cells(shot):
        y1, y2 = DATE_BOX[1], DATE_BOX[3]
        return [shot.region(DATE_X + c * CELL, y1, DATE_X + (c + 1) * CELL, y2)
                for c in range(DATE_CHARS)]

    def learn(self, shot, index):
        text = pass_date_text(index)
        for c, pixels in enumerate(self.cells(shot)):
            known = self.glyphs.setdefault(pixels, text[c])
            if known != text[c]:
                raise AssertionError(f"'{known}' and '{text[c]}' look alike on the date line")

    def complete(self):
        return set(self.glyphs.values()) >= set(" .0123456789")

    def read(self, shot):
        """The step of the pass shown, or None when the line is not a date
        of the pass made of learnt characters."""
        text = ""
        for pixels in self.cells(shot):
            ch = self.glyphs.get(pixels)
            if ch is None:
                return None
            text += ch
        return self.index_of.get(text)

    def calibrate(self, prog):
        """Single steps from the start of a pass until every character has
        been seen; returns the number of steps made (the step shown last is
        that number minus 1)."""
        steps = 0
        while not self.complete():
            if steps >= STEPS_PER_PASS:
                raise AssertionError("the date line's characters could not be learnt")
            before = date_region(Screen(prog.x))
            prog.key("x", pause=0.05)
            prog.wait_for(lambda: date_region(Screen(prog.x)) != before, "a step")
            time.sleep(0.05)
            self.learn(Screen(prog.x), steps)
            steps += 1
        return steps


# ---------------------------------------------------------------- windows

def window_geometry(prog, wid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True,
                         text=True, env=prog.x.env).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
