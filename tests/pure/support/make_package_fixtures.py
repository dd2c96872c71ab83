#!/usr/bin/env python3
"""Makes the package fixtures of the extraction and recovery tests with real
tools: 7z (AES-256), zip (traditional encryption) and Python's zipfile (no
encryption, and entry names that no archiver would write).

    make_package_fixtures.py OUTPUT_FOLDER
"""
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

PASSWORD = "Norvik-Package-7"
# Local time of every packed file: 4 March 2021 10:20:30.
STAMP = (2021, 3, 4, 10, 20, 30)

# The installation tree that the base packages hold; the tests know it too.
BASE_FILES = {
    "Norvik.exe": random.Random(7).randbytes(300_000),
    "System/Tisk.dll": b"library 2",
    "Help/cs/Uvod.htm": b"<html>2</html>",
}

HOSTILE_NAMES = {
    "parent": "../escape.txt",
    "drive": "C:\\escape.txt",
    "rooted": "\\escape.txt",
    "slash-rooted": "/escape.txt",
    "device": "CON",
    "inner-parent": "Help/../../escape.txt",
}


def run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def write_tree(folder, files):
    stamp = time.mktime(STAMP + (0, 0, -1))
    for name, content in files.items():
        path = pathlib.Path(folder, name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
        pathlib.os.utime(path, (stamp, stamp))


def pack_with_tool(archive, files, tool):
    with tempfile.TemporaryDirectory() as work:
        write_tree(work, files)
        tops = sorted({name.split("/")[0] for name in files})
        if tool == "7z-aes256":
            run("7z", "a", "-tzip", "-p" + PASSWORD, "-mem=AES256", str(archive), *tops, cwd=work)
        elif tool == "zip-traditional":
            run("zip", "-q", "-r", "-P", PASSWORD, str(archive), *tops, cwd=work)


def pack_with_python(archive, files):
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
        for name, content in files.items():
            out.writestr(zipfile.ZipInfo(name, STAMP), content)


def main():
    output = pathlib.Path(sys.argv[1]).resolve()
    shutil.rmtree(output, ignore_errors=True)
    output.mkdir(parents=True)

    # The files as packed, for the tests to compare with.
    write_tree(output / "tree", BASE_FILES)
    pack_with_tool(output / "base-aes256.zip", BASE_FILES, "7z-aes256")
    pack_with_tool(output / "base-traditional.zip", BASE_FILES, "zip-traditional")
    pack_with_python(output / "base-plain.zip", BASE_FILES)
    # Big enough for many pieces, so that a stop falls inside the entry.
    pack_with_tool(output / "big.zip", {"Big.bin": random.Random(8).randbytes(4_000_000), "Next.txt": b"next"},
                   "7z-aes256")
    pack_with_python(output / "lang-en.zip", {"en.txt": b"English"})
    pack_with_python(output / "lang-de.zip", {"de.txt": b"Deutsch"})
    pack_with_python(output / "pradel.zip", {"pradel.txt": b"Pradel only"})
    pack_with_python(output / "Extensionless.zip", {"extensionless.txt": b"found as .zip"})
    pack_with_python(output / "empty.zip", {})
    (output / "broken.zip").write_bytes(b"not an archive at all")
    for label, name in HOSTILE_NAMES.items():
        pack_with_python(output / f"hostile-{label}.zip",
                         {"first.txt": b"first", name: b"escaped", "last.txt": b"last"})


if __name__ == "__main__":
    main()
