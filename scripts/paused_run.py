"""Photographs the pages that the install run shows by itself (backup, copy), each as it
looks last before the run goes on.

The run moves through these pages without waiting for the user, and while it runs, the
installer answers questions about its windows only now and then: by the time a question asked
on the backup page of a fresh folder is answered, the run has left that page. So the installer
runs ten milliseconds at a time and is paused in between, as a debugger pauses a program.
While it is paused, Wine's server (not the paused installer) says which page is shown, and the
display, which the paused installer cannot change, is photographed."""

import os
import signal
import time
from pathlib import Path

from harness import DriverError, Installer

SLICE_S = 0.01
PAUSE_TIMEOUT_S = 5
# Paused and photographed, the demo product's run takes about ten seconds.
RUN_TIMEOUT_S = 600


class PausableInstaller(Installer):
    """The installer, paused and resumed from outside with the signals of job control."""

    def pause(self):
        """Stops every thread of the installer and returns once all of them have stopped."""
        os.kill(self._process.pid, signal.SIGSTOP)
        deadline = time.monotonic() + PAUSE_TIMEOUT_S
        while not all(state in "tT" for state in self._thread_states()):
            if time.monotonic() > deadline:
                raise AssertionError(f"expected the installer to pause within {PAUSE_TIMEOUT_S} s")
            time.sleep(0.0005)

    def resume(self):
        os.kill(self._process.pid, signal.SIGCONT)

    def _thread_states(self):
        """The scheduler state of each thread (R running, S sleeping, t or T stopped, ...)."""
        states = []
        for task in Path(f"/proc/{self._process.pid}/task").iterdir():
            try:
                stat = (task / "stat").read_text()
            except FileNotFoundError:
                continue  # a thread that has just ended
            states.append(stat.rsplit(")", 1)[1].split()[0])
        return states


def is_shown(driver, page):
    """Whether the page is shown, asked of the system only: a question that the window's own
    program would have to answer waits for a paused installer."""
    try:
        driver.call("wait_gone", page.hwnd, "0")
    except DriverError as error:
        if error.reason.startswith("timed out"):
            return True
        raise
    return False


def photograph_run(installer, driver, pages, until, photograph):
    """Lets the run go a slice at a time until the page `until` shows, and photographs each of
    `pages` ({kit name: page window}) in every pause while it is shown, through
    photograph(name); the last photograph of a page is its look just before the run left it.
    Returns the names of the pages that were photographed."""
    photographed = set()
    deadline = time.monotonic() + RUN_TIMEOUT_S
    try:
        while time.monotonic() < deadline:
            installer.pause()
            if is_shown(driver, until):
                return photographed
            shown = [name for name, page in pages.items() if is_shown(driver, page)]
            if len(shown) == 1:
                photograph(shown[0])
                photographed.add(shown[0])
            installer.resume()
            time.sleep(SLICE_S)
    finally:
        installer.resume()
    raise AssertionError(f"expected the run to reach its last page within {RUN_TIMEOUT_S} s; "
                         f"it showed {sorted(photographed) or 'none'} of {sorted(pages)}")
