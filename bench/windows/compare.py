#!/usr/bin/env python3
"""The time step of the Windows program under Wine against the Linux
desktop's, in the same run.

    compare.py --linux BENCH_TIMESTEP --exe BENCH_TIMESTEP_EXE --work DIR
               [--rounds N] [NAME ...]

In each of N rounds (5) each benchmark NAME (default TimeStepAllOn) runs
once on Linux (bench/timestep.cpp with Google Benchmark, its median of five
repetitions) and once under Wine (bench/windows/timestep.cpp, the same loop
timed by itself, its median of five runs), the order turned round from one
round to the next, so that both see the same load of the machine. It prints
each round's two figures and their ratio Wine/Linux, then the median of each
and of the ratios with the smallest and largest ratio. The exe runs in a
Wine prefix DIR/prefix (made on the first run) on an Xvfb of its own.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from xserver import start_x_server  # noqa: E402

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"


def start_xvfb():
    try:
        return start_x_server(["Xvfb", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"])
    except RuntimeError as error:
        sys.exit(str(error))


def quiet(args, env, timeout=60):
    """Runs a command whose output is not wanted. Not through pipes: a
    process Wine starts on the way (its server, its services) keeps them open
    long after the command ended."""
    subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=timeout)


def linux_ms(bench, name):
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    r = subprocess.run([bench, f"--benchmark_filter=^{name}(/|$)", "--benchmark_format=json"], env=env,
                       capture_output=True, timeout=600)
    if r.returncode != 0:
        sys.exit(f"{bench}: status {r.returncode}: {r.stderr.decode(errors='replace')}")
    for run in json.loads(r.stdout)["benchmarks"]:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") == "median":
            if run.get("time_unit") != "ms":
                sys.exit(f"{name}: time unit {run.get('time_unit')}")
            return run["real_time"]
    sys.exit(f"{bench}: no median of {name}")


def wine_ms(exe, name, env):
    with tempfile.TemporaryFile() as out:
        status = subprocess.run([WINE, exe, name], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, timeout=600).returncode
        out.seek(0)
        text = out.read().decode(errors="replace")
    m = re.search(rf"^{name}_median\s+([0-9.]+) ms", text, re.M)
    if status != 0 or not m:
        sys.exit(f"{exe} {name}: status {status}: {text}")
    return float(m.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("names", nargs="*", default=["TimeStepAllOn"])
    o = parser.parse_args()
    os.makedirs(o.work, exist_ok=True)
    xvfb, display = start_xvfb()
    env = dict(os.environ, WINEPREFIX=os.path.join(os.path.abspath(o.work), "prefix"),
               WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)
    try:
        # A server of the prefix's own, on this run's display.
        quiet([WINESERVER, "-k"], env)
        quiet([WINESERVER, "-p"], env)
        quiet([WINE, "wineboot", "-i"], env, timeout=300)
        print(f"Linux: {o.linux}\nWine:  {o.exe}\n{o.rounds} rounds, ms per time step "
              f"(each the median of five repetitions)")
        for name in o.names:
            rows = []
            for i in range(o.rounds):
                if i % 2 == 0:
                    lin = linux_ms(o.linux, name)
                    win = wine_ms(o.exe, name, env)
                else:
                    win = wine_ms(o.exe, name, env)
                    lin = linux_ms(o.linux, name)
                rows.append((lin, win))
                print(f"{name} round {i + 1}: Linux {lin:.3f} ms, Wine {win:.3f} ms, "
                      f"Wine/Linux {win / lin:.2f}", flush=True)
            ratios = [w / l for l, w in rows]
            print(f"{name}: Linux median {statistics.median(l for l, _ in rows):.3f} ms, "
                  f"Wine median {statistics.median(w for _, w in rows):.3f} ms, Wine/Linux "
                  f"median {statistics.median(ratios):.2f} (range {min(ratios):.2f} to "
                  f"{max(ratios):.2f})", flush=True)
    finally:
        quiet([WINESERVER, "-k"], env)
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait(10)


if __name__ == "__main__":
    main()
