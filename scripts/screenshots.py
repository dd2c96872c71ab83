"""Photographs every page of the wizard in the four languages at 100 %, 150 % and 200 % display
scaling on desktops of 1280×1024 and 1366×768, on the demo product, through the gallery program:
OUTPUT/1280x1024/150/cs/00-tsJazyk.png and so on, with the layout check's report of each run as
layout.txt beside the languages. Runs inside a Wine session of its own (scripts/with-test-session).

    screenshots.py GALLERY_EXE OUTPUT
"""

import shutil
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from gallery_run import DESKTOPS, SCALES, photograph  # noqa: E402


def main(gallery, output):
    output = Path(output)
    for desktop in DESKTOPS:
        for scale in SCALES:
            folder = output / desktop / str(scale)
            shutil.rmtree(folder, ignore_errors=True)
            count = photograph(Path(gallery), scale, desktop, folder)
            faults = sum(line.startswith("FAULT") for line in (folder / "layout.txt").read_text().splitlines())
            print(f"screenshots: {count} pages at {scale} % on {desktop} in {folder}, {faults} layout faults")


if __name__ == "__main__":
    main(*sys.argv[1:])
