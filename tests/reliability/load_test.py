#!/usr/bin/env python3
"""The running program under load, for a long time.

usage: load_test.py <analemma binary> <dialog_spy library> <case>
  long-run     continuous running at the smallest step delay with every
               drawing on; steps are counted from the date line of the text
               block (one pass of the year has 123 steps, so the screen is
               read often enough that fewer steps than that lie between two
               readings). After the first 1,000 steps the heap in use may
               grow by less than 1 MB by the end, and so may the resident
               memory where the C library's allocator serves the program (the
               sanitizers' allocator holds on to freed memory for a while, so
               there the resident memory is only reported). The dialog_spy
               library reads the heap in use. The number of steps is
               ANALEMMA_LONG_RUN_STEPS: 5000 by default, which fits the time
               of a test run; 20000 for the whole long run
               (ANALEMMA_LONG_RUN_STEPS=20000 ./dev test).
  restarts     100 restarts with Esc, each with new answers.
  pictures     150 pictures saved in one run, past the hundredth.
  type-ahead   1,000 keys typed at once while a slow step waits: the key
               queue keeps 255 of them, each of those makes its step, and the
               program goes on as before.
"""

import os
import shutil
import sys
import tempfile
import time

import harness as h
from harness import check, info

MEMORY_GROWTH_LIMIT_KIB = 1024
SETTLING_STEPS = 1000
# Between two readings of the date line fewer than a pass of steps (123)
# must lie: a gap of up to 122 steps is counted exactly, a whole pass or more
# would be counted short. A reading (a screenshot by ImageMagick) takes
# about a second on a loaded machine, where the sanitizer build runs some
# 100-120 steps a second, so gaps near a pass occur there.
SAFE_GAP = h.STEPS_PER_PASS - 1


class Folder:
    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="load-")
        shutil.copy(os.path.join(os.path.dirname(BINARY), "analemma.txt"), self.path)
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)


def ended_cleanly(prog, name):
    status = prog.end_with_ctrl_c()
    check(status == 0, f"{name}: Ctrl+C ends the program with status 0 (got {status})")
    report = h.sanitizer_report(prog.stderr_text())
    check(not report, f"{name}: no sanitizer report" + ("\n" + report if report else ""))


class StepCounter:
    """Counts the steps of a running program from the date line."""

    def __init__(self, prog, reader, steps_so_far, shown):
        self.prog, self.reader = prog, reader
        self.steps = steps_so_far
        self.last = shown          # the step of the pass on the screen
        self.largest_gap = 0
        self.unread = 0

    def read(self):
        index = self.reader.read(h.Screen(self.prog.x))
        if index is None:
            self.unread += 1
            return
        gap = (index - self.last) % h.STEPS_PER_PASS
        self.largest_gap = max(self.largest_gap, gap)
        self.steps += gap
        self.last = index


def start_with_reader(x, spy, folder):
    prog = h.Program(x, BINARY, folder, spy=spy)
    prog.start_run()
    reader = h.DateReader()
    steps = reader.calibrate(prog)
    return prog, reader, steps


def long_run(x, spy):
    name = "long run"
    target = int(os.environ.get("ANALEMMA_LONG_RUN_STEPS", "5000"))
    with Folder() as folder:
        prog, reader, steps = start_with_reader(x, spy, folder)
        try:
            # Every drawing on (the sky and the day length are on from the
            # start), continuous running, the smallest delay.
            for key in ["a", "z", "d", "v", "e"] + ["Right"] * 8:
                prog.key(key, pause=0.05)
            time.sleep(0.5)
            counter = StepCounter(prog, reader, steps, steps - 1)
            t0 = time.monotonic()
            settled = None      # steps, resident KiB, heap bytes
            while counter.steps < target:
                if not prog.alive():
                    raise AssertionError("the program ended")
                counter.read()
                if settled is None and counter.steps >= SETTLING_STEPS:
                    settled = (counter.steps, h.rss_kib(prog.proc.pid), prog.heap()[1])
                # Read again soon: on a loaded machine a reading itself takes
                # long enough for many steps.
                time.sleep(0.05)
            took = time.monotonic() - t0
            rss_end = h.rss_kib(prog.proc.pid)
            allocator, heap_end = prog.heap()
            rss_growth = rss_end - settled[1]
            heap_growth = (heap_end - settled[2]) // 1024
            info(f"{name}: {counter.steps} steps in {took:.1f} s "
                 f"({counter.steps / took:.0f} steps/s)")
            info(f"{name}: resident memory {settled[1]} KiB after {settled[0]} steps, "
                 f"{rss_end} KiB at the end ({rss_growth:+d} KiB); heap in use "
                 f"({allocator}) {settled[2] // 1024} KiB, then {heap_end // 1024} KiB "
                 f"({heap_growth:+d} KiB)")
            check(counter.largest_gap <= SAFE_GAP,
                  f"{name}: the date line was read often enough to count the steps "
                  f"(largest gap {counter.largest_gap} steps)")
            check(counter.unread < 5, f"{name}: the date line was readable ({counter.unread} misses)")
            check(counter.steps >= target, f"{name}: {counter.steps} steps run")
            check(heap_growth < MEMORY_GROWTH_LIMIT_KIB,
                  f"{name}: the heap in use grew by less than 1 MB after the first "
                  f"{SETTLING_STEPS} steps ({heap_growth:+d} KiB)")
            if allocator == "malloc":
                check(rss_growth < MEMORY_GROWTH_LIMIT_KIB,
                      f"{name}: resident memory grew by less than 1 MB after the first "
                      f"{SETTLING_STEPS} steps ({rss_growth:+d} KiB)")
            prog.key("e", pause=0.3)   # back to single steps
            check(prog.steps_on_key(), f"{name}: single steps again")
            ended_cleanly(prog, name)
        finally:
            prog.kill()


def restarts(x, spy):
    name = "restarts"
    count = 100
    with Folder() as folder:
        prog = h.Program(x, BINARY, folder, spy=spy)
        try:
            prog.start_run()
            rss_start = h.rss_kib(prog.proc.pid)
            t0 = time.monotonic()
            for i in range(1, count + 1):
                prog.key("Escape", pause=0.05)
                # Typed without pauses: the dialog's record of each answer
                # shows a lost character as a failed answer.
                if i % 2:
                    prog.answer("j", fast=True)
                    prog.answer(f"{1 + i / 100:.2f}", fast=True)
                    prog.answer(f"{1 + i / 200:.3f}".replace(".", ","), fast=True)
                    prog.answer(str(i), fast=True)
                else:
                    prog.answer("n", fast=True)
                prog.answer("n" if i % 4 < 2 else "j", fast=True)
                prog.wait_for(lambda: not prog.question_open(), "the questions to close")
            took = time.monotonic() - t0
            rss_end = h.rss_kib(prog.proc.pid)
            info(f"{name}: {count} restarts in {took:.1f} s; resident memory {rss_start} KiB "
                 f"after the first start, {rss_end} KiB after the last restart")
            questions = prog.records("question")
            check(len(questions) == 2 + count // 2 * 5 + count // 2 * 2,
                  f"{name}: every restart asked its questions ({len(questions)} questions)")
            check(not prog.boxes_seen(), f"{name}: no error box ({prog.boxes_seen()[:1]})")
            check(prog.steps_on_key(), f"{name}: the run steps after the last restart")
            ended_cleanly(prog, name)
        finally:
            prog.kill()


def pictures(x, spy):
    name = "pictures"
    count, batch = 150, 10
    keep = {1, 99, 100, 101, 150}
    with Folder() as folder:
        prog = h.Program(x, BINARY, folder, spy=spy)
        try:
            prog.start_run()
            prog.key(*["Right"] * 8, pause=0.05)   # the quickest steps
            t0 = time.monotonic()
            missing, broken = [], []
            for first in range(1, count + 1, batch):
                numbers = range(first, min(first + batch, count + 1))
                prog.key(*["s"] * len(numbers), pause=0.02)
                for n in numbers:
                    path = os.path.join(folder, f"analemma{n:02d}.bmp")
                    try:
                        prog.wait_for(lambda: os.path.exists(path), path, timeout=30)
                    except AssertionError:
                        missing.append(n)
                        continue
                    if n not in keep:
                        os.remove(path)
                if prog.boxes_seen():
                    break
            took = time.monotonic() - t0
            for n in sorted(keep):
                path = os.path.join(folder, f"analemma{n:02d}.bmp")
                ok = os.path.exists(path) and os.path.getsize(path) == 54 + h.WIDTH * h.HEIGHT * 3
                if ok:
                    w, ht, _ = h.read_bmp(path)
                    ok = (w, ht) == (h.WIDTH, h.HEIGHT)
                if not ok:
                    broken.append(n)
            info(f"{name}: {count - len(missing)} pictures saved in {took:.1f} s "
                 f"(all but five removed again as they came, to spare the disk)")
            check(not prog.boxes_seen(), f"{name}: no error box ({prog.boxes_seen()[:1]})")
            check(not missing, f"{name}: all {count} pictures came (missing: {missing[:10]})")
            check(not broken, f"{name}: pictures 1, 99, 100, 101 and 150 are whole ({broken})")
            left = sorted(os.listdir(folder))
            check(left == sorted(["analemma.txt"] + [f"analemma{n:02d}.bmp" for n in keep]),
                  f"{name}: the names are analemma01.bmp to analemma150.bmp, nothing else "
                  f"(left in the folder: {left})")
            check(prog.steps_on_key(), f"{name}: the run goes on")
            ended_cleanly(prog, name)
        finally:
            prog.kill()


def type_ahead(x, spy):
    name = "type-ahead"
    queue_limit = 255
    with Folder() as folder:
        prog, reader, steps = start_with_reader(x, spy, folder)
        try:
            # Slower, to 4096 ms a step: four Left arrows, each with its step.
            for _ in range(4):
                prog.key("Left", pause=0.05)
            time.sleep((512 + 1024 + 2048 + 4096) / 1000 + 1.0)
            counter = StepCounter(prog, reader, 0, reader.read(h.Screen(x)))
            # One key starts a step of 4 s; the 1,000 keys after it arrive
            # while that step waits, and none of them ends the wait (the
            # arrows, "p" and Esc would).
            keys = ["x"] + [c for _ in range(143) for c in "xadhtvz"][:1000]
            assert len(keys) == 1001
            t0 = time.monotonic()
            prog.xdo("key", "--delay", "1", *keys)
            typed = time.monotonic() - t0
            # After that step the queue has room for one key: a Right arrow
            # there ends the waits of the steps before it, which follow at
            # once, and then makes its own step.
            time.sleep(max(0.0, 6.0 - typed))
            prog.key("Right", pause=0.0)
            # Read the date line until the steps have stopped.
            quiet_since = time.monotonic()
            last = counter.steps
            while time.monotonic() - quiet_since < 3.0:
                counter.read()
                if counter.steps != last:
                    last = counter.steps
                    quiet_since = time.monotonic()
                time.sleep(0.05)
            info(f"{name}: 1,000 keys typed in {typed:.2f} s after the starting key; "
                 f"{counter.steps} steps followed")
            check(counter.largest_gap <= SAFE_GAP and counter.unread < 5,
                  f"{name}: the steps could be counted (largest gap {counter.largest_gap})")
            check(1 + queue_limit + 1 <= counter.steps <= 1 + queue_limit + 5,
                  f"{name}: the queue kept {queue_limit} keys, each made its step "
                  f"({counter.steps} steps for 1 + 1,000 keys and a Right arrow)")
            check(prog.steps_on_key(), f"{name}: afterwards a key makes a step")
            ended_cleanly(prog, name)
        finally:
            prog.kill()


CASES = {"long-run": long_run, "restarts": restarts, "pictures": pictures,
         "type-ahead": type_ahead}


def main():
    global BINARY
    BINARY = os.path.abspath(sys.argv[1])
    spy = os.path.abspath(sys.argv[2])
    case = sys.argv[3]
    x = h.XServer()
    try:
        try:
            CASES[case](x, spy)
        except Exception as e:
            check(False, f"{case}: {type(e).__name__}: {e}")
    finally:
        x.stop()
    h.finish(case)


if __name__ == "__main__":
    main()
