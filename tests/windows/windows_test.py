#!/usr/bin/env python3
"""The Windows program (analemma.exe) under Wine, against the Linux desktop.

    windows_test.py CASE --exe EXE --desktop ANALEMMA --render RENDER_SCREEN --work DIR

CASE is one of:
  prefix      a fresh Wine prefix in DIR/prefix (unmanaged X11 windows), its
              Wine server started and kept running for the other cases
  end         the Wine server of the prefix stopped
  table       --table and --table=spreadsheet for the default and three
              changed orbits: every value within 1e-15 (relative) of the
              desktop's, the counts of byte-identical values printed
  cli         --help, --version and bad command lines: the desktop's texts
              and exit statuses
  session     the program driven by xdotool on an X server of its own: the
              title page and the first question, a refused number, the error
              box of an eccentricity factor of 60 and the questions again,
              the set-up screen, steps and the command keys, "s" writes
              analemma01.bmp (the desktop's picture of the same state within
              the page's tolerance for text edges), Esc, Ctrl+C ends with 0
  locale      under LANG=ja_JP.UTF-8 the German and the English texts whole
  resize      a change of the screen's size (xrandr -s in an Xephyr, with a
              Wine prefix of its own): during a question the window on the
              new screen and the title page anew beside the dialog (the
              desktop's picture), mid-run the year anew in its new layout
              and "s" saving a picture of the new size
  mouse       moves, the three buttons and Shift/Ctrl by xdotool reach the
              handlers of a probe over the Windows platform as over the
              desktop's (windows_probe.exe against --probe)
  folder      the program in a folder whose name is not ASCII, started from
              another: the title page from the title file beside the exe
  replay      an orbit slider's "+" draws the pass as a fresh start with
              that factor draws it at the same day (the saved pictures
              equal pixel for pixel)
  no-display  without a display the program ends within 5 s with a message
  pictures    (not in the suite) the README's pictures under Wine into --out
Every run of Wine is under a timeout.
"""
import argparse
import decimal
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import pictures  # noqa: E402
from xserver import start_x_server  # noqa: E402

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
WIDTH, HEIGHT = 1920, 1080
# The ShiftState bits of the held mouse buttons (platform.h).
ssLeft, ssRight, ssMiddle = 8, 16, 32


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def wine_env(work, display=None, prefix="prefix"):
    env = dict(os.environ)
    env["WINEPREFIX"] = os.path.join(work, prefix)
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env.pop("DISPLAY", None)
    if display:
        env["DISPLAY"] = display
    return env


class Result:
    def __init__(self, returncode, stdout, stderr):
        self.returncode, self.stdout, self.stderr = returncode, stdout, stderr


def run(args, env=None, timeout=60, cwd=None):
    """The command's status and output. The output goes through files, not
    pipes: a process Wine starts on the way (its services) may keep a pipe
    open long after the command ended. On the timeout the whole process
    group is killed."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=err, start_new_session=True)
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            fail(f"timed out after {timeout} s: {' '.join(args)}")
        out.seek(0)
        err.seek(0)
        return Result(process.returncode, out.read(), err.read())


def wine(o, args, timeout=60, display=None, cwd=None, extra_env=None):
    env = wine_env(o.work, display)
    if extra_env:
        env.update(extra_env)
    return run([WINE, o.exe] + args, env=env, timeout=timeout, cwd=cwd)


def desktop(o, args, extra_env=None):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    if extra_env:
        env.update(extra_env)
    return run([o.desktop] + args, env=env)


# ---------------------------------------------------------------- the prefix

def make_prefix(o, name, display):
    """A fresh Wine prefix DIR/name with its server running, its windows
    unmanaged; the environment to run Wine in it."""
    prefix = os.path.join(o.work, name)
    env = wine_env(o.work, display, name)
    subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)
    shutil.rmtree(prefix, ignore_errors=True)
    # The server first, kept running for every case of this run of the suite.
    subprocess.run([WINESERVER, "-p"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)
    r = run([WINE, "wineboot", "-i"], env=env, timeout=180)
    if r.returncode != 0:
        fail(f"wineboot: {r.returncode} {r.stderr.decode(errors='replace')}")
    # Without a window manager no window gets the keyboard unless Wine's
    # windows are unmanaged.
    r = run([WINE, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N",
             "/f"], env=env, timeout=60)
    if r.returncode != 0:
        fail("reg add Managed=N failed")
    return env


def case_prefix(o):
    prefix = os.path.join(o.work, "prefix")
    os.makedirs(o.work, exist_ok=True)
    XServer.stop(o)
    XServer.start(o)
    env = make_prefix(o, "prefix", XServer(o).display)
    # The first window in a new prefix takes Wine a while (its font cache,
    # the desktop's processes): once here, so that the cases see the
    # program's own start. On a loaded machine Wine's desktop process now
    # and then fails to reach the X server and no window ever comes: then
    # the Wine server is started again and the program with it.
    attempts = 3
    for attempt in range(1, attempts + 1):
        with XServer(o) as server:
            program = Program(o, server, tempfile.mkdtemp(prefix="warm-up-", dir=o.work))
            try:
                deadline = time.time() + 60
                while time.time() < deadline and not server.windows(QUESTION):
                    time.sleep(0.1)
                if server.windows(QUESTION):
                    print(f"the first window in the new prefix after "
                          f"{time.time() - program.started:.1f} s (attempt {attempt})")
                    break
                if attempt == attempts:
                    server.failed(f"no question within 60 s in {attempts} attempts")
                print(f"no window within 60 s (attempt {attempt}); the Wine server started again")
            finally:
                program.kill()
        subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        subprocess.run([WINESERVER, "-p"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
    print("prefix ready:", prefix)


def case_end(o):
    env = wine_env(o.work)
    subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)
    XServer.stop(o)
    print("wine server and Xvfb stopped")


# ---------------------------------------------------------------- the table

ORBITS = [
    [],
    ["--obliquity-factor", "0"],
    ["--eccentricity-factor", "2,5", "--perihelion-shift", "40"],
    ["--obliquity-factor", "0.5", "--eccentricity-factor", "0"],
]
FORMS = [("--table", "de", ","), ("--table=spreadsheet", "de", ";"), ("--table=spreadsheet", "en", ",")]


# The true solar day minus 24 hours, in seconds (the machine form's name; the
# spreadsheet's column is found at the same place).
DAY_DIFFERENCE = "daylength_dev_s"
SECONDS_PER_DAY = decimal.Decimal(86400)
LIMIT = decimal.Decimal("1e-15")


def cells(text, separator):
    if text.startswith("\ufeff"):
        text = text[1:]
    return [line.split(separator) for line in text.split("\n")]


def number(cell, decimal_comma):
    if decimal_comma:
        cell = cell.replace(",", ".")
    try:
        return decimal.Decimal(cell)
    except decimal.InvalidOperation:
        return None


def compare_tables(win, lin, separator, decimal_comma, what, day_column):
    """(values, identical): every cell the same or, as numbers, within 1e-15."""
    a, b = cells(win, separator), cells(lin, separator)
    if len(a) != len(b):
        fail(f"{what}: {len(a)} lines, the desktop {len(b)}")
    values = identical = floored = 0
    worst = decimal.Decimal(0)
    for r, (ra, rb) in enumerate(zip(a, b)):
        if len(ra) != len(rb):
            fail(f"{what}: line {r + 1} has {len(ra)} cells, the desktop's {len(rb)}")
        for c, (x, y) in enumerate(zip(ra, rb)):
            if r == 0 or c < 2 or x == "" or y == "":
                if x != y:
                    fail(f"{what}: line {r + 1}, cell {c + 1}: {x!r}, the desktop {y!r}")
                continue
            values += 1
            if x == y:
                identical += 1
                continue
            p, q = number(x, decimal_comma), number(y, decimal_comma)
            if p is None or q is None:
                fail(f"{what}: line {r + 1}, cell {c + 1}: {x!r} / {y!r}")
            own = max(abs(p), abs(q))
            worst = max(worst, abs(p - q) / own)
            if abs(p - q) <= own * LIMIT:
                continue
            # Near zero a value is a difference of nearly equal numbers (the
            # equation of time of a circular orbit, the day's deviation) and
            # carries the rounding of its terms: it is held to 1e-15 of its
            # column's unit, the true solar day's deviation (two durations
            # of about a day) to 1e-15 of a day.
            floor = SECONDS_PER_DAY if c == day_column else 1
            if abs(p - q) > max(own, floor) * LIMIT:
                fail(f"{what}: line {r + 1}, cell {c + 1}: {x}, the desktop {y} "
                     f"(relative {abs(p - q) / own:.3e})")
            floored += 1
    return values, identical, floored, worst


# A line Wine writes of its own when one of its processes faults ("wine:
# Unhandled page fault on read access to ... starting debugger..."): seen
# once in a fresh prefix on two busy cores, the program's run itself ending
# with status 0 and its whole table.
WINE_FAULT = re.compile(rb"^wine: Unhandled [^\n]*\n?", re.M)


def wine_table(o, args):
    """The Windows program's run: once again (once) if it ended with status 0
    and Wine wrote nothing but a fault line of its own."""
    w = wine(o, args)
    if w.returncode == 0 and w.stderr and not WINE_FAULT.sub(b"", w.stderr):
        print(f"{' '.join(args)}: Wine said {w.stderr.decode(errors='replace').strip()!r}; run again")
        w = wine(o, args)
    return w


def case_table(o):
    total = same = near_zero = 0
    header = desktop(o, ["--table"]).stdout.decode().split("\n")[0].split(",")
    day_column = header.index(DAY_DIFFERENCE)
    for orbit in ORBITS:
        for form, language, separator in FORMS:
            args = [f"--language={language}", form] + orbit
            w, l = wine_table(o, args), desktop(o, args)
            what = " ".join(args)
            if w.returncode != 0 or l.returncode != 0:
                fail(f"{what}: status {w.returncode}, the desktop {l.returncode}: "
                     f"{w.stderr.decode(errors='replace')}")
            if w.stderr != l.stderr:
                fail(f"{what}: stderr {w.stderr!r}, the desktop {l.stderr!r}")
            values, identical, floored, worst = compare_tables(
                w.stdout.decode("utf-8"), l.stdout.decode("utf-8"), separator,
                separator == ";", what, day_column)
            if values < 900:
                fail(f"{what}: only {values} values")
            print(f"{what}: {values} values, {identical} byte-identical, {floored} near zero "
                  f"within 1e-15 of their unit only; largest relative difference {float(worst):.3e}")
            total += values
            same += identical
            near_zero += floored
    print(f"all tables: {total} values, {same} byte-identical ({100.0 * same / total:.2f} %), "
          f"{near_zero} near zero within 1e-15 of their unit only")


# ---------------------------------------------------------------- the command line

def case_cli(o):
    # --help: the same text but for the program's name in its first line.
    for language in ("de", "en"):
        w, l = wine(o, [f"--language={language}", "--help"]), desktop(o, [f"--language={language}", "--help"])
        if w.returncode != 0 or l.returncode != 0:
            fail(f"--help ({language}): status {w.returncode}, the desktop {l.returncode}")
        wl, ll = w.stdout.decode("utf-8").split("\n"), l.stdout.decode("utf-8").split("\n")
        first = re.compile(r"^(Aufruf|Usage): (.*analemma(\.exe)?) \[(Optionen|options)\]$")
        mw, ml = first.match(wl[0]), first.match(ll[0])
        if not mw or not ml or mw.group(1) != ml.group(1) or mw.group(4) != ml.group(4):
            fail(f"--help ({language}) first line: {wl[0]!r}, the desktop {ll[0]!r}")
        if wl[1:] != ll[1:]:
            for i, (x, y) in enumerate(zip(wl[1:], ll[1:])):
                if x != y:
                    fail(f"--help ({language}) line {i + 2}: {x!r}, the desktop {y!r}")
            fail(f"--help ({language}): {len(wl)} lines, the desktop {len(ll)}")
        print(f"--help ({language}): the desktop's {len(ll)} lines")
    cases = [
        ["--version"], ["-v"], ["-hv"], ["--bogus"], ["-x"], ["--help=3"], ["--table=x"],
        ["--table", "--obliquity-factor"], ["--table", "--eccentricity-factor", "abc"],
        ["--latitude=91"], ["--keys", "as"], ["--table", "--inside"], ["--table", "extra"],
        ["--", "--table"],
        ["--language=xx", "--table"], ["--language", "en", "--bogus"], ["-"],
    ]
    for args in cases:
        w, l = wine(o, args), desktop(o, args)
        what = " ".join(args)
        if (w.returncode, w.stdout, w.stderr) != (l.returncode, l.stdout, l.stderr):
            fail(f"{what}: status {w.returncode} {w.stdout!r} {w.stderr!r}; "
                 f"the desktop {l.returncode} {l.stdout!r} {l.stderr!r}")
        print(f"{what}: status {l.returncode}, the desktop's texts")


# ---------------------------------------------------------------- pictures

pixels = pictures.pixels


def compare_screens(win, lin, what, exclude=None):
    """The page tests' tolerance for text edges (support/pictures.py), the
    rectangle exclude (x0, y0, x1, y1) left out of both pictures."""
    (w, h, a), (w2, h2, b) = win, lin
    if (w, h) != (w2, h2):
        fail(f"{what}: {w}x{h}, the desktop {w2}x{h2}")
    a, b = bytearray(a), bytearray(b)
    if exclude:
        x0, y0, x1, y1 = exclude
        for y in range(max(y0, 0), min(y1 + 1, h)):
            a[3 * (y * w + x0):3 * (y * w + x1 + 1)] = b"\xff" * (3 * (x1 - x0 + 1))
            b[3 * (y * w + x0):3 * (y * w + x1 + 1)] = b"\xff" * (3 * (x1 - x0 + 1))
    problems, far = pictures.differences((w, h, bytes(a)), (w2, h2, bytes(b)))
    if problems:
        fail(f"{what}: " + "; ".join(problems))
    print(f"{what}: the desktop's picture within the tolerance ({far} pixels far off)")


def settled_shot(server, path, expected, seconds=10.0):
    """The screen once it shows the expected picture within the tolerance,
    or, after that many seconds, as it is: a window that has just grown
    (under Wine on a busy machine) may still be drawing its new part."""
    end = time.time() + seconds
    while True:
        shown = pixels(server.shot(path))
        if not pictures.differences(shown, expected)[0] or time.time() >= end:
            return shown
        time.sleep(0.25)


def render(o, args, folder, size=(WIDTH, HEIGHT)):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               QT_QPA_FONTDIR="/usr/share/fonts/truetype/liberation",
               XDG_RUNTIME_DIR=folder)
    env.pop("DISPLAY", None)
    r = run([o.render, "--size", f"{size[0]}x{size[1]}"] + args, env=env, timeout=120, cwd=folder)
    if r.returncode != 0:
        fail(f"render_screen {' '.join(args)}: {r.stderr.decode(errors='replace')}")


# ---------------------------------------------------------------- sessions

class XServer:
    """The suite's Xvfb at 1920 x 1080: started with the prefix (Wine's
    desktop process keeps the display it was started on), stopped at the
    end; the cases with windows use it one at a time."""

    failure_shot = None
    program = None

    def __init__(self, o):
        with open(os.path.join(o.work, "display")) as f:
            self.display = f.read().strip()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass

    @staticmethod
    def start(o):
        try:
            process, display = start_x_server(["Xvfb", "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
                                               "-nolisten", "tcp"])
        except RuntimeError as error:
            fail(str(error))
        with open(os.path.join(o.work, "display"), "w") as f:
            f.write(display)
        with open(os.path.join(o.work, "xvfb.pid"), "w") as f:
            f.write(str(process.pid))

    @staticmethod
    def stop(o):
        try:
            with open(os.path.join(o.work, "xvfb.pid")) as f:
                os.kill(int(f.read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass

    def x(self, *args, timeout=20):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True,
                              timeout=timeout)

    def windows(self, name):
        r = self.x("search", "--name", name)
        return [w for w in r.stdout.decode().split()]

    def wait_for(self, name, present=True, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            found = self.windows(name)
            if bool(found) == present:
                return found
            time.sleep(0.05)
        self.failed(f"window {name!r} {'did not appear' if present else 'did not go'} "
                    f"within {seconds} s")

    def failed(self, message):
        """Fails with the windows' names, the screen kept as a picture."""
        names = [self.x("getwindowname", w).stdout.decode().strip() for w in self.windows(".")]
        alive = subprocess.run(["xdpyinfo"], env=dict(os.environ, DISPLAY=self.display),
                               capture_output=True, timeout=20).returncode == 0
        print(f"the X server {self.display} {'answers' if alive else 'does not answer'}")
        if self.program:
            print("the program:", "running" if self.program.process.poll() is None
                  else f"ended with {self.program.process.returncode}")
            if self.program.process.poll() is not None:
                self.program.err.seek(0)
                print("its stderr:", self.program.err.read().decode(errors="replace").strip()[:2000])
        if self.failure_shot and alive:
            self.shot(self.failure_shot)
            print("the screen:", self.failure_shot)
        fail(f"{message} (windows: {names})")

    def next_question(self, previous, seconds=15):
        """The question asked after the one in window previous (each
        question is a dialog of its own); its id."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            found = [w for w in self.windows(QUESTION) if w != previous]
            if found:
                time.sleep(0.3)  # the dialog takes the keyboard
                return found[0]
            time.sleep(0.05)
        self.failed(f"no question after the one in window {previous} within {seconds} s")

    def key(self, *keys):
        self.x("key", "--delay", "40", *keys)

    def type(self, text):
        self.x("type", "--delay", "40", text)

    def shot(self, path):
        env = dict(os.environ, DISPLAY=self.display)
        subprocess.run(["import", "-window", "root", path], env=env, timeout=60, check=True)
        return path

    def geometry(self, window):
        r = self.x("getwindowgeometry", "--shell", window)
        values = dict(line.split("=") for line in r.stdout.decode().split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


class Program:
    """analemma.exe under Wine on the X server, in a folder of its own."""

    def __init__(self, o, server, folder, extra_env=None, args=(), prefix="prefix"):
        env = wine_env(o.work, server.display, prefix)
        if extra_env:
            env.update(extra_env)
        self.out, self.err = tempfile.TemporaryFile(), tempfile.TemporaryFile()
        self.started = time.time()
        self.process = subprocess.Popen([WINE, o.exe] + list(args), env=env, cwd=folder,
                                        stdin=subprocess.DEVNULL, stdout=self.out,
                                        stderr=self.err, start_new_session=True)

    def wait(self, seconds):
        try:
            self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.kill()
            fail(f"the program did not end within {seconds} s")
        self.out.seek(0)
        self.err.seek(0)
        return self.process.returncode, self.out.read(), self.err.read()

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


QUESTION = "^(Eingabe|Input)$"


def start_program(o, server, folder, **kwargs):
    """The program started until its first question shows. While the
    prefix's desktop process of a run without a display still lives (about
    a second after that run), the program ends under Wine with status 1
    before it has a window ("the platform cannot be started"; the suites
    without a display take their turn with the window suites, see
    tests.cmake): such a start is tried again, twice at the most, with what
    the program said printed, so that the cause shows in the log."""
    for attempt in range(3):
        program = Program(o, server, folder, **kwargs)
        server.program = program
        deadline = time.time() + 15
        while time.time() < deadline and not server.windows(QUESTION):
            if program.process.poll() is not None:
                break
            time.sleep(0.05)
        if program.process.poll() is None or program.process.returncode == 0 or attempt == 2:
            return program
        status, out, err = program.wait(5)
        print(f"the program ended with {status} before its first window "
              f"(stdout {out.decode(errors='replace').strip()!r}, "
              f"stderr {err.decode(errors='replace').strip()!r}); started again")
        time.sleep(3)  # what else is starting beside it may have settled
    return program
# Where the set-up screen shows the date at 1920 x 1080 (pixels, both
# corners included).
DATE_BOX = (340, 515, 520, 545)
MAIN = r"^analemma: "
ERROR_BOX = "^analemma$"


def settle(seconds=0.6):
    time.sleep(seconds)


def case_session(o):
    folder = tempfile.mkdtemp(prefix="session-", dir=o.work)
    with XServer(o) as server:
        server.failure_shot = os.path.join(folder, "failure.png")
        program = start_program(o, server, folder)
        try:
            dialog = server.wait_for(QUESTION)[0]
            print(f"the first question after {time.time() - program.started:.2f} s")
            settle(1.0)
            # The title page behind the first question: the desktop's, but
            # for the dialog.
            x, y, w, h = server.geometry(dialog)
            title = os.path.join(folder, "title-desktop.png")
            for f in ("analemma.txt", "analemma.en.txt"):
                shutil.copy(os.path.join(os.path.dirname(o.exe), f), folder)
            render(o, ["--title", title, "--steps", "0"], folder)
            compare_screens(pixels(server.shot(os.path.join(folder, "title.png"))), pixels(title),
                            "title page", exclude=(x - 8, y - 30, x + w + 8, y + h + 8))
            # Change the orbit: a refused number asks again, an eccentricity
            # factor of 60 gives the error box, and the questions come again.
            server.type("j")
            server.key("Return")
            dialog = server.next_question(dialog)  # the obliquity factor
            plain = server.geometry(dialog)[3]
            server.key("ctrl+a")
            server.type("abc")
            server.key("Return")
            dialog = server.next_question(dialog)  # asked again, with a note why
            if program.process.poll() is not None:
                fail("the program ended after the refused number")
            if server.geometry(dialog)[3] <= plain:
                fail("the question asked again has no note line")
            server.key("ctrl+a")
            server.type("1")
            server.key("Return")
            dialog = server.next_question(dialog)  # the eccentricity factor
            server.key("ctrl+a")
            server.type("60")
            server.key("Return")
            dialog = server.next_question(dialog)  # the perihelion's shift
            server.key("Return")
            dialog = server.next_question(dialog)  # the inside view
            server.key("Return")
            server.wait_for(ERROR_BOX)
            print("the error box of an eccentricity factor of 60")
            settle()
            server.key("Return")
            server.wait_for(ERROR_BOX, present=False)
            dialog = server.next_question(dialog)
            print("the questions again after the error box")
            # The orbit kept, the inside view: the set-up screen.
            server.type("n")
            server.key("Return")
            dialog = server.next_question(dialog)
            server.key("Return")
            server.wait_for(QUESTION, present=False)
            settle(1.5)
            setup_desktop = os.path.join(folder, "setup-desktop.png")
            render(o, ["--inside", "--setup", setup_desktop, "--steps", "0",
                       "--out", setup_desktop + ".after.png"], folder)
            compare_screens(pixels(server.shot(os.path.join(folder, "setup.png"))),
                            pixels(setup_desktop), "set-up screen")
            # Three steps, then "s" saves the screen before its own step.
            for _ in range(3):
                server.key("space")
                settle(0.4)
            server.key("s")
            saved = os.path.join(folder, "analemma01.bmp")
            deadline = time.time() + 15
            while not os.path.exists(saved) and time.time() < deadline:
                time.sleep(0.1)
            if not os.path.exists(saved):
                fail("\"s\" wrote no analemma01.bmp")
            settle(1.0)
            with open(saved, "rb") as f:
                if f.read(2) != b"BM":
                    fail("analemma01.bmp is no BMP file")
            if os.path.exists(saved + ".part"):
                fail("the part file was left beside analemma01.bmp")
            steps = os.path.join(folder, "steps-desktop.png")
            render(o, ["--inside", "--steps", "3", "--out", steps], folder)
            compare_screens(pixels(saved), pixels(steps), "analemma01.bmp after three steps")
            # Every drawing key, "e" (runs on by itself) and "p" (pause).
            for k in ("a", "d", "h", "t", "z", "k", "v", "m", "e"):
                server.key(k)
                settle(0.3)
            # "e": the year runs on by itself (the ticks drive it); "p"
            # pauses it, any key goes on.
            def date_box(name):
                width, _, rgb = pixels(server.shot(os.path.join(folder, name)))
                return [rgb[3 * (y * width + DATE_BOX[0]):3 * (y * width + DATE_BOX[2] + 1)]
                        for y in range(DATE_BOX[1], DATE_BOX[3] + 1)]
            first = date_box("running-1.png")
            settle(1.5)
            if date_box("running-2.png") == first:
                fail("the date does not move on after \"e\"")
            server.key("p")
            settle(0.8)
            paused = date_box("paused-1.png")
            settle(1.5)
            if date_box("paused-2.png") != paused:
                fail("the date moves on during the pause")
            server.key("x")  # ends the pause
            settle(1.5)
            if date_box("after-pause.png") == paused:
                fail("the run does not go on after the pause")
            server.key("e")  # one step at a time again
            settle(0.5)
            if program.process.poll() is not None:
                fail("the program ended during the keys")
            # Esc: the questions again; their answers: the run goes on.
            server.key("Escape")
            dialog = server.next_question(dialog)
            server.key("Return")
            dialog = server.next_question(dialog)
            server.key("Return")
            server.wait_for(QUESTION, present=False)
            settle()
            server.key("ctrl+c")
            status, out, err = program.wait(15)
            if status != 0:
                fail(f"Ctrl+C: status {status}, {err.decode(errors='replace')}")
            print("Ctrl+C ended the program with status 0")
        finally:
            program.kill()


def case_replay(o):
    """A slider's change by key draws the pass anew as a start with that
    value draws it at the same day: the two saved pictures equal pixel for
    pixel, in GDI's glyphs (the replay writes each line of the text block
    once, relying on the monospaced glyphs' ink staying inside its cells)."""
    def saved_after(name, args, answers, keys):
        folder = tempfile.mkdtemp(prefix=f"replay-{name}-", dir=o.work)
        with XServer(o) as server:
            server.failure_shot = os.path.join(folder, "failure.png")
            program = start_program(o, server, folder, args=args)
            try:
                dialog = server.wait_for(QUESTION)[0]
                settle(0.5)
                for i in range(answers):
                    server.key("Return")
                    if i + 1 < answers:
                        dialog = server.next_question(dialog)
                server.wait_for(QUESTION, present=False)
                settle(1.0)
                for k in ["space"] * 8 + keys + ["s"]:
                    server.key(k)
                    settle(0.4)
                saved = os.path.join(folder, "analemma01.bmp")
                deadline = time.time() + 15
                while not (os.path.exists(saved) and not os.path.exists(saved + ".part")) \
                        and time.time() < deadline:
                    time.sleep(0.1)
                settle(0.5)
                if not os.path.exists(saved):
                    fail(f"{name}: \"s\" wrote no analemma01.bmp")
                server.key("ctrl+c")
                program.wait(15)
                return pixels(saved)
            finally:
                program.kill()

    changed = saved_after("changed", (), 2, ["o", "Down", "plus"])
    # The factor as the panel writes it (the text block shows it as given).
    started = saved_after("started", ("--eccentricity-factor", "1,1", "--inside"), 5, ["o", "Down"])
    if changed[:2] != started[:2]:
        fail(f"the pictures' sizes differ: {changed[:2]} and {started[:2]}")
    width, _, a = changed
    b = started[2]
    differ = [] if a == b else [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    if differ:
        first = differ[0]
        fail(f"the changed pass differs from a start with that factor in {len(differ)} pixels "
             f"(the first at {first % width}, {first // width})")
    print("the pass changed by \"+\" is the start's with the factor 1,1, pixel for pixel")


class OwnServers:
    """X servers of a case's own, each on a free display (-displayfd),
    stopped by close()."""

    def __init__(self):
        self.procs = []

    def launch(self, command, host=None):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        if host:
            env["DISPLAY"] = host
        try:
            process, display = start_x_server(command + ["-nolisten", "tcp"], env)
        except RuntimeError as error:
            self.close()
            fail(str(error))
        self.procs.append(process)
        return display

    def close(self):
        for process in reversed(self.procs):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def case_folder(o):
    """The program copied into a folder whose name is not ASCII (a user's
    folder on a German Windows) and started from another folder: its title
    file and fonts are found beside the exe, the title page is the
    desktop's."""
    folder = tempfile.mkdtemp(prefix="folder-", dir=o.work)
    home = os.path.join(folder, "Jürgen Größe", "analemma")
    os.makedirs(home)
    built = os.path.dirname(o.exe)
    for f in os.listdir(built):
        if f == "analemma.exe" or f.endswith(".ttf") or f in ("analemma.txt", "analemma.en.txt"):
            shutil.copy(os.path.join(built, f), home)
    started_in = os.path.join(folder, "elsewhere")
    os.makedirs(started_in)
    copy = dict(vars(o))
    copy["exe"] = os.path.join(home, "analemma.exe")
    with XServer(o) as server:
        server.failure_shot = os.path.join(folder, "failure.png")
        program = Program(argparse.Namespace(**copy), server, started_in)
        server.program = program
        try:
            dialog = server.wait_for(QUESTION)[0]
            settle(1.0)
            x, y, w, h = server.geometry(dialog)
            expected = os.path.join(folder, "title-desktop.png")
            for f in ("analemma.txt", "analemma.en.txt"):
                shutil.copy(os.path.join(built, f), folder)
            render(o, ["--title", expected, "--steps", "0"], folder)
            compare_screens(pixels(server.shot(os.path.join(folder, "title.png"))), pixels(expected),
                            f"title page of {copy['exe']}",
                            exclude=(x - 8, y - 30, x + w + 8, y + h + 8))
            # The cancel button ends the program.
            server.key("Tab", "Tab", "space")
            status, _, _ = program.wait(15)
            if status != 0:
                fail(f"the cancel button: status {status}")
        finally:
            program.kill()


class NestedServer(XServer):
    """Xephyr in an Xvfb of its own, for a change of the screen's size:
    Xvfb's RandR cannot change it, Xephyr's (-resizeable) can, by xrandr -s.
    Wine's desktop process keeps the display it was started on: the case
    that uses it has a Wine prefix of its own."""

    def __init__(self, o):
        self.servers = OwnServers()
        # The host is larger than any size the nested screen takes.
        host = self.servers.launch(["Xvfb", "-screen", "0", "2560x1600x24"])
        self.display = self.servers.launch(["Xephyr", "-resizeable", "-no-host-grab", "-screen",
                                            f"{WIDTH}x{HEIGHT}"], host)

    def __exit__(self, *exc):
        self.servers.close()

    def size(self):
        out = subprocess.run(["xdpyinfo"], env=dict(os.environ, DISPLAY=self.display),
                             capture_output=True, timeout=20).stdout.decode()
        dims = [l.split()[1] for l in out.splitlines() if "dimensions:" in l][0]
        return tuple(int(v) for v in dims.split("x"))

    def resize(self, width, height):
        r = subprocess.run(["xrandr", "-s", f"{width}x{height}"],
                           env=dict(os.environ, DISPLAY=self.display), capture_output=True,
                           timeout=20)
        if r.returncode != 0 or self.size() != (width, height):
            fail(f"xrandr -s {width}x{height}: {r.stderr.decode(errors='replace')}")


def case_resize(o):
    """A change of the screen's size as on the desktop: during a question the
    window takes the new screen and shows the title page laid out anew beside
    the dialog; mid-run the year is drawn anew at the new size, and "s" saves
    a picture of that size."""
    folder = tempfile.mkdtemp(prefix="resize-", dir=o.work)
    for f in ("analemma.txt", "analemma.en.txt"):
        shutil.copy(os.path.join(os.path.dirname(o.exe), f), folder)
    with NestedServer(o) as server:
        env = make_prefix(o, "prefix-resize", server.display)
        server.failure_shot = os.path.join(folder, "failure.png")
        program = Program(o, server, folder, prefix="prefix-resize")
        server.program = program

        def main_window_at(width, height):
            # Its caption is "analemma", with the status after a colon.
            deadline = time.time() + 10
            while time.time() < deadline:
                found = [server.geometry(w) for w in server.windows(r"^analemma(: |$)")]
                if (0, 0, width, height) in found:
                    return
                time.sleep(0.1)
            server.failed(f"no window on the whole screen of {width}x{height}: {found}")

        def title_page(width, height, dialog):
            main_window_at(width, height)
            settle(1.0)
            x, y, w, h = server.geometry(dialog)
            if x < 0 or y < 0 or x + w > width or y + h > height:
                fail(f"the dialog ({x}, {y}, {w}x{h}) is not on the screen of {width}x{height}")
            expected = os.path.join(folder, f"title-{width}x{height}-desktop.png")
            render(o, ["--title", expected, "--steps", "0"], folder, (width, height))
            compare_screens(pixels(server.shot(os.path.join(folder, f"title-{width}x{height}.png"))),
                            pixels(expected), f"title page at {width}x{height}",
                            exclude=(x - 8, y - 30, x + w + 8, y + h + 8))

        try:
            dialog = server.wait_for(QUESTION, seconds=90)[0]
            settle(1.0)
            title_page(WIDTH, HEIGHT, dialog)
            # During the first question: smaller, then back.
            for width, height in ((1024, 768), (WIDTH, HEIGHT)):
                server.resize(width, height)
                title_page(width, height, dialog)
            # The set-up screen of the inside view, three steps, then a
            # smaller screen: the year anew in its layout.
            server.key("Return")
            dialog = server.next_question(dialog)
            server.key("Return")
            server.wait_for(QUESTION, present=False)
            settle(1.5)
            for _ in range(3):
                server.key("space")
                settle(0.4)
            width, height = 1280, 960
            server.resize(width, height)
            main_window_at(width, height)
            settle(1.5)
            expected = os.path.join(folder, "steps-desktop.png")
            render(o, ["--inside", "--steps", "3", "--out", expected], folder, (width, height))
            compare_screens(pixels(server.shot(os.path.join(folder, "steps.png"))), pixels(expected),
                            f"three steps, then the screen at {width}x{height}")
            server.key("s")
            saved = os.path.join(folder, "analemma01.bmp")
            deadline = time.time() + 15
            while not os.path.exists(saved) and time.time() < deadline:
                time.sleep(0.1)
            settle(1.0)
            if not os.path.exists(saved):
                fail("\"s\" wrote no analemma01.bmp")
            compare_screens(pixels(saved), pixels(expected), f"analemma01.bmp at {width}x{height}")
            server.key("ctrl+c")
            status, _, err = program.wait(15)
            if status != 0:
                fail(f"Ctrl+C: status {status}, {err.decode(errors='replace')}")
            print("Ctrl+C ended the program with status 0")
        finally:
            program.kill()
            subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)


# The mouse by xdotool: moves, each button pressed and released, moves with
# buttons held, Shift and Ctrl held, two buttons at once.
MOUSE_SCRIPT = [
    ["mousemove", "100", "200"],
    ["mousemove", "300", "400"],
    ["mousedown", "1"], ["mousemove", "350", "450"], ["mouseup", "1"],
    ["mousemove", "500", "600"], ["mousedown", "3"], ["mouseup", "3"],
    ["mousemove", "1919", "1079"], ["mousedown", "2"], ["mouseup", "2"],
    ["mousemove", "0", "0"],
    ["keydown", "shift"], ["mousedown", "1"], ["mouseup", "1"], ["keyup", "shift"],
    ["keydown", "ctrl"], ["mousemove", "710", "110"], ["keyup", "ctrl"],
    ["mousedown", "1"], ["mousedown", "3"], ["mousemove", "720", "120"], ["mouseup", "1"],
    ["mousemove", "730", "130"], ["mouseup", "3"],
]


def mouse_events(display, command, env, what):
    """What the probe told of the mouse under MOUSE_SCRIPT on the display."""
    out = tempfile.TemporaryFile()
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=out,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    xenv = dict(os.environ, DISPLAY=display)

    def told():
        out.seek(0)
        return out.read().decode(errors="replace").splitlines()

    try:
        deadline = time.time() + 60
        while not any(l.startswith("created") for l in told()):
            if time.time() > deadline or process.poll() is not None:
                fail(f"{what}: no window ({told()})")
            time.sleep(0.1)
        settle(1.0)
        # The pointer away and back: the window has it from here on.
        subprocess.run(["xdotool", "mousemove", "10", "10"], env=xenv, timeout=20)
        settle(0.5)
        start = len(told())
        for step in MOUSE_SCRIPT:
            subprocess.run(["xdotool"] + step, env=xenv, timeout=20, check=True)
            settle(0.15)
        settle(0.5)
        subprocess.run(["xdotool", "key", "q"], env=xenv, timeout=20)
        try:
            process.wait(15)
        except subprocess.TimeoutExpired:
            fail(f"{what}: \"q\" did not end the probe")
        if process.returncode != 0:
            fail(f"{what}: the probe ended with {process.returncode}")
        return [l for l in told()[start:] if l.split()[0] in ("move", "down", "up")]
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def case_mouse(o):
    """The mouse as the desktop's platform delivers it: the same xdotool
    moves, buttons and modifiers give the handlers the same calls (button,
    ShiftState with the held buttons, position) over the Windows platform as
    over the desktop's."""
    if not o.probe:
        fail("no --probe (the desktop's windows_probe_desktop)")
    own = OwnServers()
    desktop_display = own.launch(["Xvfb", "-screen", "0", f"{WIDTH}x{HEIGHT}x24"])
    try:
        env = dict(os.environ, DISPLAY=desktop_display)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("QT_SCALE_FACTOR", None)
        expected = mouse_events(desktop_display, [o.probe], env, "the desktop")
    finally:
        own.close()
    with XServer(o) as server:
        probe = os.path.join(os.path.dirname(o.exe), "windows_probe.exe")
        got = mouse_events(server.display, [WINE, probe], wine_env(o.work, server.display),
                           "Windows")
    print("the desktop:", expected)
    print("Windows:    ", got)
    # The script has presses of each button: the desktop told them.
    for button, shift in (("left", ssLeft), ("right", ssRight), ("middle", ssMiddle)):
        if not any(l.startswith(f"down {button} ") and int(l.split()[2]) & shift for l in expected):
            fail(f"the desktop told no press of the {button} button: {expected}")
    if got != expected:
        for i, (a, b) in enumerate(zip(got, expected)):
            if a != b:
                fail(f"event {i + 1}: {a!r}, on the desktop {b!r}")
        fail(f"{len(got)} mouse events, on the desktop {len(expected)}")
    print(f"the desktop's {len(expected)} mouse events, in order")


def case_locale(o):
    """German and English texts whole under a Japanese locale: the set-up
    screens are the desktop's in both languages."""
    for language in ("de", "en"):
        folder = tempfile.mkdtemp(prefix=f"locale-{language}-", dir=o.work)
        with XServer(o) as server:
            env = {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8"}
            # The language is chosen on the command line.
            program = start_program(o, server, folder, extra_env=env, args=[f"--language={language}"])
            server.failure_shot = os.path.join(folder, "failure.png")
            try:
                dialog = server.next_question(None)
                server.key("Return")
                dialog = server.next_question(dialog)
                server.key("Return")
                server.wait_for(QUESTION, present=False)
                settle(1.5)
                expected = os.path.join(folder, "setup-desktop.png")
                render(o, ["--language", language, "--inside", "--setup", expected, "--steps", "0",
                           "--out", expected + ".after.png"], folder)
                shown = settled_shot(server, os.path.join(folder, "setup.png"), pixels(expected))
                compare_screens(shown, pixels(expected), f"set-up screen ({language}) under ja_JP.UTF-8")
                # The comparison tells the languages apart.
                other = "en" if language == "de" else "de"
                wrong = os.path.join(folder, "setup-other.png")
                render(o, ["--language", other, "--inside", "--setup", wrong, "--steps", "0",
                           "--out", wrong + ".after.png"], folder)
                try:
                    compare_screens(shown, pixels(wrong), "")
                except Failure:
                    pass
                else:
                    fail(f"the set-up screen ({language}) passes for the one in {other}")
                if language == "de":
                    server.key("ctrl+c")
                    how = "Ctrl+C"
                else:
                    # Esc: the questions; the cancel button (reached with
                    # Tab, pressed with the space bar) ends the program.
                    server.key("Escape")
                    server.next_question(dialog)
                    server.key("Tab", "Tab", "space")
                    how = "the cancel button"
                status, _, _ = program.wait(15)
                if status != 0:
                    fail(f"{how}: status {status}")
                print(f"{how} ended the program with status 0")
            finally:
                program.kill()


def case_no_display(o):
    folder = tempfile.mkdtemp(prefix="nodisplay-", dir=o.work)
    started = time.time()
    r = wine(o, [], timeout=5, cwd=folder)
    took = time.time() - started
    message = r.stderr.decode("utf-8", errors="replace").strip()
    if r.returncode == 0 or not message:
        fail(f"without a display: status {r.returncode}, message {message!r}")
    print(f"without a display: status {r.returncode} after {took:.2f} s: {message.splitlines()[-1]}")


def case_pictures(o):
    """The README's pictures under Wine at 1920 x 1080 into --out (not a
    test of the suite): windows-title.png (the title page and the first
    question), windows-setup.png (the set-up screen of the inside view) and
    windows-year.png (every drawing on, "a", "z", "d" and "v", and a year of
    steps to the 29th of December; checked against the desktop's picture of
    that state)."""
    if not o.out:
        fail("no --out folder")
    folder = tempfile.mkdtemp(prefix="pictures-", dir=o.work)
    for f in ("analemma.txt", "analemma.en.txt"):
        shutil.copy(os.path.join(os.path.dirname(o.exe), f), folder)

    def keep(shot, name):
        # 256 colours without dithering, as the other pictures in docs/.
        subprocess.run(["convert", shot, "-dither", "None", "-colors", "256",
                        "PNG8:" + os.path.join(o.out, name)], check=True, timeout=120)
        print("written:", os.path.join(o.out, name))

    with XServer(o) as server:
        server.failure_shot = os.path.join(folder, "failure.png")
        program = start_program(o, server, folder)
        try:
            dialog = server.wait_for(QUESTION)[0]
            settle(1.5)
            keep(server.shot(os.path.join(folder, "title.png")), "windows-title.png")
            server.key("Return")
            dialog = server.next_question(dialog)
            server.key("Return")
            server.wait_for(QUESTION, present=False)
            settle(1.5)
            keep(server.shot(os.path.join(folder, "setup.png")), "windows-setup.png")
            # Each command key takes its step too: four, then 118 more.
            for k in ("a", "z", "d", "v"):
                server.key(k)
                settle(0.3)
            # A key that comes during a step's wait takes no step of its own (as
            # on the desktop): one key every quarter second.
            server.x("key", "--repeat", "118", "--repeat-delay", "250", "space", timeout=120)
            settle(3.0)
            year = server.shot(os.path.join(folder, "year.png"))
            expected = os.path.join(folder, "year-desktop.png")
            render(o, ["--inside", "--steps", "0", "--keys", "azdv" + "x" * 118, "--out", expected],
                   folder)
            compare_screens(pixels(year), pixels(expected), "the year with every drawing on")
            keep(year, "windows-year.png")
            server.key("ctrl+c")
            program.wait(15)
        finally:
            program.kill()


CASES = {"prefix": case_prefix, "end": case_end, "table": case_table, "cli": case_cli,
         "session": case_session, "locale": case_locale, "resize": case_resize, "mouse": case_mouse, "folder": case_folder, "replay": case_replay,
         "pictures": case_pictures, "no-display": case_no_display}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--exe", required=True)
    parser.add_argument("--desktop")
    parser.add_argument("--render")
    parser.add_argument("--probe")
    parser.add_argument("--out")
    parser.add_argument("--work", required=True)
    o = parser.parse_args()
    o.exe = os.path.abspath(o.exe)
    o.desktop = o.desktop and os.path.abspath(o.desktop)
    o.render = o.render and os.path.abspath(o.render)
    o.probe = o.probe and os.path.abspath(o.probe)
    o.out = o.out and os.path.abspath(o.out)
    o.work = os.path.abspath(o.work)
    os.makedirs(o.work, exist_ok=True)
    try:
        CASES[o.case](o)
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()
