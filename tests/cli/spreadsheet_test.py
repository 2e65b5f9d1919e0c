#!/usr/bin/env python3
"""The spreadsheet form of the year's table, read back by Python's csv
reader as a spreadsheet reads it: German with semicolons and decimal commas,
English with commas and points, each with its column titles and a byte-order
mark, and every value the machine form's, for the orbit kept and a changed
one, under a German and an English locale.

usage: spreadsheet_test.py <analemma binary>
"""

import csv
import io
import os
import subprocess
import sys
from decimal import Decimal

TITLES = {
    "de": ["Schritt", "Datum", "Julianischer Tag", "Rektaszension (Grad)", "Deklination (Grad)",
           "Ekliptikale Länge (Grad)", "Zeitgleichung (Minuten)",
           "Wahrer Sonnentag minus 24 Stunden (Sekunden)",
           "Tägliche Bewegung in Länge (Grad pro Tag)",
           "Tägliche Bewegung in Rektaszension (Grad pro Tag)",
           "Zeitgleichung, Anteil der Exzentrizität (Minuten)",
           "Zeitgleichung, Anteil der Achsneigung (Minuten)",
           "Mittagshöhe der Sonne (Grad)", "Sonnenaufgang (Stunden, mittlere Ortszeit)",
           "Sonnenuntergang (Stunden, mittlere Ortszeit)"],
    "en": ["Step", "Date", "Julian day", "Right ascension (degrees)", "Declination (degrees)",
           "Ecliptic longitude (degrees)", "Equation of time (minutes)",
           "True solar day minus 24 hours (seconds)",
           "Daily motion in longitude (degrees per day)",
           "Daily motion in right ascension (degrees per day)",
           "Equation of time, eccentricity part (minutes)",
           "Equation of time, axial tilt part (minutes)",
           "The Sun's noon altitude (degrees)", "Sunrise (hours, local mean time)",
           "Sunset (hours, local mean time)"],
}
# The separator and the decimal mark a spreadsheet of the language expects.
FORMAT = {"de": (";", ","), "en": (",", ".")}
MACHINE_HEADER = ["step", "date", "jd", "alpha_deg", "delta_deg", "lambda_deg", "eot_min",
                  "daylength_dev_s", "vlambda_deg_per_day", "valpha_deg_per_day",
                  "eot_eccentricity_min", "eot_obliquity_min", "noon_altitude_deg", "sunrise_h",
                  "sunset_h"]
BOM = b"\xef\xbb\xbf"

failures = 0


def check(condition, what):
    global failures
    if not condition:
        failures += 1
        print(f"FAIL: {what}")
    return condition


def run(binary, args, locale):
    env = {k: v for k, v in os.environ.items()
           if k not in ("LANGUAGE", "LANG") and not k.startswith("LC_")}
    env.update(locale)
    done = subprocess.run([binary, *args], env=env, capture_output=True, timeout=60)
    check(done.returncode == 0, f"{args} {locale}: status {done.returncode} {done.stderr!r}")
    return done.stdout


def numbers(rows, mark):
    """The rows' cells as numbers (Decimal, exact), the date as it is, an
    empty cell as None."""
    out = []
    for row in rows:
        cells = [int(row[0]), row[1]]
        for cell in row[2:]:
            check("." not in cell if mark == "," else "," not in cell, f"a foreign mark in {cell!r}")
            cells.append(Decimal(cell.replace(mark, ".")) if cell != "" else None)
        out.append(cells)
    return out


def main():
    binary = sys.argv[1]
    # The last with polar day and night: empty sunrise and sunset cells.
    for orbit in ([], ["--obliquity-factor", "0,5", "--eccentricity-factor", "3"],
                  ["--latitude", "-70"]):
        machine = run(binary, ["--table", *orbit], {"LC_ALL": "C"})
        check(not machine.startswith(BOM), "the machine form has no byte-order mark")
        machine_rows = list(csv.reader(io.StringIO(machine.decode("ascii"), newline="")))
        check(machine_rows[0] == MACHINE_HEADER, f"the machine header {machine_rows[0]}")
        expected = numbers(machine_rows[1:], ".")
        check(len(expected) == 123, f"123 rows in the machine form ({len(expected)})")
        check(expected[0][7:10] == [None, None, None], "step 0 without the values that need the step before")

        for language, locale in (("de", {"LANG": "de_DE.UTF-8"}), ("en", {"LANG": "en_US.UTF-8"}),
                                 ("de", {"LC_ALL": "de_DE.UTF-8"}), ("en", {"LC_ALL": "de_DE.UTF-8"})):
            what = f"{language} {locale} {' '.join(orbit)}"
            raw = run(binary, ["--table=spreadsheet", "--language", language, *orbit], locale)
            if not check(raw.startswith(BOM), f"{what}: a byte-order mark first"):
                continue
            separator, mark = FORMAT[language]
            text = raw[len(BOM):].decode("utf-8")
            rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=separator))
            check(rows[0] == TITLES[language], f"{what}: the titles {rows[0]}")
            check(all(len(r) == len(MACHINE_HEADER) for r in rows), f"{what}: every cell in every row")
            got = numbers(rows[1:], mark)
            check(got == expected, f"{what}: the machine form's values")
            # Read the other language's way, the numbers do not come out.
            other = ";" if separator == "," else ","
            wrong = list(csv.reader(io.StringIO(text, newline=""), delimiter=other))
            check(len(wrong[1]) != len(MACHINE_HEADER), f"{what}: not read the other language's way")

    print("spreadsheet form: " + ("ok" if failures == 0 else f"{failures} failures"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
