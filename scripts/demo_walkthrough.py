"""Installs the demo product into a fresh folder on a virtual display, as a user clicks through
the wizard, photographs every page it passes and leaves the photographs as one contact sheet.

    demo_walkthrough.py CONTACT_SHEET FOLDER      (FOLDER must not exist yet)
"""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from fixtures import windows_path  # noqa: E402
from harness import Driver  # noqa: E402
from paused_run import PausableInstaller, photograph_run  # noqa: E402
from wizard import Wizard  # noqa: E402

# The contact sheet's captions, in the order the walk passes the pages.
PAGE_NAMES = {
    "tsJazyk": "Language",
    "tsLicence": "Installation folder",
    "tsSQLVolba": "SQL Server choice",
    "tsSQLNet": "SQL Server on the network",
    "tsZaloha": "Backup",
    "tsCopyFiles": "Copying files",
    "tsUkonceni": "Finish",
}
# The network search on loopback finds no server; a user types the name of one. The run only
# writes the name into the client's settings, so no server needs to answer to it.
SQL_SERVER = "DEMO-SQL\\NORVIK"
# Time for a page that the wizard has shown to reach the display.
SETTLE_S = 0.5


class Camera:
    """Photographs the display into a folder, one file per page, numbered in the walk's order."""

    def __init__(self, display, folder):
        self.display = display
        self.folder = folder
        self.photos = {}

    def photograph(self, page):
        if page not in self.photos:
            self.photos[page] = self.folder / f"{len(self.photos):02}-{page}.png"
        subprocess.run(["import", "-display", self.display, "-window", "root", str(self.photos[page])], check=True)

    def photograph_settled(self, page):
        time.sleep(SETTLE_S)
        self.photograph(page)


def name_network_server(wizard):
    """Waits for the network search to end, then names the server with Alt+B as a user does."""
    driver = wizard.driver
    driver.wait_until(lambda: wizard.window.enabled and not driver.windows(cls="TFMessage"), timeout=60,
                      what="the end of the network search")
    wizard.window.keys("alt+b")
    box = driver.wait_window(cls="TFInputBox")
    box.control("edValue").type(SQL_SERVER)
    box.control("btnOK").click()
    box.wait_gone()
    driver.wait_until(lambda: "btnInstalovat" in wizard.visible_buttons(), what="the Instalovat button")


def install(installer, wizard, folder, camera):
    """Walks the wizard from the language page to the end of the finish page."""
    wizard.wait_page("tsJazyk")
    camera.photograph_settled("tsJazyk")
    wizard.next(then="tsLicence")
    wizard.set_folder(windows_path(folder))
    camera.photograph_settled("tsLicence")
    wizard.next(then="tsSQLVolba")
    wizard.control("rbNetMSSQL").click()
    camera.photograph_settled("tsSQLVolba")
    wizard.next(then="tsSQLNet")
    name_network_server(wizard)
    camera.photograph_settled("tsSQLNet")

    # Found before the run starts: finding a control asks the installer, which answers only
    # between the run's steps.
    run_pages = {name: wizard.control(name) for name in ("tsZaloha", "tsCopyFiles")}
    finish_page = wizard.control("tsUkonceni")
    wizard.control("btnInstalovat").click()
    photographed = photograph_run(installer, wizard.driver, run_pages, finish_page, camera.photograph)
    if photographed != set(run_pages):
        raise AssertionError(f"expected the run to show {sorted(run_pages)}, it showed {sorted(photographed)}")
    wizard.wait_page("tsUkonceni", timeout=60)
    # The demo ends with the installation; the client would open a window that nobody sees.
    wizard.control("chkRunNorvik").click()
    camera.photograph_settled("tsUkonceni")
    wizard.next()
    if installer.wait(timeout=60) != 0:
        raise AssertionError("expected the installer to end with exit code 0")


def contact_sheet(photos, crop, sheet):
    """One picture of the photographs in order, each cut to the wizard window and captioned."""
    left, top, right, bottom = crop
    tiles = []
    for number, (page, photo) in enumerate(photos.items(), start=1):
        tiles += ["-label", f"{number}. {PAGE_NAMES[page]} ({page})",
                  f"{photo}[{right - left}x{bottom - top}+{left}+{top}]"]
    subprocess.run(["montage", "-font", "DejaVu-Sans", "-pointsize", "18", *tiles, "-tile", "4x",
                    "-geometry", "+12+12", str(sheet)], check=True)


def main(sheet, folder):
    folder = Path(folder)
    if folder.exists():
        raise SystemExit(f"demo: {folder} exists; the walkthrough installs into a fresh folder")
    display = subprocess.run([ROOT / "scripts" / "wine-session", "start"], check=True, capture_output=True,
                             text=True).stdout.strip()
    os.environ["DISPLAY"] = display
    started = time.monotonic()
    with (tempfile.TemporaryDirectory(dir=Path(sheet).parent) as photos, Driver() as driver,
          PausableInstaller.start() as installer):
        wizard = Wizard(driver.wait_window(cls="TFInstall", timeout=60))
        # Taken now: the window is gone once the wizard has ended.
        wizard_rect = wizard.window.rect
        camera = Camera(display, Path(photos))
        install(installer, wizard, folder, camera)
        contact_sheet(camera.photos, wizard_rect, sheet)
    print(f"demo: installed the demo product into {folder} on the virtual display {display} in "
          f"{time.monotonic() - started:.0f} s; its pages: {sheet}")


if __name__ == "__main__":
    main(*sys.argv[1:])
