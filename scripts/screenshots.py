"""Photographs every page of the wizard in Czech and English at 100 % and 150 % display
scaling, on the demo product, through the gallery program: OUTPUT/100/cs/00-tsJazyk.png and
so on. Runs inside a Wine session of its own (scripts/with-test-session).

    screenshots.py GALLERY_EXE OUTPUT
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import WINE_RUN, pack_description, set_logical_dpi  # noqa: E402

# Display scaling in per cent and the LogPixels value that gives it (None: Wine's default of 96).
SCALES = {100: None, 150: 144}
GALLERY_TIMEOUT_S = 300


def photograph(gallery, dpi, output):
    """Runs the gallery beside the demo's setup.dat and dats.ini and turns its BMP files into PNG."""
    with tempfile.TemporaryDirectory(dir=ROOT / "build") as work:
        work = Path(work)
        exe = work / "WizardGallery.exe"
        shutil.copy(gallery, exe)
        pack_description((ROOT / "demo" / "setup.xml").read_text(encoding="utf-8"), work / "setup.dat")
        shutil.copy(ROOT / "demo" / "dats.ini", work / "dats.ini")
        set_logical_dpi(dpi)
        try:
            subprocess.run([str(WINE_RUN), str(exe)], check=True, timeout=GALLERY_TIMEOUT_S)
        finally:
            set_logical_dpi(None)
        images = sorted((work / "gallery").rglob("*.bmp"))
        if not images:
            raise SystemExit(f"screenshots: the gallery photographed nothing at {dpi or 96} dpi")
        for image in images:
            target = output / image.relative_to(work / "gallery").with_suffix(".png")
            target.parent.mkdir(parents=True, exist_ok=True)
            subprocess.run(["convert", str(image), str(target)], check=True)
        return len(images)


def main(gallery, output):
    output = Path(output)
    for scale, dpi in SCALES.items():
        shutil.rmtree(output / str(scale), ignore_errors=True)
        count = photograph(Path(gallery), dpi, output / str(scale))
        print(f"screenshots: {count} pages at {scale} % in {output / str(scale)}")


if __name__ == "__main__":
    main(*sys.argv[1:])
