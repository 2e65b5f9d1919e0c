"""Starting an X server (Xvfb, Xephyr) on a display it picks itself."""

import os
import subprocess
import time


def start_x_server(command, env=None, wait=20):
    """Starts `command` (an X server's command line without -displayfd) so
    that it picks a free display and writes its number to a pipe; returns
    the process and the display (":N"). Raises RuntimeError, with the server
    ended, when no number came within `wait` seconds."""
    read, write = os.pipe()
    process = subprocess.Popen(command + ["-displayfd", str(write)], pass_fds=(write,), env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write)
    number = b""
    deadline = time.time() + wait
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        process.kill()
        process.wait()
        raise RuntimeError(f"{command[0]} did not start")
    return process, ":" + number.decode().strip()
