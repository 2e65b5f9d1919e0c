#!/usr/bin/env python3
"""The real program in a real window, used as a teacher would use it.

Starts a private Xvfb of 1920x1080, runs build/analemma in a fresh folder,
types keys with xdotool and reads the screen back with ImageMagick's import.
Pixels are checked by position and colour (fonts differ between machines, so
no golden images). Saved BMP files are read with this script's own parser.

usage: e2e.py <path of the analemma binary> [<folder for the README screenshot>]
"""

import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1920, 1080
MAXX, MAXY = WIDTH - 1, HEIGHT - 1

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_RED = (252, 40, 40)
LIGHT_GREEN = (36, 252, 36)
BLUE = (0, 0, 160)

FAILURES = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        FAILURES.append(what)
    return condition


LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


def german_environment(env):
    """The environment without the variables that choose the program's
    language: it speaks its own German, whatever the machine's locale."""
    for name in LOCALE_VARIABLES:
        env.pop(name, None)
    return env


def locale_environment(env, **variables):
    """The environment with the given locale variables (LANG="en_US.UTF-8")
    in place of the machine's."""
    env = german_environment(dict(env))
    env.update(variables)
    return env


class XServer:
    """A private Xvfb on a display number of its own, of 24 bits of colour
    unless told otherwise.

    The number is picked here rather than by Xvfb's -displayfd search: a
    server searching that way probes the displays of servers already running
    and, on Xvfb 21, can remove their sockets as it passes, which leaves a
    running test without its display. A server asked for one number checks
    that display's lock first and gives up cleanly when it is taken.
    """

    def __init__(self, depth=24):
        # The server's own messages, for a test that loses its display.
        self.log = tempfile.NamedTemporaryFile(prefix="xvfb-", suffix=".log", delete=False)
        for _ in range(50):
            number = random.randrange(200, 30000)
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            read_fd, write_fd = os.pipe()
            self.proc = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(write_fd), "-screen", "0",
                 f"{WIDTH}x{HEIGHT}x{depth}", "-nolisten", "tcp"],
                pass_fds=(write_fd,), stdout=self.log, stderr=self.log)
            os.close(write_fd)
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = os.read(read_fd, 16)
                if not chunk:
                    break
                answer += chunk
            os.close(read_fd)
            if answer.strip() == str(number).encode():
                self.display = f":{number}"
                self.env = german_environment(dict(os.environ, DISPLAY=self.display))
                self.env.pop("QT_QPA_PLATFORM", None)
                return
            self.proc.wait(timeout=10)  # that display was taken after all
        raise RuntimeError("Xvfb did not start")

    def messages(self):
        """Whether the server still runs, and what it has said."""
        state = "running" if self.proc.poll() is None else f"ended ({self.proc.returncode})"
        with open(self.log.name, errors="replace") as f:
            return f"Xvfb {self.display} {state}:\n" + f.read()[-3000:]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.log.close()
        os.unlink(self.log.name)


class Screen:
    """One screenshot of the whole X screen as raw RGB."""

    def __init__(self, x):
        raw = subprocess.run(["import", "-display", x.display, "-window", "root",
                              "-depth", "8", "rgb:-"],
                             check=True, capture_output=True, env=x.env).stdout
        assert len(raw) == WIDTH * HEIGHT * 3, len(raw)
        self.raw = raw

    def pixel(self, px, py):
        i = (py * WIDTH + px) * 3
        return tuple(self.raw[i:i + 3])

    def count(self, colour, x1, y1, x2, y2):
        """Pixels of the colour in columns x1..x2-1 and rows y1..y2-1."""
        n = 0
        for py in range(y1, y2):
            row = self.raw[(py * WIDTH + x1) * 3:(py * WIDTH + x2) * 3]
            for i in range(0, len(row), 3):
                if tuple(row[i:i + 3]) == colour:
                    n += 1
        return n

    def dark(self, x1, y1, x2, y2):
        """Pixels clearly darker than white (text of any colour)."""
        n = 0
        for py in range(y1, y2):
            row = self.raw[(py * WIDTH + x1) * 3:(py * WIDTH + x2) * 3]
            for i in range(0, len(row), 3):
                if row[i] + row[i + 1] + row[i + 2] < 384:
                    n += 1
        return n

    def region(self, x1, y1, x2, y2):
        return b"".join(self.raw[(py * WIDTH + x1) * 3:(py * WIDTH + x2) * 3]
                        for py in range(y1, y2))

    def save_png(self, x, path):
        subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8",
                        "rgb:-", path], input=self.raw, check=True, env=x.env)


def read_bmp(path):
    """Width, height and rows (top first) of RGB tuples of an uncompressed
    24-bit or 1-bit BMP, parsed from its header."""
    data = open(path, "rb").read()
    assert data[:2] == b"BM", "not a BMP"
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    compression = struct.unpack_from("<I", data, 30)[0]
    assert compression == 0, "compressed BMP"
    top_down = height < 0
    height = abs(height)
    stride = ((width * bits + 31) // 32) * 4
    rows = []
    for r in range(height):
        start = offset + r * stride
        line = data[start:start + stride]
        if bits == 24:
            rows.append([(line[i * 3 + 2], line[i * 3 + 1], line[i * 3]) for i in range(width)])
        else:
            raise AssertionError(f"unexpected depth {bits}")
    if not top_down:
        rows.reverse()
    return width, height, rows


class Program:
    # The questions' window title.
    caption_pattern = "^Eingabe$"

    def __init__(self, x, binary, folder):
        self.x = x
        # Under heavy load (many tests at once on few cores) Xvfb now and
        # then refuses a connection for a moment: that is the test machine's
        # X server, not the program, so such a start is tried again.
        for attempt in range(3):
            self.early_words = ""
            self.started = time.monotonic()
            self.proc = subprocess.Popen([binary], cwd=folder, env=x.env,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if attempt == 2 or not self.refused_by_x_server():
                return
            print("info  the X server refused the program's connection; started again",
                  flush=True)

    def refused_by_x_server(self, seconds=1.0):
        """Whether the program ended at once because no X server answered
        (false once it has a window, or still runs after the seconds)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and not self.windows("^analemma"):
            if self.proc.poll() is not None:
                self.early_words = self.proc.stderr.read().decode("utf-8", "replace")
                return "antwortet kein X-Server" in self.early_words
            time.sleep(0.05)
        return False

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                              env=self.x.env).stdout.split()

    def windows(self, name):
        return self.xdo("search", "--onlyvisible", "--name", name)

    def key(self, *keys, pause=0.25):
        for k in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", k], env=self.x.env, check=True)
            time.sleep(pause)

    def question_has_focus(self):
        """Whether a question is on the screen with the X server's keyboard
        focus: keys typed before would go to the main window, which the
        dialog blocks."""
        questions = self.windows(self.caption_pattern)
        focus = self.xdo("getwindowfocus")
        return bool(questions) and bool(focus) and focus[0] in questions

    def answer(self, text):
        """Types an answer into the open question and accepts it. The
        Return follows the text at once (the X server hands keys on in the
        order they were typed); the pause after it lets the dialog close
        before the next question is looked for, which shows in the same
        window."""
        self.wait_for(self.question_has_focus, "a question with the focus")
        if text:
            subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.x.env, check=True)
        self.key("Return", pause=0.4)

    def wait_for(self, condition, what, timeout=10.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise AssertionError(f"program ended (status {self.proc.returncode}) while waiting "
                                     f"for {what}{self.last_words()}")
            result = condition()
            if result:
                return result
            time.sleep(0.02)
        raise AssertionError(f"timed out waiting for {what}")

    def last_words(self):
        """What the ended program wrote to stderr, for a failure's message."""
        if self.proc.stderr is None:
            return ""
        text = (self.early_words + self.proc.stderr.read().decode("utf-8", "replace")).strip()
        return f"; it wrote: {text[-2000:]}" if text else ""

    def main_window_name(self):
        ids = self.xdo("search", "--onlyvisible", "--name", "^analemma")
        if not ids:
            return ""
        return subprocess.run(["xdotool", "getwindowname", ids[0]], capture_output=True,
                              text=True, env=self.x.env).stdout.strip()

    def cpu_seconds(self):
        fields = open(f"/proc/{self.proc.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


# Places on the 1920x1080 screen.
TEXT_X0 = 250 - 8          # text block: x0 = 250 - CharWidth
TEXT_Y0 = MAXY // 2        # lower edge of the date line
DATE_BOX = (TEXT_X0, TEXT_Y0 - 16, TEXT_X0 + 30 * 8, TEXT_Y0 + 1)
AXIS_Y = 270               # the year diagram's zero line: WY(0) of 50..539


def date_region(shot):
    return shot.region(*DATE_BOX)


def eventually(condition, timeout=10.0):
    """Whether the condition comes to hold within timeout seconds (looked at
    every 50 ms): for what a key draws, in place of a fixed pause."""
    end = time.monotonic() + timeout
    while True:
        if condition():
            return True
        if time.monotonic() >= end:
            return False
        time.sleep(0.05)


def date_changes(x, before):
    """Whether the date line comes to differ from before: a step drawn."""
    return eventually(lambda: date_region(Screen(x)) != before)


def date_moves(x, reference):
    """True when the date line differs from the reference in one of a few
    screenshots at uneven intervals: at full speed a pass of the year (123
    steps) can take about as long as one interval, so one sample may show the
    same date again."""
    for wait in (0.15, 0.2, 0.35):
        time.sleep(wait)
        if date_region(Screen(x)) != reference:
            return True
    return False


def factor_line_dark(shot, k):
    """Dark pixels on text block line k (1 obliquity, 2 eccentricity, 3 shift)."""
    y = TEXT_Y0 + 16 * k
    return shot.dark(TEXT_X0, y - 14, TEXT_X0 + 30 * 8, y)


def first_run(x, binary, folder, docs):
    prog = Program(x, binary, folder)
    try:
        prog.wait_for(lambda: prog.windows("^Eingabe$"), "the first question")
        first_question = time.monotonic() - prog.started
        print(f"info  time from start to the first question: {first_question:.3f} s")
        main_window = prog.windows("^analemma")[0]
        time.sleep(0.3)
        shot = Screen(x)
        check(shot.dark(MAXX // 2 - 200, 10, MAXX // 2 + 200, 60) > 50,
              "title line drawn at the top centre")
        check(shot.dark(0, 80, 700, 400) > 500, "body text of analemma.txt on the left")
        check("Eingabe der Parameter" in prog.main_window_name(),
              "caption shows the parameter input")

        prog.answer("")   # "n": keep the orbit
        prog.answer("")   # "j": inside view
        prog.wait_for(lambda: not prog.windows("^Eingabe$"), "the questions to close")
        time.sleep(0.5)
        shot = Screen(x)
        check(shot.count(BLACK, MAXX // 2 - 300, 15, MAXX // 2 + 300, 60) > 50,
              "headline above the diagram")
        check(shot.count(BLACK, 300, AXIS_Y - 1, 1800, AXIS_Y + 2) > 1000,
              "the day axis of the year diagram")
        check(shot.count(LIGHT_RED, 0, MAXY - 200, 400, MAXY) > 200,
              "key help in light red at the bottom left")
        check(shot.count(LIGHT_GREEN, 900, 900, 1700, MAXY) > 5000,
              "the ground of the celestial sphere")
        check(shot.count(BLACK, 800, 600, 1800, MAXY) > 2000, "the sphere's grid")

        # Waiting for a key costs little processor time.
        cpu0, t0 = prog.cpu_seconds(), time.monotonic()
        time.sleep(3)
        share = (prog.cpu_seconds() - cpu0) / (time.monotonic() - t0) * 100
        print(f"info  processor use while waiting for a key: {share:.1f} % of one core")

        # Single steps: any key, and the toggles, each make one step.
        before = date_region(Screen(x))
        prog.key("x", pause=0.0)
        check(date_changes(x, before), "'x' draws one step (the date changes)")
        after = date_region(Screen(x))
        time.sleep(0.6)
        check(date_region(Screen(x)) == after, "no further step without a key")
        for k in ["a", "z", "t", "h", "d", "v"]:
            before = date_region(Screen(x))
            prog.key(k, pause=0.0)
            check(date_changes(x, before), f"'{k}' switches and steps")
        shot = Screen(x)
        check(shot.dark(40, 180, 160, 200) > 20, "'a' showed the analemma diagram's title")
        check(shot.count(LIGHT_GREEN, 900, 900, 1700, HEIGHT) == 0, "'h' switched the sky off")
        prog.key("h", pause=0.0)
        check(eventually(lambda: Screen(x).count(LIGHT_GREEN, 900, 900, 1700, MAXY) > 5000),
              "'h' switched it on")

        # Saving: the picture equals the screen it was taken from.
        shot = Screen(x)
        prog.key("s", pause=0.0)
        path = os.path.join(folder, "analemma01.bmp")
        # The picture is written under another name and renamed when whole.
        if check(eventually(lambda: os.path.exists(path)),
                 "'s' wrote analemma01.bmp in the current folder"):
            w, h, rows = read_bmp(path)
            check((w, h) == (WIDTH, HEIGHT), f"picture is {w}x{h}")
            differ = sum(1 for py in range(h) for px in range(0, w, 7)
                         if rows[py][px] != shot.pixel(px, py))
            check(differ == 0, f"picture pixels equal the screenshot ({differ} differ)")

        # Continuous running, faster, pause.
        prog.key("e", pause=0.1)
        check(date_changes(x, date_region(Screen(x))), "'e' runs the year on by itself")
        check(Screen(x).count(LIGHT_RED, 0, MAXY - 5 - 3 * 15, 300, MAXY - 5 - 15) > 20,
              "the speed hint shows while running")
        prog.key(*["Right"] * 8, pause=0.05)
        check(date_moves(x, date_region(Screen(x))), "Right arrows: steps come quickly")
        prog.key("p", pause=0.8)
        a = Screen(x)
        time.sleep(1.0)
        b = Screen(x)
        check(date_region(a) == date_region(b), "'p' pauses the run")
        check(b.count(LIGHT_RED, 36 * 8, MAXY - 20, 36 * 8 + 12 * 8, MAXY) > 20,
              "the pause is shown at the bottom")
        check("Pausenanfang" in prog.main_window_name(), "the caption shows the pause")
        prog.key("x", pause=0.3)
        check(date_moves(x, date_region(b)), "the next key ends the pause")
        shot = Screen(x)
        check(shot.count(LIGHT_RED, 36 * 8, MAXY - 20, 36 * 8 + 12 * 8, MAXY) == 0,
              "the pause text is gone")
        if docs:
            shot.save_png(x, os.path.join(docs, "screenshot.png"))
        prog.key("e", pause=0.8)

        # Restart with a changed orbit, factors typed with a decimal comma.
        check(factor_line_dark(Screen(x), 1) == 0, "no factor line with the orbit kept")
        prog.key("Escape", pause=0.1)
        prog.answer("j")
        prog.answer("1,5")
        prog.answer("2")
        prog.answer("0")
        prog.answer("n")
        prog.wait_for(lambda: not prog.windows("^Eingabe$"), "the questions to close")
        time.sleep(0.8)
        shot = Screen(x)
        check(factor_line_dark(shot, 1) > 20, "obliquity factor line shown")
        check(factor_line_dark(shot, 2) > 20, "eccentricity factor line shown")
        check(factor_line_dark(shot, 3) == 0, "no shift line for a shift of 0")

        # An eccentricity factor of 60: an error, then the questions again.
        prog.key("Escape", pause=0.1)
        prog.answer("j")
        prog.answer("")
        prog.answer("60")
        prog.answer("")
        prog.answer("")
        boxes = prog.wait_for(lambda: [w for w in prog.xdo("search", "--onlyvisible", "--name", ".")
                                       if w != main_window
                                       and w not in prog.windows("^Eingabe$")],
                              "the error box")
        check(bool(boxes), "an error box appears")
        time.sleep(0.3)
        prog.key("Return", pause=0.8)
        prog.wait_for(lambda: prog.windows("^Eingabe$"), "the questions after the error")
        check(True, "the questions come back after the error")

        # "Abbruch" (Esc in a question) ends the program at once.
        prog.key("Escape", pause=0.5)
        status = prog.wait_exit()
        check(status == 0, f"Esc in a question ends the program with status 0 (got {status})")
    finally:
        prog.kill()


def second_run(x, binary, folder):
    old = os.path.join(folder, "analemma01.bmp")
    with open(old, "wb") as f:
        f.write(b"an earlier lesson's picture")
    prog = Program(x, binary, folder)
    try:
        prog.answer("")
        prog.answer("")
        prog.wait_for(lambda: not prog.windows("^Eingabe$"), "the questions to close")
        time.sleep(0.5)
        prog.key("s", pause=0.0)
        check(eventually(lambda: os.path.exists(os.path.join(folder, "analemma02.bmp"))),
              "with analemma01.bmp present, 's' writes analemma02.bmp")
        check(open(old, "rb").read() == b"an earlier lesson's picture",
              "the older picture is unchanged")
        prog.key("ctrl+c", pause=0.5)
        status = prog.wait_exit()
        check(status == 0, f"Ctrl+C ends the program with status 0 (got {status})")
    finally:
        prog.kill()


def main():
    binary = os.path.abspath(sys.argv[1])
    docs = sys.argv[2] if len(sys.argv) > 2 else None
    x = XServer()
    try:
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(os.path.join(os.path.dirname(binary), "analemma.txt"), folder)
            first_run(x, binary, folder, docs)
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(os.path.join(os.path.dirname(binary), "analemma.txt"), folder)
            second_run(x, binary, folder)
    finally:
        x.stop()
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed")
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
