#!/usr/bin/env python3
"""The Debian package, built as an administrator would build it and looked at
with Debian's own tools.

Builds the package with ./dev package (its own Release build folder beside
the test's build folder, so a second run only rebuilds what changed), reads
its control fields and file list with dpkg-deb, runs lintian over it, then
unpacks it into a temporary folder and starts the unpacked program from an
empty folder under a private Xvfb: the title screen must come from the
package's own share folder, and Ctrl+C must end the program with status 0.

usage: package_test.py <source dir> <build dir> <application id> <version>
"""

import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

# The checks and commands of the install test, the private Xvfb, the
# program under xdotool and the screenshots of the end-to-end test.
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "install"), os.path.join(HERE, "..", "e2e")]
from install_test import check, run, FAILURES  # noqa: E402
from e2e import XServer, Program, Screen, MAXX  # noqa: E402

# Where the title screen draws its title line and its body text.
TITLE_LINE = (MAXX // 2 - 200, 10, MAXX // 2 + 200, 60)
TITLE_BODY = (0, 80, 700, 400)


def build_package(source, build, version):
    """Runs ./dev package and returns the path of the .deb it made."""
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    deb = os.path.join(build + "-package", f"analemma_{version}_{arch}.deb")
    if os.path.exists(deb):
        os.remove(deb)  # so that an old package cannot pass for a new one
    started = time.monotonic()
    done = run([os.path.join(source, "dev"), "package"],
               env=dict(os.environ, ANALEMMA_BUILD=build))
    print(f"info  ./dev package took {time.monotonic() - started:.1f} s")
    check(done.returncode == 0, "./dev package", done.stdout[-3000:] + done.stderr[-3000:])
    check(os.path.isfile(deb), f"the package is {os.path.relpath(deb, os.path.dirname(build))}")
    return deb, arch


def check_fields(deb, arch, version):
    """The control fields an administrator and apt read."""
    def field(name):
        return run(["dpkg-deb", "--field", deb, name]).stdout.strip()

    info = run(["dpkg-deb", "--info", deb])
    check(info.returncode == 0, "dpkg-deb --info", info.stderr)
    check(field("Package") == "analemma", "Package: analemma")
    check(field("Version") == version, f"Version: the project's version {version} ({field('Version')})")
    check(field("Architecture") == arch, f"Architecture: {arch}")
    check(field("Section") in ("education", "science"),
          f"Section: education or science ({field('Section')})")
    check(re.fullmatch(r"[^<>]+ <[^<>@\s]+@[^<>@\s]+>", field("Maintainer")) is not None,
          f"Maintainer: a name and an address ({field('Maintainer')})")

    description = field("Description").splitlines()
    check(len(description) > 2 and 0 < len(description[0]) < 80
          and not description[0].lower().startswith("analemma"),
          "Description: a short line that does not repeat the name, and a long text",
          "\n".join(description))
    check("&apos;" not in "\n".join(description) and all(len(line) <= 80 for line in description),
          "the long description is plain text in lines of at most 80 characters")

    # apt installs the fonts and, through the libraries dpkg-shlibdeps found,
    # the package of every library the program links.
    depends = {d.strip().split()[0] for d in field("Depends").split(",") if d.strip()}
    check("fonts-liberation" in depends, "Depends: fonts-liberation", field("Depends"))
    return depends


def check_contents(deb, app_id):
    """The files the install step lays out, under /usr, owned by root."""
    done = run(["dpkg-deb", "--contents", deb])
    check(done.returncode == 0, "dpkg-deb --contents", done.stderr)
    entries = {}
    for line in done.stdout.splitlines():
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        entries[path] = (mode, owner)
    expected = {
        "./usr/bin/analemma": "-rwxr-xr-x",
        "./usr/share/analemma/analemma.txt": "-rw-r--r--",
        f"./usr/share/applications/{app_id}.desktop": "-rw-r--r--",
        f"./usr/share/icons/hicolor/scalable/apps/{app_id}.svg": "-rw-r--r--",
        f"./usr/share/metainfo/{app_id}.metainfo.xml": "-rw-r--r--",
        "./usr/share/man/man1/analemma.1.gz": "-rw-r--r--",
        "./usr/share/doc/analemma/copyright": "-rw-r--r--",
        "./usr/share/doc/analemma/changelog.gz": "-rw-r--r--",
    }
    for path, mode in expected.items():
        got = entries.get(path, ("missing", ""))[0]
        check(got == mode, f"{path[1:]} ({got})")
    files = [p for p, (m, _) in entries.items() if not m.startswith("d")]
    check(sorted(files) == sorted(expected), "no other files",
          "\n".join(sorted(set(files) - set(expected))))
    check(all(p.startswith("./usr/") or p == "./" for p in entries), "everything under /usr")
    check(all(owner == "root/root" for _, owner in entries.values()), "everything owned by root")


def check_lintian(deb):
    done = run(["lintian", "--info", deb])
    tags = [line for line in done.stdout.splitlines() if re.match(r"[A-Z]: ", line)]
    for tag in tags:
        print("      lintian " + tag)
    errors = [t for t in tags if t.startswith("E: ")]
    warnings = [t for t in tags if t.startswith("W: ")]
    check(done.returncode == 0 and not errors, "lintian reports no error",
          done.stdout[-3000:] + done.stderr[-3000:])
    check(not warnings, "lintian reports no warning")


def needed_packages(program):
    """The libraries the program links directly, and their Debian packages
    (as the loader finds them; /usr-merged systems register some under /lib
    and others under /usr/lib)."""
    dynamic = run(["readelf", "--dynamic", program]).stdout
    libraries = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    paths = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", program]).stdout, re.M))
    packages, unknown = set(), []
    for library in libraries:
        path = paths.get(library, library)
        names = [path, path[4:] if path.startswith("/usr/") else "/usr" + path]
        found = next((out for out in (run(["dpkg", "-S", n]).stdout for n in names) if out), "")
        if found:
            packages.add(found.split(":")[0])
        else:
            unknown.append(library)
    return libraries, packages, unknown


def check_unpacked(root, source, version, depends):
    program = os.path.join(root, "usr", "bin", "analemma")
    title = os.path.join(root, "usr", "share", "analemma", "analemma.txt")
    with open(title, "rb") as a, open(os.path.join(source, "data", "analemma.txt"), "rb") as b:
        check(a.read() == b.read(), "the packaged title file is the project's, byte for byte")

    described = run(["file", program]).stdout
    check(", stripped" in described, "the program is stripped", described)
    libraries, packages, unknown = needed_packages(program)
    check(bool(libraries) and not unknown and packages <= depends,
          f"Depends names the package of each library the program links: {sorted(packages)}",
          f"missing: {sorted(packages - depends)}, of no package: {unknown}")

    doc = os.path.join(root, "usr", "share", "doc", "analemma")
    with gzip.open(os.path.join(doc, "changelog.gz"), "rt", encoding="utf-8") as f:
        top = f.readline()
    check(top.startswith(f"analemma ({version})"), "the changelog starts with this version", top)
    with gzip.open(os.path.join(root, "usr", "share", "man", "man1", "analemma.1.gz"), "rt",
                   encoding="utf-8") as f:
        th = next((line for line in f if line.startswith(".TH")), "")
    check(f"analemma {version}" in th, "the compressed manual page is of this version", th)

    done = run([program, "--version"], env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    check(done.returncode == 0 and version in done.stdout,
          "the unpacked analemma --version names the project's version", done.stdout + done.stderr)


def start_and_end(x, program, folder):
    """Starts the program from the folder, looks at the screen once its first
    question is open, answers the questions with their defaults and ends it
    with Ctrl+C. Returns the title line's and body's dark pixels and the exit
    status (None where it did not get that far)."""
    prog = Program(x, program, folder)
    try:
        prog.wait_for(lambda: prog.windows("^Eingabe$"), "the first question", timeout=30)
        time.sleep(0.3)
        shot = Screen(x)
        title, body = shot.dark(*TITLE_LINE), shot.dark(*TITLE_BODY)
        for _ in range(6):
            if not prog.windows("^Eingabe$"):
                break
            prog.answer("")
        prog.wait_for(lambda: not prog.windows("^Eingabe$"), "the questions to close")
        time.sleep(0.5)
        prog.key("ctrl+c", pause=0.5)
        return title, body, prog.wait_exit()
    except AssertionError as error:
        print("      " + str(error))
        return None, None, None
    finally:
        prog.kill()
        err = prog.proc.stderr.read().decode(errors="replace").strip()
        if err:
            print("      program's standard error: " + err)


def check_start(root):
    """The unpacked program from an empty folder, as from the desktop menu."""
    program = os.path.join(root, "usr", "bin", "analemma")
    title = os.path.join(root, "usr", "share", "analemma", "analemma.txt")
    x = XServer()
    try:
        with tempfile.TemporaryDirectory() as folder:
            line, body, status = start_and_end(x, program, folder)
            check(line is not None and line > 50 and body > 500,
                  f"the title screen appears from an empty folder ({line}, {body} dark pixels)")
            check(status == 0, f"Ctrl+C ends the program with status 0 ({status})")
            check(os.listdir(folder) == [], "the program leaves the folder empty")

            # Without the packaged title file the top of the screen stays
            # white: the title seen above was the package's.
            os.rename(title, title + ".away")
            try:
                line, _, status = start_and_end(x, program, folder)
            finally:
                os.rename(title + ".away", title)
            check(line is not None and line < 5 and status == 0,
                  f"without the packaged title file no title appears ({line} dark pixels)")
    finally:
        x.stop()


def main():
    source, build, app_id, version = sys.argv[1:5]
    started = time.monotonic()
    deb, arch = build_package(source, build, version)
    if FAILURES:
        return
    depends = check_fields(deb, arch, version)
    check_contents(deb, app_id)
    check_lintian(deb)
    with tempfile.TemporaryDirectory() as root:
        done = run(["dpkg-deb", "-x", deb, root])
        if check(done.returncode == 0, "dpkg-deb -x into a temporary folder", done.stderr):
            check_unpacked(root, source, version, depends)
            check_start(root)
    print(f"info  the whole test took {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed")
        sys.exit(1)
    print("all checks passed")
