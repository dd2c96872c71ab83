"""Runs WizardGallery, the program that shows every page of the wizard in the four languages,
photographs it and checks its layout, at a display scaling and on a desktop of a size.

The session's own desktop is 1280×1024; another size gets a Wine desktop of its own, in which
the program sees that size as its screen and work area.
"""

import shutil
import subprocess
import tempfile
from pathlib import Path

from harness import ROOT, WINE_RUN, pack_description, set_logical_dpi

# Display scaling in per cent and the LogPixels value that gives it (None: Wine's default of 96).
SCALES = {100: None, 150: 144, 200: 192}
SESSION_DESKTOP = "1280x1024"
DESKTOPS = (SESSION_DESKTOP, "1366x768")
GALLERY_TIMEOUT_S = 300


def run_gallery(gallery, scale, desktop, work):
    """The gallery's output folder in WORK: LANG/NN-PAGE.bmp and layout.txt."""
    work = Path(work)
    exe = work / "WizardGallery.exe"
    shutil.copy(gallery, exe)
    pack_description((ROOT / "demo" / "setup.xml").read_text(encoding="utf-8"), work / "setup.dat")
    shutil.copy(ROOT / "demo" / "dats.ini", work / "dats.ini")
    command = [str(WINE_RUN), str(exe)]
    if desktop != SESSION_DESKTOP:
        # A desktop of its own, ended with the program; explorer waits for it.
        command = [str(WINE_RUN), "explorer", f"/desktop=Gallery{desktop},{desktop}", str(exe)]
    set_logical_dpi(SCALES[scale])
    try:
        subprocess.run(command, check=True, timeout=GALLERY_TIMEOUT_S, capture_output=True)
    finally:
        set_logical_dpi(None)
    report = work / "gallery" / "layout.txt"
    if not report.is_file():
        raise AssertionError(f"the gallery wrote no layout report at {scale} % on {desktop}")
    return work / "gallery"


def layout_report(gallery, scale, desktop):
    """The lines of the layout report (FAULT …, SCROLLS …, WINDOW …), photographs left aside."""
    with tempfile.TemporaryDirectory(dir=ROOT / "build") as work:
        return (run_gallery(gallery, scale, desktop, work) / "layout.txt").read_text(encoding="utf-8").splitlines()


def photograph(gallery, scale, desktop, output):
    """The pages as PNG files in OUTPUT/LANG/NN-PAGE.png, and the layout report beside them."""
    with tempfile.TemporaryDirectory(dir=ROOT / "build") as work:
        folder = run_gallery(gallery, scale, desktop, work)
        images = sorted(folder.rglob("*.bmp"))
        for image in images:
            target = output / image.relative_to(folder).with_suffix(".png")
            target.parent.mkdir(parents=True, exist_ok=True)
            subprocess.run(["convert", str(image), str(target)], check=True)
        shutil.copy(folder / "layout.txt", output / "layout.txt")
        return len(images)
