#!/usr/bin/env python3
"""bench/compare.py (./dev bench --against) on two saved runs of a made-up
program: now.json and rev.json hold aggregates and plain repetitions, times
in different units, a count of repetitions that differs between the builds,
constant and changing counters, a failed benchmark and one that only one
build has."""

import copy
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "bench", "compare.py")
spec = importlib.util.spec_from_file_location("compare", SCRIPT)
compare = importlib.util.module_from_spec(spec)
spec.loader.exec_module(compare)


def load(name):
    with open(os.path.join(HERE, name)) as f:
        return json.load(f)


def scaled(doc, name, factor):
    """The run with the time of one benchmark multiplied by factor."""
    doc = copy.deepcopy(doc)
    for run in doc["benchmarks"]:
        if run["name"].startswith(name):
            run["real_time"] *= factor
    return doc


class Figures(unittest.TestCase):
    def test_one_value_per_benchmark_in_ns(self):
        now = compare.figures(load("now.json"))
        rev = compare.figures(load("rev.json"))
        cases = [  # run, benchmark, figure, value
            (now, "BM_SunPosition", "time", 1100.0),      # the median, not the mean
            (rev, "BM_SunPosition", "time", 1000.0),      # 1.0 us
            (now, "BM_DrawLine/1", "time", 44.0),         # median of 40, 90, 44
            (now, "RedrawWholeYear/1920/1080", "time", 21e6),
            (rev, "RedrawWholeYear/1920/1080", "time", 20e6),
            (now, "ContinuousRunning/iterations:1/manual_time", "steps_per_s", 280.0),
            (now, "RedrawWholeYear/1920/1080", "steps", 122.0),
        ]
        for run, name, figure, value in cases:
            with self.subTest(name=name, figure=figure):
                self.assertAlmostEqual(run[name][figure], value)
        self.assertIsNone(now["BM_Broken"])
        self.assertEqual(rev["BM_Broken"]["time"], 7.0)
        self.assertNotIn("cpu_time", now["BM_SunPosition"])


class Rounds(unittest.TestCase):
    def test_ratio_of_each_round_then_median_and_range(self):
        # The ratio is taken within each round, where both builds saw the same
        # load: 1100/1000, 2200/2000, 1300/1000. The medians of the builds'
        # values alone would give 1300/1000.
        now = [compare.figures(scaled(load("now.json"), "BM_SunPosition", f)) for f in (1, 2, 13 / 11)]
        rev = [compare.figures(scaled(load("rev.json"), "BM_SunPosition", f)) for f in (1, 2, 1)]
        rows, only_now, only_rev, failed = compare.compare(now, rev)
        by_figure = {(r[0], r[1]): r[2:] for r in rows}
        now_median, rev_median, ratio, low, high, n = by_figure[("BM_SunPosition", "time")]
        self.assertAlmostEqual(ratio, 1.1)
        self.assertAlmostEqual(low, 1.1)
        self.assertAlmostEqual(high, 1.3)
        self.assertEqual(n, 3)
        self.assertAlmostEqual(now_median, 1300.0)
        self.assertAlmostEqual(rev_median, 1000.0)
        # A counter that changes is a figure; one equal in every run is not.
        self.assertAlmostEqual(by_figure[("ContinuousRunning/iterations:1/manual_time", "steps_per_s")][2], 0.8)
        self.assertNotIn(("RedrawWholeYear/1920/1080", "steps"), by_figure)
        self.assertNotIn(("RedrawWholeYear/1920/1080", "ratio"), by_figure)
        self.assertEqual(only_now, ["TimeStepAtRatio/1920/1080"])
        self.assertEqual(only_rev, ["BM_Gone"])
        self.assertEqual(failed, [("BM_Broken", "now")])

    def test_a_failed_round_is_left_out_of_both(self):
        now = [compare.figures(load("now.json")), None,
               compare.figures(scaled(load("now.json"), "BM_DrawLine", 2))]
        rev = [compare.figures(load("rev.json"))] * 3
        rows, *_ = compare.compare(now, rev)
        row = next(r for r in rows if r[:2] == ("BM_DrawLine/1", "time"))
        self.assertEqual(row[7], 2)
        self.assertAlmostEqual(row[5], 0.88)
        self.assertAlmostEqual(row[6], 1.76)


class Report(unittest.TestCase):
    def test_saved_runs_on_the_command_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            files = {}
            for build, doc in (("now", load("now.json")), ("rev", load("rev.json"))):
                files[build] = []
                for i, factor in enumerate((1, 1.5)):
                    path = os.path.join(tmp, f"{build}{i}.json")
                    with open(path, "w") as f:
                        json.dump(scaled(doc, "BM_SunPosition", factor if build == "now" else 1), f)
                    files[build].append(path)
            done = subprocess.run([sys.executable, SCRIPT, "--label", "5ed6e46",
                                   "--now", *files["now"], "--rev", *files["rev"]],
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        sun = [l.split() for l in lines if l.split()[:2] == ["BM_SunPosition", "time"]]
        self.assertEqual(sun, [["BM_SunPosition", "time", "1.375", "us", "1", "us",
                                "1.375", "[1.100", "-", "1.650]"]])
        for line in ("  only now: TimeStepAtRatio/1920/1080", "  only in 5ed6e46: BM_Gone",
                     "  failed in now: BM_Broken"):
            self.assertIn(line, lines)
        self.assertFalse([l for l in lines if " ratio " in l or l.split()[1:2] == ["steps"]
                          and "Redraw" in l])


if __name__ == "__main__":
    unittest.main()
