#!/usr/bin/env python3
"""The benchmarks of two builds against each other.

    compare.py [--rounds N] [--label REV] NOW_DIR REV_DIR [-- BENCHMARK OPTIONS]
        runs every bench_* program found in both folders, N rounds (5): in
        each round each program of NOW_DIR, then the same of REV_DIR, so
        that both see the same load of the machine. Options after -- go to
        every run (for example --benchmark_filter=SunPosition).
    compare.py --label REV --now A.json [B.json ...] --rev C.json [D.json ...]
        the same report from saved runs (--benchmark_out_format=json), one
        file per round and build, in the order of the rounds.

For each figure of each benchmark (its time per iteration and its counters
that change from run to run) it prints the median value of each build and
the ratio now/REV: the median of the rounds' ratios and their smallest and
largest. A benchmark with repetitions gives its median in each round.
Benchmarks and programs that only one build has are listed as such.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

# Google Benchmark's own fields of a run; every other number is a counter.
RUN_FIELDS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time",
    "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "error_occurred",
    "error_message", "label", "skipped", "skip_message",
}
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def benchmark_name(run):
    """A benchmark's name without the count of repetitions, which may differ
    between the builds: "BM_SunPosition/repeats:15" is "BM_SunPosition"."""
    return re.sub(r"/repeats:\d+", "", run.get("run_name", run["name"]))


def figures(doc):
    """{benchmark: {figure: value}} of one run of a program, time in ns.

    Of repetitions the median aggregate is taken, or the median of the
    repetitions when the run reported no aggregates. A benchmark that
    failed or skipped itself has None."""
    medians, repeats, failed = {}, {}, set()
    for run in doc.get("benchmarks", []):
        if run.get("error_occurred") or run.get("skipped"):
            failed.add(benchmark_name(run))
            continue
        values = {"time": run["real_time"] * NS_PER_UNIT[run.get("time_unit", "ns")]}
        for key, value in run.items():
            if key not in RUN_FIELDS and isinstance(value, (int, float)) and not isinstance(value, bool):
                values[key] = float(value)
        name = benchmark_name(run)
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians[name] = values
        else:
            repeats.setdefault(name, []).append(values)
    result = {}
    for name, runs in repeats.items():
        if name not in medians:
            result[name] = {key: statistics.median(r[key] for r in runs if key in r)
                            for key in runs[0]}
    result.update(medians)
    result.update({name: None for name in failed if name not in result})
    return result


def compare(now_rounds, rev_rounds):
    """The rows of the report of one program.

    now_rounds and rev_rounds hold one figures() per round (None for a round
    whose run failed). Returns (rows, only_now, only_rev, failed); a row is
    (benchmark, figure, now median, rev median, ratio median, ratio min,
    ratio max, number of rounds). A figure with the same value in every run
    of both builds (a count of steps, a pixel ratio) is no measurement and
    gets no row; neither does one whose value in REV is 0. failed lists
    (benchmark, build) of the benchmarks that failed in some round."""
    pairs = [(n, r) for n, r in zip(now_rounds, rev_rounds) if n is not None and r is not None]
    now_names = set().union(*(n for n, _ in pairs)) if pairs else set()
    rev_names = set().union(*(r for _, r in pairs)) if pairs else set()
    failed = sorted({(name, build) for n, r in pairs for build, run in (("now", n), ("rev", r))
                     for name, values in run.items() if values is None})
    rows = []
    for name in sorted(now_names & rev_names):
        for key in _keys(pairs, name):
            both = [(n[name][key], r[name][key]) for n, r in pairs
                    if key in (n.get(name) or {}) and key in (r.get(name) or {})]
            if not both:
                continue
            if key != "time" and len({v for pair in both for v in pair}) == 1:
                continue
            ratios = [a / b for a, b in both if b != 0]
            if not ratios:
                continue
            rows.append((name, key,
                         statistics.median(a for a, _ in both),
                         statistics.median(b for _, b in both),
                         statistics.median(ratios), min(ratios), max(ratios), len(ratios)))
    return rows, sorted(now_names - rev_names), sorted(rev_names - now_names), failed


def _keys(pairs, name):
    """The figures of a benchmark in the order the runs give them, time first."""
    seen = []
    for n, r in pairs:
        for key in list(n.get(name) or {}) + list(r.get(name) or {}):
            if key not in seen:
                seen.append(key)
    return seen


def format_time(ns):
    for unit, factor in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= factor:
            return f"{ns / factor:.4g} {unit}"
    return f"{ns:.4g} ns"


def report(program, label, rows, only_now, only_rev, failed, rounds, failed_runs):
    lines = [f"{program}: {rounds} rounds"
             + (f", {failed_runs} of them without a result of both builds" if failed_runs else "")]
    if rows:
        width = max(len(name) for name, *_ in rows)
        lines.append(f"  {'benchmark':<{width}}  {'figure':<12} {'now':>10} {label:>10}"
                     f"   now/{label}: median [min - max]")
        for name, key, now, rev, median, low, high, n in rows:
            if key == "time":
                now_text, rev_text = format_time(now), format_time(rev)
            else:
                now_text, rev_text = f"{now:.4g}", f"{rev:.4g}"
            lines.append(f"  {name:<{width}}  {key:<12} {now_text:>10} {rev_text:>10}"
                         f"   {median:.3f} [{low:.3f} - {high:.3f}]"
                         + (f" ({n} rounds)" if n != rounds else ""))
    for name in only_now:
        lines.append(f"  only now: {name}")
    for name in only_rev:
        lines.append(f"  only in {label}: {name}")
    for name, build in failed:
        lines.append(f"  failed in {'now' if build == 'now' else label}: {name}")
    if len(lines) == 1:
        lines[0] += ": no benchmark ran"
    return "\n".join(lines)


def programs(folder):
    if not os.path.isdir(folder):
        return set()
    return {f for f in os.listdir(folder)
            if f.startswith("bench_") and os.path.isfile(os.path.join(folder, f))
            and os.access(os.path.join(folder, f), os.X_OK)}


def run_once(path, options, scratch):
    """figures() of one run of the program, or None when it failed."""
    out = os.path.join(scratch, "run.json")
    if os.path.exists(out):
        os.remove(out)
    done = subprocess.run([path, f"--benchmark_out={out}", "--benchmark_out_format=json", *options],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or not os.path.exists(out):
        sys.stderr.write(f"[bench] {path} failed (status {done.returncode}):\n{done.stderr[-2000:]}\n")
        return None
    with open(out) as f:
        text = f.read()
    # A filter that matches none of the program's benchmarks leaves the file empty.
    return figures(json.loads(text)) if text.strip() else {}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--label", default="REV")
    parser.add_argument("--now", nargs="+", metavar="JSON")
    parser.add_argument("--rev", nargs="+", metavar="JSON")
    parser.add_argument("folders", nargs="*", metavar="FOLDER")
    options = []
    if "--" in argv:
        options = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    args = parser.parse_args(argv)

    if args.now or args.rev:
        if not (args.now and args.rev) or len(args.now) != len(args.rev) or args.folders:
            parser.error("--now and --rev take one file per round each, as many of each")
        def load(path):
            with open(path) as f:
                return figures(json.load(f))
        now, rev = [load(p) for p in args.now], [load(p) for p in args.rev]
        print(report("saved runs", args.label, *compare(now, rev), len(now), 0))
        return 0

    if len(args.folders) != 2 or args.rounds < 1:
        parser.error("give the two folders of bench_* programs, NOW and REV, and --rounds of 1 or more")
    now_dir, rev_dir = args.folders
    now_programs, rev_programs = programs(now_dir), programs(rev_dir)
    common = sorted(now_programs & rev_programs)
    results = {p: ([], []) for p in common}
    with tempfile.TemporaryDirectory() as scratch:
        for round_no in range(1, args.rounds + 1):
            for program in common:
                for folder, side, name in ((now_dir, 0, "now"), (rev_dir, 1, args.label)):
                    sys.stderr.write(f"[bench] round {round_no}/{args.rounds}: {program} ({name})\n")
                    results[program][side].append(
                        run_once(os.path.join(folder, program), options, scratch))

    print(f"now/{args.label}: time per iteration (lower is faster) and counters, "
          f"median of each build over the rounds; each round ran now, then {args.label}.")
    worst = 0
    for program in common:
        now, rev = results[program]
        failed = sum(1 for n, r in zip(now, rev) if n is None or r is None)
        worst = max(worst, failed)
        print(report(program, args.label, *compare(now, rev), args.rounds, failed))
    for program in sorted(now_programs - rev_programs):
        print(f"{program}: only now, skipped")
    for program in sorted(rev_programs - now_programs):
        print(f"{program}: only in {args.label}, skipped")
    return 1 if worst == args.rounds else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
