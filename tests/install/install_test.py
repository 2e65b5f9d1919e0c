#!/usr/bin/env python3
"""The program installed like any desktop program, and started from there.

Installs the build into a fresh prefix with cmake --install, validates the
desktop entry and the metainfo with the desktop's own tools, checks that each
file is where the desktop looks for it and that the files name each other
consistently, then starts the installed program by its name from an empty
folder under a private Xvfb and looks for its title screen.

usage: install_test.py <build dir> <source dir> <application id> <version>
"""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

WIDTH, HEIGHT = 1920, 1080
FAILURES = []


def check(condition, what, detail=""):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        if detail:
            print("      " + detail.strip().replace("\n", "\n      "), flush=True)
        FAILURES.append(what)
    return condition


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


# A private Xvfb of WIDTH x HEIGHT, shared with the end-to-end test.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from e2e import XServer, german_environment  # noqa: E402


def dark_pixels_at_top_centre(display, env):
    """Pixels clearly darker than white where the title line is drawn."""
    raw = subprocess.run(["import", "-display", display, "-window", "root",
                          "-depth", "8", "rgb:-"],
                         check=True, capture_output=True, env=env).stdout
    assert len(raw) == WIDTH * HEIGHT * 3, len(raw)
    x1, x2, y1, y2 = WIDTH // 2 - 200, WIDTH // 2 + 200, 10, 60
    n = 0
    for y in range(y1, y2):
        row = raw[(y * WIDTH + x1) * 3:(y * WIDTH + x2) * 3]
        n += sum(1 for i in range(0, len(row), 3) if row[i] + row[i + 1] + row[i + 2] < 384)
    return n


def window_class(env, name):
    """The class part of WM_CLASS of the visible window of that name, which
    a taskbar compares with the desktop entry's StartupWMClass."""
    ids = run(["xdotool", "search", "--onlyvisible", "--name", name], env=env).stdout.split()
    if not ids:
        return None
    prop = run(["xprop", "-id", ids[0], "WM_CLASS"], env=env).stdout
    # WM_CLASS(STRING) = "instance", "class"
    parts = prop.split("=", 1)[-1].split(",")
    return parts[-1].strip().strip('"') if len(parts) == 2 else None


def start_and_look(x, prefix, folder):
    """Starts the installed program by name, as the desktop entry does, and
    returns the dark pixels at the top centre once its first question is
    open and the main window's class (None, None when no question came)."""
    env = german_environment(dict(os.environ, DISPLAY=x.display,
               PATH=os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "")))
    env.pop("QT_QPA_PLATFORM", None)
    for attempt in range(3):
        proc = subprocess.Popen(["analemma"], cwd=folder, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            _, err = proc.communicate(timeout=1)
        except subprocess.TimeoutExpired:
            break
        if b"antwortet kein X-Server" not in err:
            print("      program's standard error: " + err.decode(errors="replace").strip())
            return None, None
        # Under heavy load Xvfb now and then refuses a connection for a
        # moment; that is the test machine's X server, not the program.
        print("      the X server refused the program's connection; started again")
    else:
        return None, None
    try:
        end = time.monotonic() + 30
        while time.monotonic() < end and proc.poll() is None:
            found = run(["xdotool", "search", "--onlyvisible", "--name", "^Eingabe$"], env=env)
            if found.stdout.split():
                time.sleep(0.3)
                return (dark_pixels_at_top_centre(x.display, env),
                        window_class(env, "^analemma"))
            time.sleep(0.05)
        return None, None
    finally:
        if proc.poll() is None:
            proc.terminate()
        try:
            _, err = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            _, err = proc.communicate()
        if err.strip():
            print("      program's standard error: " + err.decode(errors="replace").strip())


def main():
    build, source, app_id, version = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "prefix")
        done = run(["cmake", "--install", build, "--prefix", prefix])
        if not check(done.returncode == 0, "cmake --install into a fresh prefix",
                     done.stdout + done.stderr):
            return

        share = os.path.join(prefix, "share")
        program = os.path.join(prefix, "bin", "analemma")
        title = os.path.join(share, "analemma", "analemma.txt")
        desktop = os.path.join(share, "applications", app_id + ".desktop")
        icon = os.path.join(share, "icons", "hicolor", "scalable", "apps", app_id + ".svg")
        metainfo = os.path.join(share, "metainfo", app_id + ".metainfo.xml")
        manual = os.path.join(share, "man", "man1", "analemma.1")
        manual_de = os.path.join(share, "man", "de", "man1", "analemma.1")
        title_en = os.path.join(share, "analemma", "analemma.en.txt")

        check(os.path.isfile(program) and os.access(program, os.X_OK),
              "bin/analemma is an executable")
        for path in (title, title_en, desktop, icon, metainfo, manual, manual_de):
            check(os.path.isfile(path), os.path.relpath(path, prefix) + " installed")
        for path in (title, title_en):
            if os.path.isfile(path):
                with open(path, "rb") as a, \
                        open(os.path.join(source, "data", os.path.basename(path)), "rb") as b:
                    check(a.read() == b.read(),
                          f"the title file {os.path.basename(path)} is installed byte for byte")

        # The desktop entry: valid, and it names the installed program and icon.
        wm_class = None
        if os.path.isfile(desktop):
            done = run(["desktop-file-validate", desktop])
            problems = [line for line in (done.stdout + done.stderr).splitlines()
                        if line.strip() and ": hint: " not in line]
            check(done.returncode == 0 and not problems, "desktop-file-validate",
                  done.stdout + done.stderr)
            entry = configparser.ConfigParser(interpolation=None)
            entry.optionxform = str
            entry.read(desktop, encoding="utf-8")
            group = entry["Desktop Entry"]
            exec_name = group.get("Exec", "").split()[0] if group.get("Exec") else ""
            wm_class = group.get("StartupWMClass")
            check(os.path.basename(program) == exec_name,
                  f"the entry starts the installed program (Exec={group.get('Exec')})")
            check(group.get("Icon") == app_id and os.path.isfile(icon),
                  f"the entry's icon is the installed one (Icon={group.get('Icon')})")

        # The metainfo: valid, about this program, of this version.
        if os.path.isfile(metainfo):
            done = run(["appstreamcli", "validate", "--no-net", metainfo])
            check(done.returncode == 0, "appstreamcli validate --no-net", done.stdout + done.stderr)
            component = ET.parse(metainfo).getroot()
            check(component.findtext("id") == app_id, f"metainfo id is {app_id}")
            check(component.findtext("launchable") == os.path.basename(desktop),
                  "metainfo launches the installed desktop entry")
            check(component.findtext("provides/binary") == os.path.basename(program),
                  "metainfo provides the installed binary")
            release = component.find("releases/release")
            check(release is not None and release.get("version") == version,
                  f"metainfo release is the project's version {version}")

        if os.path.isfile(icon):
            try:
                svg = ET.parse(icon).getroot()
                box = svg.get("viewBox", "").split()
                check(svg.tag == "{http://www.w3.org/2000/svg}svg" and len(box) == 4
                      and box[2] == box[3], "the icon is a square SVG")
            except ET.ParseError as error:
                check(False, "the icon is a square SVG", str(error))

        # The manual pages, English and German: each formats without a
        # warning and carries the version.
        for page in (manual, manual_de):
            if not os.path.isfile(page):
                continue
            name = os.path.relpath(page, share)
            done = run(["groff", "-man", "-ww", "-z", "-Tutf8", "-K", "utf8", page])
            check(done.returncode == 0 and not done.stderr.strip(),
                  f"the manual page {name} formats without warnings", done.stderr)
            with open(page, encoding="utf-8") as f:
                th = next((line for line in f if line.startswith(".TH")), "")
            check(version in th, f"the manual page {name} shows the project's version", th)

        if os.path.isfile(program):
            done = run([program, "--version"], env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            check(done.returncode == 0 and version in done.stdout,
                  "the installed analemma --version names the project's version",
                  done.stdout + done.stderr)

            # Started from an empty folder, as from the desktop menu: the title
            # screen comes from the installed title file; without that file
            # the top of the screen stays white, so the pixels seen are its.
            x = XServer()
            try:
                with tempfile.TemporaryDirectory() as folder:
                    dark, seen_class = start_and_look(x, prefix, folder)
                    check(dark is not None, "the installed program asks its first question")
                    check(seen_class is not None and seen_class == wm_class,
                          f"the window's class {seen_class} is the entry's StartupWMClass {wm_class}")
                    check(dark is not None and dark > 50,
                          f"the title screen appears from an empty folder ({dark} dark pixels)")
                    os.remove(title)
                    dark, _ = start_and_look(x, prefix, folder)
                    check(dark is not None and dark < 5,
                          f"without the installed title file no title appears ({dark} dark pixels)")
            finally:
                x.stop()


if __name__ == "__main__":
    main()
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed")
        sys.exit(1)
    print("all checks passed")
