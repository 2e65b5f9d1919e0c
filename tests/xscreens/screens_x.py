#!/usr/bin/env python3
"""The program's screen under a real X server, through screens_probe (the
program's start with a report of what it shows):

  dialog WxH   on an Xvfb of that size, each question's dialog leaves the
               title page's texts uncovered (by the probe's numbers, and by
               the pixels of the X screen against the program's framebuffer)
  held-key     a key held 3 s with the X server's auto-repeat steps the year
               while it is held and stops within one step of its release
  resize       a RandR change of the screen's size (Xephyr, nested in Xvfb:
               Xvfb's RandR cannot change its size) during the questions shows
               the title page anew beside the dialog; mid-run it leaves
               exactly one picture on the screen, the program's for the new
               size

usage: screens_x.py <screens_probe> dialog 1024x768 | held-key | resize
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e import FAILURES, check  # noqa: E402


def free_display():
    for _ in range(100):
        n = random.randrange(200, 30000)
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise RuntimeError("no free display number")


class Server:
    """An X server on a display of its own: Xvfb, or Xephyr inside one."""

    def __init__(self, size, nested=False):
        self.procs = []
        self.log = tempfile.NamedTemporaryFile(prefix="xscreens-", suffix=".log", delete=False)
        host = self.start(["Xvfb"], "3840x2160" if nested else size, None)
        self.display = host
        if nested:
            self.display = self.start(["Xephyr", "-resizeable", "-no-host-grab"], size, host)
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("QT_SCALE_FACTOR", None)

    def start(self, command, size, host):
        for _ in range(20):
            n = free_display()
            env = dict(os.environ)
            if host:
                env["DISPLAY"] = host
            screen = ["-screen", size] if host else ["-screen", "0", f"{size}x24"]
            proc = subprocess.Popen(command + [f":{n}"] + screen + ["-nolisten", "tcp"],
                                    stdout=self.log, stderr=self.log, env=env)
            self.procs.append(proc)
            env["DISPLAY"] = f":{n}"
            for _ in range(100):
                if proc.poll() is not None:
                    break
                if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0:
                    return f":{n}"
                time.sleep(0.05)
            proc.kill()
            proc.wait()
            self.procs.remove(proc)
        raise RuntimeError("the X server did not start")

    def run(self, *command):
        return subprocess.run(list(command), env=self.env, capture_output=True, text=True)

    def size(self):
        out = self.run("xdpyinfo").stdout
        dims = [l.split()[1] for l in out.splitlines() if "dimensions:" in l][0]
        return tuple(int(v) for v in dims.split("x"))

    def screenshot(self):
        w, h = self.size()
        raw = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth",
                              "8", "rgb:-"], env=self.env, capture_output=True, check=True).stdout
        return w, h, raw

    def stop(self):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        self.log.close()
        os.unlink(self.log.name)


def png_rgb(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def dark(raw, width, x1, y1, x2, y2):
    """Pixels of columns x1..x2 and rows y1..y2 (included) darker than white."""
    n = 0
    for y in range(y1, y2 + 1):
        row = raw[(y * width + x1) * 3:(y * width + x2 + 1) * 3]
        n += sum(1 for i in range(0, len(row), 3) if row[i] + row[i + 1] + row[i + 2] < 600)
    return n


def shot_matches_outside(shot, picture, width, box):
    """Whether the screenshot equals the picture everywhere outside the box
    (x, y, w, h), where a dialog stands."""
    x, y, w, h = box
    height = len(shot) // (3 * width)
    for row in range(height):
        a, b = row * width * 3, (row + 1) * width * 3
        if y <= row < y + h:
            left, right = a + max(x, 0) * 3, a + min(x + w, width) * 3
            if shot[a:left] != picture[a:left] or shot[right:b] != picture[right:b]:
                return False
        elif shot[a:b] != picture[a:b]:
            return False
    return True


class Probe:
    def __init__(self, server, binary):
        self.server = server
        self.folder = tempfile.mkdtemp(prefix="xscreens-probe-")
        env = dict(server.env, PROBE_DIR=self.folder)
        # The title page beside the program, as an installed program has it.
        here = os.path.dirname(os.path.abspath(__file__))
        shutil.copy(os.path.join(here, "..", "..", "data", "analemma.txt"),
                    os.path.join(self.folder, "screens_probe.txt"))
        self.binary, self.env, self.retries = binary, env, 0
        self.out = open(os.path.join(self.folder, "out"), "w+")
        self.launch()

    def launch(self):
        self.out.seek(0)
        self.out.truncate()
        self.proc = subprocess.Popen([self.binary], cwd=self.folder, env=self.env, stdout=self.out,
                                     stderr=subprocess.STDOUT)

    def refused(self):
        """Whether the probe ended at its start, silently with status 1: Qt
        could not open the display (a fresh Xvfb on a busy machine now and
        then refuses its first connections). Such a start is tried again,
        twice at the most, as the other X tests' harnesses do."""
        if self.proc.returncode != 1 or self.retries >= 2:
            return False
        self.out.flush()
        if open(self.out.name).read().strip():
            return False
        self.retries += 1
        print(f"info  the probe could not open the display; started again ({self.retries})")
        time.sleep(0.2)
        self.launch()
        return True

    def lines(self, kind):
        self.out.flush()
        with open(self.out.name) as f:
            return [l.split() for l in f if l.startswith(kind + " ")]

    def wait_for(self, condition, what, timeout=20.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                if self.refused():
                    continue
                raise AssertionError(f"the probe ended (status {self.proc.returncode}) while "
                                     f"waiting for {what}:\n" + open(self.out.name).read())
            result = condition()
            if result:
                return result
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}:\n" + open(self.out.name).read())

    def key(self, *keys, pause=0.3):
        for k in keys:
            self.server.run("xdotool", "key", k)
            time.sleep(pause)

    def start_run(self):
        """Takes the default answers of both questions; waits for the run."""
        self.wait_for(lambda: self.lines("dialog"), "the first question")
        first = len(self.lines("dialog"))
        self.key("Return")
        self.wait_for(lambda: len(self.lines("dialog")) > first, "the second question")
        self.key("Return", pause=0.5)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def dialog_test(binary, size):
    server = Server(size)
    probe = Probe(server, binary)
    try:
        probe.wait_for(lambda: probe.lines("screen"), "the first tick")
        w, h = (int(v) for v in size.split("x"))
        ratio = max(1.0, min(w / 1920, h / 1080))
        _, lw, lh, r, fw, fh = probe.lines("screen")[0]
        check((int(lw), int(lh), round(float(r), 3), int(fw), int(fh)) ==
              (round(w / ratio), round(h / ratio), round(ratio, 3), w, h),
              f"{size}: the program's screen {lw}x{lh} at {r}, its framebuffer {fw}x{fh}")
        for n in (1, 2):
            probe.wait_for(lambda: len(probe.lines("dialog")) >= n, f"question {n}")
            line = probe.lines("dialog")[n - 1]
            x, y, w, h = (int(v) for v in line[1:5])
            tl, tt, tr, tb = (int(v) for v in line[6:10])
            picture = line[10]
            print(f"info  question {n}: dialog {w}x{h} at {x},{y}; texts {tl},{tt} .. {tr},{tb}")
            sw, sh = server.size()
            check(0 <= x and x + w <= sw and 0 <= y and y + h <= sh,
                  f"{size}: question {n}'s dialog on the screen")
            covers = x <= tr and tl < x + w and y <= tb and tt < y + h
            check(not covers, f"{size}: question {n}'s dialog covers no text of the title page")
            if h * 2 < sh - tb:  # room enough to be centred below the texts
                check(abs((x + w / 2) - sw / 2) <= 1, f"{size}: question {n}'s dialog centred across")
            # The screen shows every dark pixel the title page has in the
            # texts' rectangle: nothing lies over them.
            time.sleep(0.5)
            width, height, shot = server.screenshot()
            page = png_rgb(picture)
            check(dark(shot, width, tl, tt, tr, tb) == dark(page, width, tl, tt, tr, tb) > 0,
                  f"{size}: the title page's texts all seen beside question {n}")
            probe.key("Return")
    finally:
        probe.stop()
        server.stop()


def held_key_test(binary):
    server = Server("1920x1080")
    probe = Probe(server, binary)
    try:
        server.run("xset", "r", "on")
        server.run("xset", "r", "rate", "660", "25")
        probe.start_run()
        probe.wait_for(lambda: "on" in server.run("xset", "q").stdout, "auto-repeat on")
        time.sleep(1.0)
        before = len(probe.lines("step"))
        server.run("xdotool", "keydown", "x")
        time.sleep(3.0)
        server.run("xdotool", "keyup", "x")
        # The release is at the X server once xdotool has returned (its start
        # alone can take longer than a step on a loaded machine, so a time
        # taken before it would count steps of the held key as run-on).
        released = time.monotonic() * 1000
        time.sleep(4.0)
        steps = probe.lines("step")[before:]
        # A step under way at the release ends after it; steps begun later
        # are the run-on.
        held = [s for s in steps if int(s[2]) <= released]
        after = [s for s in steps if int(s[2]) > released]
        print(f"info  {len(held)} steps begun while held, {len(after)} after the release")
        check(len(held) >= 5, "a held key steps the year while it is held")
        check(len(after) <= 1, "the year stops within one step of the key's release")
        # The key queue is free: a single key steps once more.
        total = before + len(steps)
        probe.key("x", pause=0.1)
        probe.wait_for(lambda: len(probe.lines("step")) > total, "the step of a key typed")
        time.sleep(1.5)
        check(len(probe.lines("step")) == total + 1, "a key typed then steps once")
    finally:
        probe.stop()
        server.stop()


def change_size(server, probe, size):
    """Changes the X screen's size; the program's report of its new screen."""
    done = len(probe.lines("resized"))
    server.run("xrandr", "-s", size)
    probe.wait_for(lambda: len(probe.lines("resized")) > done, f"the change to {size}")
    time.sleep(1.0)
    return probe.lines("resized")[-1]


def resize_test(binary):
    server = Server("1920x1080", nested=True)
    probe = Probe(server, binary)
    try:
        # During the first question: the title page anew, the dialog beside it.
        probe.wait_for(lambda: len(probe.lines("dialog")) >= 1, "the first question")
        report = change_size(server, probe, "1024x768")
        check((int(report[1]), int(report[2])) == (1024, 768), "the title page laid out anew")
        probe.wait_for(lambda: len(probe.lines("dialog")) >= 2, "the dialog placed anew")
        line = probe.lines("dialog")[-1]
        x, y, w, h = (int(v) for v in line[1:5])
        tl, tt, tr, tb = (int(v) for v in line[6:10])
        check(not (x <= tr and tl < x + w and y <= tb and tt < y + h) and y + h <= 768,
              "after the change the dialog covers no text of the title page")
        width, height, shot = server.screenshot()
        page = png_rgb(report[4])
        check(shot_matches_outside(shot, page, width, (x, y, w, h)),
              "the screen shows the new title page beside the dialog")
        change_size(server, probe, "1920x1080")
        probe.start_run()
        for _ in range(20):
            probe.key("x", pause=0.05)
        probe.wait_for(lambda: len(probe.lines("step")) >= 20, "20 steps")
        for size in ("1024x768", "1920x1080"):
            report = change_size(server, probe, size)
            w, h = (int(v) for v in size.split("x"))
            check(server.size() == (w, h), f"the X screen is {size}")
            check((int(report[1]), int(report[2])) == (w, h), f"the program laid out for {size}")
            width, height, shot = server.screenshot()
            check(shot == png_rgb(report[4]),
                  f"{size}: the screen shows exactly the program's new picture")
    finally:
        probe.stop()
        server.stop()


def main():
    binary, kind = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool", "import", "xset") + (("Xephyr", "xrandr") if kind == "resize" else ()):
        if not shutil.which(tool):
            print(f"{tool} is missing")
            sys.exit(77)
    if kind == "dialog":
        dialog_test(binary, sys.argv[3])
    elif kind == "held-key":
        held_key_test(binary)
    elif kind == "resize":
        resize_test(binary)
    else:
        raise SystemExit(f"unknown test {kind}")
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed")
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
