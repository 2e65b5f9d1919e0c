#!/usr/bin/env python3
"""Saving pictures where saving fails, in the running program.

Each case starts the program under a private Xvfb in a folder of its own and
saves pictures with "s":
- a folder the program may not write to (the program runs as a user who
  is not root: nobody, when the tests run as root; the folder's permission
  is taken away during the run and given back),
- a full file system: a small tmpfs mounted for the test, or, where this
  test may not mount, a file-size limit (RLIMIT_FSIZE) set for the program,
  under which a write past the limit fails as on a full disk,
- names already taken: analemma01.bmp a folder, analemma02.bmp a read-only
  file, analemma03.bmp a dangling symbolic link,
- names that cannot be looked up: the program copied under a name of 250
  characters (with "01.bmp" the picture's name is longer than a file name
  may be), and a current folder the program may not search.
A failed save must bring an error box that names the file and the reason,
leave no file behind (no partial picture, no temporary file), keep the
earlier pictures as they were, and the run must go on after the box. The
picture number is raised by every "s", also by one that failed, and names
that are taken are skipped.

usage: save_faults_test.py <analemma binary> <dialog_spy library> [case names]
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

import harness as h
from harness import check, info

PICTURE_BYTES = 54 + h.WIDTH * h.HEIGHT * 3   # one 24-bit picture of the screen


def digest(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def files(folder):
    return sorted(n for n in os.listdir(folder) if not n.startswith("."))


def valid_picture(path):
    try:
        w, ht, _ = h.read_bmp(path)
        return (w, ht) == (h.WIDTH, h.HEIGHT)
    except Exception:
        return False


class Run:
    def __init__(self, x, binary, spy, name, folder, **kw):
        self.name = name
        self.folder = folder
        self.prog = h.Program(x, binary, folder, spy=spy, **kw)
        self.prog.start_run()
        check(self.prog.steps_on_key(), f"{name}: the run steps")

    def save(self, name, timeout=20):
        """Presses "s", expecting the picture `name` or an error box within
        the timeout (seconds); the text of the box, or None when the picture
        came."""
        boxes = len(self.prog.boxes_seen())
        path = os.path.join(self.folder, name)
        pressed = time.monotonic()
        self.prog.key("s", pause=0.1)
        self.prog.wait_for(lambda: len(self.prog.boxes_seen()) > boxes or os.path.exists(path),
                           f"{name[-30:]} or an error box", timeout=timeout)
        if len(self.prog.boxes_seen()) > boxes:
            text = self.prog.wait_box(boxes + 1, timeout=max(0.0, pressed + timeout -
                                                             time.monotonic()))
            info(f"{self.name}: the error box is on the screen "
                 f"{time.monotonic() - pressed:.2f} s after the key")
            self.prog.close_box()
            return text
        time.sleep(0.5)   # a box after the file would be a fault too
        if len(self.prog.boxes_seen()) > boxes:
            self.prog.wait_box(boxes + 1)
            self.prog.close_box()
            return "a box after the picture"
        return None

    def failed_save(self, number, reason_words, base="analemma", timeout=20):
        name = f"{base}{number:02d}.bmp"
        shown = name if len(name) < 40 else "..." + name[-20:]
        before = files(self.folder)
        text = self.save(name, timeout)
        if not check(text is not None, f"{self.name}: saving {shown} brings an error box"):
            return
        info(f"{self.name}: {text if len(text) < 200 else text[:60] + '...' + text[-60:]}")
        check(name in text, f"{self.name}: the box names the file {shown}")
        check(any(w in text for w in reason_words),
              f"{self.name}: the box gives the reason ({' / '.join(reason_words)})")
        check(files(self.folder) == before and not any(
            n.startswith(f"{base}{number:02d}") for n in os.listdir(self.folder)),
              f"{self.name}: nothing is left behind by the failed save")
        check(self.prog.steps_on_key(), f"{self.name}: the run goes on after the box")

    def good_save(self, number):
        name = f"analemma{number:02d}.bmp"
        text = self.save(name)
        check(text is None, f"{self.name}: {name} saved without an error box ({text})")
        path = os.path.join(self.folder, name)
        check(valid_picture(path), f"{self.name}: {name} is a whole picture of the screen")
        leftovers = [n for n in os.listdir(self.folder) if n.startswith(name) and n != name]
        check(not leftovers, f"{self.name}: no temporary file beside {name} ({leftovers})")
        return digest(path) if os.path.exists(path) else None

    def end(self):
        status = self.prog.end_with_ctrl_c()
        check(status == 0, f"{self.name}: Ctrl+C ends the program with status 0 (got {status})")
        report = h.sanitizer_report(self.prog.stderr_text())
        check(not report, f"{self.name}: no sanitizer report" + ("\n" + report if report else ""))


def picture_folder():
    """A folder for the pictures that any user may write to, inside a
    parent folder of its own; (parent, folder)."""
    parent = tempfile.mkdtemp(prefix="save-")
    os.chmod(parent, 0o755)
    folder = os.path.join(parent, "bilder")
    os.mkdir(folder)
    os.chmod(folder, 0o777)
    return parent, folder


def no_write_permission(x, binary, spy):
    name = "folder without write permission"
    user = h.unprivileged()
    parent, folder = picture_folder()
    run = None
    try:
        run = Run(x, binary, spy, name, folder, user=user)
        first = run.good_save(1)
        os.chmod(folder, 0o555)
        run.failed_save(2, ["Schreibberechtigung", "Zugriffsberechtigung"])
        run.failed_save(3, ["Schreibberechtigung", "Zugriffsberechtigung"])
        os.chmod(folder, 0o777)
        run.good_save(4)
        check(digest(os.path.join(folder, "analemma01.bmp")) == first,
              f"{name}: the first picture is unchanged")
        check(files(folder) == ["analemma01.bmp", "analemma04.bmp"],
              f"{name}: the pictures are 01 and 04 ({files(folder)})")
        run.end()
    except Exception as e:
        check(False, f"{name}: {type(e).__name__}: {e}")
    finally:
        if run:
            run.prog.kill()
        os.chmod(folder, 0o777)
        shutil.rmtree(parent, ignore_errors=True)


def mount_tmpfs(folder, megabytes):
    if os.geteuid() != 0:
        return False
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={megabytes}m,mode=0777",
                        "analemma-test", folder], capture_output=True)
    return r.returncode == 0


def full_file_system(x, binary, spy):
    name = "full file system"
    parent = tempfile.mkdtemp(prefix="save-")
    folder = os.path.join(parent, "voll")
    os.mkdir(folder)
    mounted = mount_tmpfs(folder, 16)
    run = None
    try:
        if mounted:
            info(f"{name}: a tmpfs of 16 MB; room for one picture of {PICTURE_BYTES} bytes")
            filler = os.path.join(folder, ".filler")
            with open(filler, "wb") as f:
                f.write(b"\0" * (16 * 1024 * 1024 - PICTURE_BYTES - 1024 * 1024))
            run = Run(x, binary, spy, name, folder)
            first = run.good_save(1)
            run.failed_save(2, ["voll"])
            os.remove(filler)
            run.good_save(3)
            check(digest(os.path.join(folder, "analemma01.bmp")) == first,
                  f"{name}: the first picture is unchanged")
            check(files(folder) == ["analemma01.bmp", "analemma03.bmp"],
                  f"{name}: the pictures are 01 and 03 ({files(folder)})")
        else:
            # No mount here: a file-size limit of 1 MB for the program makes
            # every picture file too large, the way a full disk refuses it.
            info(f"{name}: no tmpfs may be mounted here; a file-size limit "
                 "(RLIMIT_FSIZE) of 1 MB stands in for the full disk")
            old = os.path.join(folder, "analemma01.bmp")
            with open(old, "wb") as f:
                f.write(b"an earlier lesson's picture")
            run = Run(x, binary, spy, name, folder, file_size_limit=1 << 20)
            run.failed_save(2, ["zu gro", "voll"])
            run.failed_save(3, ["zu gro", "voll"])
            check(open(old, "rb").read() == b"an earlier lesson's picture",
                  f"{name}: the earlier picture is unchanged")
            check(files(folder) == ["analemma01.bmp"], f"{name}: no other file ({files(folder)})")
        run.end()
    except Exception as e:
        check(False, f"{name}: {type(e).__name__}: {e}")
    finally:
        if run:
            run.prog.kill()
        if mounted:
            subprocess.run(["umount", "-l", folder])
        shutil.rmtree(parent, ignore_errors=True)


def names_taken(x, binary, spy):
    name = "names taken"
    user = h.unprivileged()
    parent, folder = picture_folder()
    os.mkdir(os.path.join(folder, "analemma01.bmp"))
    with open(os.path.join(folder, "analemma01.bmp", "inside"), "wb") as f:
        f.write(b"kept")
    readonly = os.path.join(folder, "analemma02.bmp")
    with open(readonly, "wb") as f:
        f.write(b"a read-only picture")
    h.hand_over(readonly, user)
    os.chmod(readonly, 0o444)
    os.symlink("nowhere.bmp", os.path.join(folder, "analemma03.bmp"))
    run = None
    try:
        run = Run(x, binary, spy, name, folder, user=user)
        run.good_save(4)
        run.good_save(5)
        check(os.path.isdir(os.path.join(folder, "analemma01.bmp")) and
              open(os.path.join(folder, "analemma01.bmp", "inside"), "rb").read() == b"kept",
              f"{name}: the folder analemma01.bmp is untouched")
        check(open(readonly, "rb").read() == b"a read-only picture",
              f"{name}: the read-only analemma02.bmp is unchanged")
        check(os.readlink(os.path.join(folder, "analemma03.bmp")) == "nowhere.bmp" and
              not os.path.exists(os.path.join(folder, "nowhere.bmp")),
              f"{name}: the link analemma03.bmp is untouched")
        run.end()
    except Exception as e:
        check(False, f"{name}: {type(e).__name__}: {e}")
    finally:
        if run:
            run.prog.kill()
        shutil.rmtree(parent, ignore_errors=True)


def long_program_name(x, binary, spy):
    name = "long program name"
    base = "analemma" + "x" * 242     # 250 characters, the program's name
    parent, folder = picture_folder()
    run = None
    try:
        run = Run(x, binary, spy, name, folder, program_name=base)
        # Each "s" ends its search at once: the box within 3 s, twice.
        run.failed_save(1, ["zu lang"], base=base, timeout=3)
        run.failed_save(2, ["zu lang"], base=base, timeout=3)
        check(files(folder) == [], f"{name}: no file in the folder ({files(folder)})")
        run.end()
    except Exception as e:
        check(False, f"{name}: {type(e).__name__}: {e}")
    finally:
        if run:
            run.prog.kill()
        shutil.rmtree(parent, ignore_errors=True)


def folder_not_searchable(x, binary, spy):
    name = "folder that may not be searched"
    user = h.unprivileged()
    parent, folder = picture_folder()
    run = None
    try:
        run = Run(x, binary, spy, name, folder, user=user)
        os.chmod(folder, 0o666)     # read and write, but no one may look up a name in it
        run.failed_save(1, ["Zugriffsberechtigung"], timeout=3)
        os.chmod(folder, 0o777)
        run.good_save(2)
        check(files(folder) == ["analemma02.bmp"],
              f"{name}: the picture is 02 ({files(folder)})")
        run.end()
    except Exception as e:
        check(False, f"{name}: {type(e).__name__}: {e}")
    finally:
        if run:
            run.prog.kill()
        os.chmod(folder, 0o777)
        shutil.rmtree(parent, ignore_errors=True)


CASES = {"no write permission": no_write_permission,
         "full file system": full_file_system,
         "names taken": names_taken,
         "long program name": long_program_name,
         "folder that may not be searched": folder_not_searchable}


def main():
    binary = os.path.abspath(sys.argv[1])
    spy = os.path.abspath(sys.argv[2])
    only = sys.argv[3:]

    def run(x, name):
        print(f"--- {name}", flush=True)
        t0 = time.monotonic()
        CASES[name](x, binary, spy)
        info(f"{name}: {time.monotonic() - t0:.1f} s")

    # Each case has its folder and program: two at a time.
    h.run_side_by_side([name for name in CASES if not only or name in only], run)
    h.finish("saving faults")


if __name__ == "__main__":
    main()
