#!/usr/bin/env python3
"""The modules' includes under src/: no module includes another in a circle,
each include goes down the layers (program -> kernel -> platform, pure
helpers below all), and Qt's headers are included only under src/platform/.
Inside src/platform/ each platform's folder includes only platform.h, the
plain C++ of soft/ and its own headers; soft/ includes no platform's; the
Windows headers are included only under src/platform/win32/.
Beside src/, the tests, tools, benchmarks, the page's and the fuzz targets'
sources (tests/, tools/, bench/, web/, fuzz/) include of the platforms only
platform.h, unless they are a platform's own tests (PLATFORM_TESTS): those
may include that platform's headers (Qt's, the Windows headers, emscripten's
count as the qt, win32 and web platforms').

    check_layers.py SRC_DIR        check a source tree and the folders beside
                                   it; exit status 1 on a fault
    check_layers.py --self-test    check the checker on small planted trees
"""
import os
import re
import sys
import tempfile

# The layers, lowest first; a module may include its own layer and those below.
LAYERS = [
    {"maths", "astro", "text", "texts", "picture"},  # pure computation; the texts and their encoding; BMP files
    {"platform"},                    # the one seam to the machine
    {"window"},                      # the main window's state over the platform
    {"graphics"},                    # the graphics kernel
    {"dialog", "sphere"},            # asking; circles on the sphere
    {"analemma"},                    # the program proper
]
LAYER_OF = {m: i for i, layer in enumerate(LAYERS) for m in layer}

# The folders of platform/: what each may include of platform/ besides
# platform.h and its own folder. soft/ is the plain C++ every platform draws
# with; the others are the platforms, which never include each other.
PLATFORM_FOLDERS = {
    "soft": set(),
    "qt": {"soft"},
    "web": {"soft"},
    "win32": {"soft"},
    "memory": {"soft"},
}
# Outside src/: the files and folders (a trailing "/") that are a platform's
# own tests, with the platforms whose headers they may include; the longest
# entry that a path starts with counts. Everything else there runs on any
# platform (the memory one for the unit tests, tools/render_screen_memory)
# and sees only platform.h.
OUTSIDE_FOLDERS = ("tests", "tools", "bench", "web", "fuzz")
PLATFORM_TESTS = {
    "tests/soft/": {"soft"},
    "tests/memory/": {"memory"},
    "tests/support/screen_memory.cpp": {"memory"},
    "tests/support/screen_qt.cpp": {"qt"},
    # The desktop's platform: its window, events, dialog, painter, files.
    "tests/window/": {"qt"},
    "tests/dialog/": {"qt"},
    "tests/run/": {"qt"},
    "tests/xdialog/": {"qt"},
    "tests/xscreens/": {"qt"},
    "tests/xwindow/": {"qt"},
    "tests/reliability/": {"qt"},
    # The fuzz targets' BMP reading against Qt's reader.
    "fuzz/bmp.cpp": {"qt"},
    # The desktop's drawing and run measured (the figures compared with
    # older revisions are the Qt platform's).
    "bench/": {"qt"},
}
EMSCRIPTEN_HEADER = re.compile(r"^emscripten(\.h|/.*)$")
WINDOWS_HEADER = re.compile(r"^(windows|winuser|wingdi|winbase|mmsystem|shellapi|commctrl|"
                            r"shlobj|objbase|timeapi|shellscalingapi|dwmapi)\.h$", re.I)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*)$")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")


def module_of(path):
    """The module of a path relative to src/: its first folder."""
    parts = path.replace(os.sep, "/").split("/")
    return parts[0] if len(parts) > 1 else None


def scan(src):
    """(edges, faults): module -> {module: first file that includes it}."""
    edges, faults = {}, []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            module = module_of(rel)
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            parts = rel.split("/")
            folder_of = parts[1] if module == "platform" and len(parts) > 2 else None
            for kind, target in INCLUDE.findall(text):
                if QT_HEADER.match(target) and module != "platform":
                    faults.append(f"{rel}: Qt header <{target}> outside src/platform/")
                if WINDOWS_HEADER.match(target) and folder_of != "win32":
                    faults.append(f"{rel}: Windows header <{target}> outside src/platform/win32/")
                if QT_HEADER.match(target) and folder_of not in (None, "qt"):
                    faults.append(f"{rel}: Qt header <{target}> outside src/platform/qt/")
                if kind != '"':
                    continue
                tparts = target.split("/")
                if folder_of is not None and len(tparts) > 2 and tparts[0] == "platform":
                    other_folder = tparts[1]
                    if folder_of not in PLATFORM_FOLDERS:
                        faults.append(f"src/platform/{folder_of}/: a folder in no table "
                                      "(add it to PLATFORM_FOLDERS)")
                    elif other_folder != folder_of and \
                            other_folder not in PLATFORM_FOLDERS[folder_of]:
                        faults.append(f"{rel}: includes {target}, another platform's header")
                other = module_of(target)
                if other is None or other == module or module is None:
                    continue
                if not os.path.exists(os.path.join(src, target)):
                    continue  # not one of the modules' headers
                edges.setdefault(module, {}).setdefault(other, rel)
                if module in LAYER_OF and other in LAYER_OF and LAYER_OF[other] > LAYER_OF[module]:
                    faults.append(f"{rel}: includes {target}, a layer above {module}/")
    for module in sorted(set(edges) | {m for e in edges.values() for m in e}):
        if module not in LAYER_OF:
            faults.append(f"src/{module}/: a module in no layer (add it to LAYERS)")
    return edges, faults


def platforms_allowed(rel):
    """The platforms whose headers the file outside src/ may include."""
    best = ""
    for entry in PLATFORM_TESTS:
        if (rel == entry or (entry.endswith("/") and rel.startswith(entry))) and len(entry) > len(best):
            best = entry
    return PLATFORM_TESTS.get(best, set())


def check_outside(root):
    """Faults of the sources in the folders beside src/: a platform's headers
    where that platform's tests are not."""
    faults = []
    src = os.path.join(root, "src")
    for top in OUTSIDE_FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                allowed = platforms_allowed(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for kind, target in INCLUDE.findall(text):
                    platform = None
                    if QT_HEADER.match(target):
                        platform = "qt"
                    elif WINDOWS_HEADER.match(target):
                        platform = "win32"
                    elif EMSCRIPTEN_HEADER.match(target):
                        platform = "web"
                    elif kind == '"':
                        tparts = target.split("/")
                        if len(tparts) > 2 and tparts[0] == "platform" and \
                                os.path.isdir(os.path.join(src, "platform", tparts[1])):
                            platform = tparts[1]
                    if platform is not None and platform not in allowed:
                        faults.append(f"{rel}: includes {target}, a header of the {platform} "
                                      "platform, outside that platform's tests")
    return faults


def circles(edges):
    """Every circle of module includes, each once, as a list of modules."""
    found, seen = [], set()
    def walk(start, node, path):
        for nxt in sorted(edges.get(node, {})):
            if nxt == start:
                cycle = path[:]
                key = frozenset(cycle)
                if key not in seen:
                    seen.add(key)
                    found.append(cycle + [start])
            elif nxt not in path and nxt > start:
                walk(start, nxt, path + [nxt])
    for start in sorted(edges):
        walk(start, start, [start])
    return found


def check(src):
    edges, faults = scan(src)
    for cycle in circles(edges):
        steps = [f"{a} ({edges[a][b]})" for a, b in zip(cycle, cycle[1:])]
        faults.append("include circle: " + " -> ".join(steps) + f" -> {cycle[-1]}")
    return faults


def self_test():
    """Planted trees: each must give exactly the faults named."""
    cases = [
        ("clean", {"maths/m.h": "", "graphics/g.cpp": '#include "maths/m.h"\n',
                   "platform/qt/w.cpp": "#include <QWidget>\n#include <QtCore/qglobal.h>\n"}, []),
        ("circle", {"graphics/g.h": "", "window/w.h": "",
                    "graphics/g.cpp": '#include "window/w.h"\n',
                    "window/w.cpp": '#include "graphics/g.h"\n'}, ["include circle", "a layer above"]),
        ("qt outside", {"graphics/g.cpp": "#include <QPainter>\n"}, ["Qt header"]),
        ("upward", {"analemma/a.h": "", "platform/p.cpp": '#include "analemma/a.h"\n'},
         ["a layer above"]),
        ("unknown module", {"maths/m.h": "", "extra/x.cpp": '#include "maths/m.h"\n'},
         ["in no layer"]),
        ("platforms", {"platform/platform.h": "", "platform/soft/r.h": "",
                       "platform/qt/q.h": "", "platform/win32/w.h": "",
                       "platform/web/p.cpp": '#include "platform/soft/r.h"\n'
                                             '#include "platform/platform.h"\n',
                       "platform/win32/w.cpp": "#include <windows.h>\n"
                                               '#include "platform/soft/r.h"\n'}, []),
        ("platform into platform", {"platform/qt/q.h": "", "platform/web/w.h": "",
                                    "platform/win32/x.cpp": '#include "platform/qt/q.h"\n',
                                    "platform/soft/s.cpp": '#include "platform/web/w.h"\n'},
         ["another platform's header"]),
        ("windows outside", {"graphics/g.cpp": "#include <windows.h>\n",
                             "platform/soft/s.cpp": "#include <Windows.h>\n"},
         ["Windows header"]),
        ("qt in soft", {"platform/soft/s.cpp": "#include <QImage>\n"}, ["outside src/platform/qt/"]),
    ]
    failed = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            faults = check(root)
        kinds = sorted({k for k in expected})
        got = sorted({k for k in expected if any(k in f for f in faults)})
        if got != kinds or (not expected and faults) or (expected and len(faults) < len(expected)):
            failed += 1
            print(f"self-test {name}: expected {expected}, got {faults}")
    # The folders beside src/: (files, faults expected), the paths from the
    # checkout's root.
    outside = [
        ("outside clean", {"src/platform/platform.h": "", "src/platform/qt/g.h": "",
                           "src/platform/memory/m.h": "", "src/platform/soft/r.h": "",
                           "tests/screen/s.cpp": '#include "platform/platform.h"\n',
                           "tests/window/w.cpp": '#include "platform/qt/g.h"\n#include <QWidget>\n',
                           "tests/support/screen_memory.cpp": '#include "platform/memory/m.h"\n',
                           "tests/soft/t.cpp": '#include "platform/soft/r.h"\n',
                           "tools/r.cpp": '#include "platform/platform.h"\n#include <cstdio>\n'}, []),
        ("outside qt", {"src/platform/qt/g.h": "",
                        "tests/screen/s.cpp": '#include "platform/qt/g.h"\n',
                        "tools/r.cpp": "#include <QByteArray>\n",
                        "web/e.cpp": "#include <QString>\n"}, ["qt platform"] * 3),
        ("outside other platforms", {"src/platform/memory/m.h": "", "src/platform/soft/r.h": "",
                                     "tests/window/w.cpp": '#include "platform/memory/m.h"\n',
                                     "tests/support/screen_qt.cpp": '#include "platform/soft/r.h"\n',
                                     "fuzz/f.cpp": "#include <windows.h>\n",
                                     "bench/b.cpp": "#include <emscripten.h>\n"},
         ["memory platform", "soft platform", "win32 platform", "web platform"]),
    ]
    for name, files, expected in outside:
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            faults = check_outside(root)
        if len(faults) != len(expected) or not all(any(k in f for f in faults) for k in expected):
            failed += 1
            print(f"self-test {name}: expected {expected}, got {faults}")
    print("self-test:", "failed" if failed else "passed")
    return 1 if failed else 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1])
    faults += check_outside(os.path.dirname(os.path.abspath(sys.argv[1])))
    for f in faults:
        print(f)
    print(f"{len(faults)} fault(s) in the modules' includes" if faults else
          "the modules' includes form no circle, go down the layers, keep Qt in src/platform/qt/ "
          "and Windows in src/platform/win32/, no platform includes another, and beside "
          "src/ only a platform's own tests include its headers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
