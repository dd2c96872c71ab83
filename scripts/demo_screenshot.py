"""Runs the installer on a virtual display, photographs its main window and closes it."""

import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import Driver, Installer  # noqa: E402
from wizard import close_wizard  # noqa: E402


def main(screenshot):
    display = subprocess.run([ROOT / "scripts" / "wine-session", "start"], check=True, capture_output=True,
                             text=True).stdout.strip()
    os.environ["DISPLAY"] = display
    with Driver() as driver, Installer.start() as installer:
        wizard = driver.wait_window(cls="TFInstall", timeout=60)
        subprocess.run(["import", "-display", display, "-window", "root", screenshot], check=True)
        print(f"demo: the installer ran on the virtual display {display}; screenshot: {screenshot}")
        close_wizard(wizard)
        installer.wait(timeout=30)


if __name__ == "__main__":
    main(sys.argv[1])
