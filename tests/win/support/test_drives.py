#!/usr/bin/env python3
"""Drives of the test prefix that the folder tests need, made before and removed after them.

    test_drives.py start FOLDER | stop FOLDER

- the network share \\\\norviktest\\install, a folder of FOLDER seen through Wine's
  dosdevices/unc, so that network paths are measured and created for real;
- a small drive: a 4 MiB tmpfs mounted on FOLDER/small and mapped to a free drive
  letter. Its letter lands in FOLDER/small-drive; when it cannot be mounted (no root,
  no mount rights), the reason lands in FOLDER/small-drive-skipped instead, and the
  tests that need it skip with that reason.
"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

SERVER, SHARE = "norviktest", "install"
SMALL_DRIVE_SIZE = "4m"
FREE_LETTERS = "stuvwxy"


def dosdevices():
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        sys.exit("test_drives.py: WINEPREFIX is not set; run under scripts/with-test-session")
    return Path(prefix) / "dosdevices"


def is_mounted(folder):
    return any(line.split()[1] == str(folder) for line in Path("/proc/mounts").read_text().splitlines())


def map_share(folder, devices):
    share = folder / "share"
    share.mkdir(parents=True, exist_ok=True)
    server = devices / "unc" / SERVER
    server.mkdir(parents=True, exist_ok=True)
    link = server / SHARE
    if link.is_symlink():
        link.unlink()
    link.symlink_to(share)


def mount_small_drive(folder, devices):
    mount_point = folder / "small"
    mount_point.mkdir(parents=True, exist_ok=True)
    if not is_mounted(mount_point):
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={SMALL_DRIVE_SIZE}", "tmpfs", str(mount_point)],
                                capture_output=True, text=True)
        if result.returncode != 0:
            reason = (result.stderr or result.stdout).strip() or f"mount exited with {result.returncode}"
            (folder / "small-drive-skipped").write_text(f"no small drive: cannot mount a tmpfs ({reason})")
            return
    letter = next((c for c in FREE_LETTERS if not os.path.lexists(devices / f"{c}:")), None)
    if letter is None:
        (folder / "small-drive-skipped").write_text(f"no small drive: the letters {FREE_LETTERS} are all taken")
        return
    (devices / f"{letter}:").symlink_to(mount_point)
    (folder / "small-drive").write_text(f"{letter.upper()}:")


def start(folder):
    stop(folder)
    folder.mkdir(parents=True, exist_ok=True)
    devices = dosdevices()
    map_share(folder, devices)
    mount_small_drive(folder, devices)


def stop(folder):
    devices = dosdevices()
    for link in [devices / "unc" / SERVER / SHARE, *(devices / f"{c}:" for c in FREE_LETTERS)]:
        if link.is_symlink() and Path(os.readlink(link)).is_relative_to(folder):
            link.unlink()
    server = devices / "unc" / SERVER
    if server.is_dir() and not any(server.iterdir()):
        server.rmdir()
    if is_mounted(folder / "small"):
        subprocess.run(["umount", str(folder / "small")], check=True)
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    {"start": start, "stop": stop}[sys.argv[1]](Path(sys.argv[2]).resolve())
