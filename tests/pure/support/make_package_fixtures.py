#!/usr/bin/env python3
"""Makes the package fixtures of the extraction and recovery tests with real
tools: 7z (AES), zip (traditional encryption), Python's zipfile (no
encryption, and entry names that no archiver would write) and winzip_aes.py
(AES written apart from 7z, with a checksum or a wrong authentication code)
and, when given, the maker's own NorvikPack (a .exe runs under scripts/wine-run).

    make_package_fixtures.py OUTPUT_FOLDER [NORVIK_PACK]
"""
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import winzip_aes

PASSWORD = "Norvik-Package-7"
# Local time of every packed file: 4 March 2021 10:20:30.
STAMP = (2021, 3, 4, 10, 20, 30)

# The installation tree that the base packages hold; the tests know it too.
BASE_FILES = {
    "Norvik.exe": random.Random(7).randbytes(300_000),
    "System/Tisk.dll": b"library 2",
    "Help/cs/Uvod.htm": b"<html>2</html>",
}

# Each in every AES strength, stored and deflated. Both larger files span
# several pieces of the decryption and end inside a block.
AES_FILES = {
    "Data.bin": random.Random(10).randbytes(600_001),
    "Text.txt": b"".join(b"Norvik radek %d\n" % n for n in range(60_000)),
    "Empty.txt": b"",
}

# Larger than an entry that is read whole, so that it streams: in aes-large.zip
# (AE-1, stored) Wrong.txt has a wrong authentication code; aes-large-7z.zip
# holds Large.txt alone, deflated.
LARGE_FILES = {
    "Large.txt": b"".join(b"Norvik dlouhy radek %d\n" % n for n in range(200_000)),
    "Wrong.txt": b"".join(b"Norvik spatny radek %d\n" % n for n in range(200_000)),
}

# Enough entries that the keys derived ahead run past a failing one: Part12.txt
# has a wrong authentication code in aes-many.zip.
MANY_FILES = {f"Part{n:02}.txt": b"".join(b"part %d line %d\n" % (n, line) for line in range(n * 500))
              for n in range(30)}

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


def make_aes_packages(output):
    """aes-{7z,python}-{128,192,256}-{stored,deflated}.zip, each holding AES_FILES (7z writes
    AE-2, the Python writer AE-1), damaged-aes-code.zip, whose Data.bin has a wrong
    authentication code, aes-large.zip, aes-large-7z.zip and aes-many.zip."""
    with tempfile.TemporaryDirectory() as work:
        write_tree(work, AES_FILES)
        for bits in (128, 192, 256):
            for label, level in (("stored", "-mx0"), ("deflated", "-mx5")):
                archive = output / f"aes-7z-{bits}-{label}.zip"
                run("7z", "a", "-tzip", "-p" + PASSWORD, f"-mem=AES{bits}", level, str(archive), *AES_FILES, cwd=work)
                winzip_aes.write(output / f"aes-python-{bits}-{label}.zip", AES_FILES, PASSWORD, bits, 1,
                                 label == "deflated", STAMP)
    winzip_aes.write(output / "damaged-aes-code.zip", AES_FILES, PASSWORD, 256, 2, True, STAMP, wrong_code={"Data.bin"})
    write_tree(output / "aes-large-tree", LARGE_FILES)
    winzip_aes.write(output / "aes-large.zip", LARGE_FILES, PASSWORD, 256, 1, False, STAMP, wrong_code={"Wrong.txt"})
    run("7z", "a", "-tzip", "-p" + PASSWORD, "-mem=AES256", "-mx5", str(output / "aes-large-7z.zip"), "Large.txt",
        cwd=output / "aes-large-tree")
    write_tree(output / "aes-many-tree", MANY_FILES)
    winzip_aes.write(output / "aes-many.zip", MANY_FILES, PASSWORD, 256, 1, True, STAMP, wrong_code={"Part12.txt"})


def pack_with_norvik_pack(tool, archive, files):
    """As the maker packs: a description holding the package password, then the package."""
    def argument(path):
        return "Z:" + str(path).replace("/", "\\") if tool.suffix.lower() == ".exe" else str(path)

    wine = [pathlib.Path(__file__).resolve().parents[3] / "scripts" / "wine-run"] if tool.suffix.lower() == ".exe" else []
    shifted = "".join(chr(ord(c) + 64) for c in PASSWORD)
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "setup.xml").write_text(
            f'<?xml version="1.0" encoding="UTF-8"?>\n<Setup><Main><Password>{shifted}</Password>'
            "<InstallLang>CZ</InstallLang><InstallDir>C:\\Norvik</InstallDir><Version>3.1.0.0042</Version>"
            "<TechSupport>podpora@norvik.lan</TechSupport></Main><ZipFiles><ZipFile><FileName>Package.zip</FileName>"
            "<TypInstalace>0</TypInstalace></ZipFile></ZipFiles></Setup>\n", encoding="utf-8")
        write_tree(work / "files", files)
        run(*wine, tool, "pack-setup", argument(work / "setup.xml"), argument(work / "setup.dat"))
        run(*wine, tool, "pack-package", argument(work / "files"), argument(archive), "--password-from",
            argument(work / "setup.dat"))


def pack_with_python(archive, files):
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
        for name, content in files.items():
            out.writestr(zipfile.ZipInfo(name, STAMP), content)


def _patched(source, target, patch):
    data = bytearray(source.read_bytes())
    patch(data)
    target.write_bytes(bytes(data))


def _end_of_central_directory(data):
    return data.rfind(b"PK\x05\x06")


def _first_central_header(data):
    return data.find(b"PK\x01\x02")


def make_damaged_packages(output):
    """Packages that cannot be unpacked, as a broken download or a broken medium gives
    them: damaged-*.zip, each made from a whole package by a real tool or by hand."""
    whole = output / "base-plain.zip"
    data = whole.read_bytes()
    (output / "damaged-truncated.zip").write_bytes(data[: len(data) // 2])
    (output / "damaged-not-a-zip.zip").write_bytes(b"<html>502 Bad Gateway</html>")

    def offset_lie(d):
        at = _end_of_central_directory(d)
        d[at + 16:at + 20] = (int.from_bytes(d[at + 16:at + 20], "little") + 7).to_bytes(4, "little")

    def count_lie(d):
        at = _end_of_central_directory(d)
        for field in (8, 10):
            d[at + field:at + field + 2] = (int.from_bytes(d[at + field:at + field + 2], "little") + 2).to_bytes(2, "little")

    def size_lie(d):
        at = _first_central_header(d)
        d[at + 20:at + 24] = (len(d) * 2).to_bytes(4, "little")

    def unknown_method(d):
        for signature, field in ((b"PK\x03\x04", 8), (b"PK\x01\x02", 10)):
            at = d.find(signature)
            d[at + field:at + field + 2] = (99).to_bytes(2, "little")

    def strong_encryption(d):
        for signature, field in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
            at = d.find(signature)
            d[at + field] |= 0x41

    for name, patch in (("offset-lie", offset_lie), ("count-lie", count_lie), ("size-lie", size_lie),
                        ("unknown-method", unknown_method), ("strong-encryption", strong_encryption)):
        _patched(whole, output / f"damaged-{name}.zip", patch)

    # The last part of an archive split by zip -s: its first parts are not there.
    with tempfile.TemporaryDirectory() as work:
        write_tree(work, {"Big.bin": random.Random(9).randbytes(200_000)})
        run("zip", "-q", "-0", "-s", "64k", "split.zip", "Big.bin", cwd=work)
        shutil.copy(pathlib.Path(work, "split.zip"), output / "damaged-split.zip")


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
    write_tree(output / "aes-tree", AES_FILES)
    make_aes_packages(output)
    if len(sys.argv) > 2:
        pack_with_norvik_pack(pathlib.Path(sys.argv[2]), output / "aes-norvikpack.zip", AES_FILES)
    (output / "broken.zip").write_bytes(b"not an archive at all")
    make_damaged_packages(output)
    for label, name in HOSTILE_NAMES.items():
        pack_with_python(output / f"hostile-{label}.zip",
                         {"first.txt": b"first", name: b"escaped", "last.txt": b"last"})


if __name__ == "__main__":
    main()
