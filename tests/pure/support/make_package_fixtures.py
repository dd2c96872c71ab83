#!/usr/bin/env python3
"""Makes the package fixtures of the extraction and recovery tests with real
tools: 7z (AES, and Czech names in code page 852 as on Czech Windows, under a
locale of that code page that localedef makes), zip (traditional encryption,
and names as a Unix host stores them), Python's zipfile (no encryption, and
entry names that no archiver would write, also in code pages without the
UTF-8 flag) and winzip_aes.py (AES written apart from 7z, with a checksum or a
wrong authentication code) and, when given, the maker's own NorvikPack (a .exe
runs under scripts/wine-run).

    make_package_fixtures.py OUTPUT_FOLDER [NORVIK_PACK]
"""
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import time
import warnings
import zipfile
import zlib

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

# An entry of 1,000 bytes beside an empty one and one more, as each tool packs
# them into entry-*.zip; the tests damage the fields of Entry.txt by hand.
ENTRY_FILES = {
    "Entry.txt": b"".join(b"Norvik zaznam %04d\n" % n for n in range(60))[:1000],
    "Empty.txt": b"",
    "Next.txt": b"the entry after",
}

# An installation of many small files in folders three deep, as the client's
# reports lie, where the backup saves them too: 2,000 files in 20 folders.
SMALL_FILES = {f"Help/Sestavy/Modul{folder:02}/Sestava{n:04}.txt": b"sestava %d\n" % n * (n % 7 + 1)
               for folder in range(20) for n in range(folder * 100, folder * 100 + 100)}

HOSTILE_NAMES = {
    "parent": "../escape.txt",
    "drive": "C:\\escape.txt",
    "rooted": "\\escape.txt",
    "slash-rooted": "/escape.txt",
    "device": "CON",
    "inner-parent": "Help/../../escape.txt",
    # The installer's own folders, as packing an installed folder as it is would bring them.
    "rollback": "NorvikInstall.rollback/kept/0/0",
    "backup": "BACKUP/x.zip",
}


# Czech and Slovak names, as makers' archivers store them in names-*.zip; the
# tests know them too. Every letter is in code pages 852 and 1250 alike.
NAME_FILES = {
    "Daňové přiznání.xlsx": b"dane",
    "Help/Účetnictví/Šablony/Přehled účtů.rtf": b"{\\rtf1 prehled}",
    "System/Ťažba ĺ ô.txt": b"tazba",
    "Readme.txt": b"ascii",
}

# How each names-*.zip stores its names, checked once it is made, so that a
# tool that changes its habits fails here and not as a puzzle in a test:
# the UTF-8 flag, the host byte (None: any), the 0x7075 field of the non-ASCII names
# ("matching" its stored name, "stale": another name's checksum, or none)
# and the encoding of the stored bytes.
NAME_PACKAGES = {
    "names-7z-cp852.zip": dict(flag=False, host=3, field="matching", encoding="cp852"),
    "names-infozip.zip": dict(flag=False, host=3, field=None, encoding="utf-8"),
    # With ZIP64 end records, whose numbers stand in for those of the end record.
    "names-infozip-zip64.zip": dict(flag=False, host=3, field=None, encoding="utf-8"),
    "names-python.zip": dict(flag=True, host=3, field=None, encoding="utf-8"),
    # libzip's host byte: that of the system NorvikPack runs on.
    "names-norvikpack.zip": dict(flag=True, host=None, field=None, encoding="utf-8"),
    "names-dos-cp852.zip": dict(flag=False, host=0, field=None, encoding="cp852"),
    "names-stale-field.zip": dict(flag=False, host=0, field="stale", encoding="cp852"),
    "names-unix-cp852.zip": dict(flag=False, host=3, field=None, encoding="cp852"),
    "names-ansi-1250.zip": dict(flag=False, host=0, field=None, encoding="cp1250"),
}


def run(*command, cwd=None, env=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, env=env)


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


def unicode_path_field(stored, utf8_name):
    """Info-ZIP's Unicode path field: version 1, the CRC-32 of the stored name, the UTF-8 name."""
    data = b"\x01" + zlib.crc32(stored).to_bytes(4, "little") + utf8_name
    return b"up" + len(data).to_bytes(2, "little") + data


def pack_raw_names(archive, host, encoding, field=None):
    """NAME_FILES under names stored as bytes in `encoding` without the UTF-8 flag, as
    zipfile does not write them: ASCII stand-ins of the same length, replaced afterwards."""
    stand_ins = {}
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
        for number, (name, content) in enumerate(NAME_FILES.items()):
            stored = name.encode(encoding)
            stand_in = f"@{number}@".encode().ljust(len(stored), b"~")
            stand_ins[stand_in] = stored
            info = zipfile.ZipInfo(stand_in.decode(), STAMP)
            info.create_system = host
            if field == "stale" and not name.isascii():
                info.extra = unicode_path_field(b"Old " + stored, ("Old " + name).encode())
            out.writestr(info, content)
    data = archive.read_bytes()
    for stand_in, stored in stand_ins.items():
        assert data.count(stand_in) == 2, stand_in
        data = data.replace(stand_in, stored)
    archive.write_bytes(data)


def pack_names_with_7z_in_cp852(archive):
    """7-Zip as on Czech Windows: file names in code page 852 on disk and in the locale, -mcl=on."""
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "locales").mkdir()
        run("localedef", "-f", "IBM852", "-i", "cs_CZ", str(work / "locales" / "cs_CZ.IBM852"))
        files = work / "files"
        for name, content in NAME_FILES.items():
            path = bytes(files) + b"/" + name.encode("cp852")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(content)
        env = dict(os.environ, LOCPATH=str(work / "locales"), LC_ALL="cs_CZ.IBM852")
        names = [name.encode("cp852") for name in NAME_FILES]
        run("7z", "a", "-tzip", "-mcl=on", str(archive), *names, cwd=files, env=env)


def pack_names_with_infozip(archive, *options):
    with tempfile.TemporaryDirectory() as work:
        write_tree(work, NAME_FILES)
        run("zip", "-q", "-D", *options, str(archive), *NAME_FILES, cwd=work)


def check_stored_names(archive, flag, host, field, encoding):
    folders = {name[:end + 1] for name in NAME_FILES for end, c in enumerate(name) if c == "/"}
    for info in zipfile.ZipFile(archive).infolist():
        stored = info.filename.encode("utf-8") if info.flag_bits & 0x800 else info.orig_filename.encode("cp437")
        name = stored.decode(encoding)
        assert name in NAME_FILES or name in folders, (archive.name, stored)
        assert bool(info.flag_bits & 0x800) == (flag and not name.isascii()), (archive.name, name, "flag")
        assert host is None or info.create_system == host, (archive.name, name, info.create_system)
        fields = extra_fields(info.extra)
        if field is None or name.isascii():
            assert 0x7075 not in fields, (archive.name, name, "0x7075")
        else:
            crc = int.from_bytes(fields[0x7075][1:5], "little")
            assert (crc == zlib.crc32(stored)) == (field == "matching"), (archive.name, name, "0x7075 checksum")


def extra_fields(extra):
    fields = {}
    while len(extra) >= 4:
        size = int.from_bytes(extra[2:4], "little")
        fields[int.from_bytes(extra[:2], "little")] = extra[4:4 + size]
        extra = extra[4 + size:]
    return fields


def make_name_packages(output, norvik_pack):
    pack_names_with_7z_in_cp852(output / "names-7z-cp852.zip")
    pack_names_with_infozip(output / "names-infozip.zip")
    pack_names_with_infozip(output / "names-infozip-zip64.zip", "-fz")
    pack_with_python(output / "names-python.zip", NAME_FILES)
    pack_raw_names(output / "names-dos-cp852.zip", 0, "cp852")
    pack_raw_names(output / "names-stale-field.zip", 0, "cp852", field="stale")
    pack_raw_names(output / "names-unix-cp852.zip", 3, "cp852")
    pack_raw_names(output / "names-ansi-1250.zip", 0, "cp1250")
    if norvik_pack:
        pack_with_norvik_pack(norvik_pack, output / "names-norvikpack.zip", NAME_FILES)
    for name, stored in NAME_PACKAGES.items():
        if (output / name).exists():
            check_stored_names(output / name, **stored)


def make_entry_packages(output, norvik_pack):
    """ENTRY_FILES as zip stores, deflates and encrypts them traditionally, as 7z encrypts
    them with AES (AE-2), as winzip_aes.py does (AE-1, with a checksum) and as NorvikPack does."""
    assert len(ENTRY_FILES["Entry.txt"]) == 1000
    write_tree(output / "entry-tree", ENTRY_FILES)
    tree = output / "entry-tree"
    for archive, options in (("entry-zip-stored.zip", ["-0"]), ("entry-zip-deflated.zip", ["-9"]),
                             ("entry-zip-traditional.zip", ["-9", "-P", PASSWORD]),
                             ("entry-zip-traditional-stored.zip", ["-0", "-P", PASSWORD])):
        run("zip", "-q", "-X", *options, str(output / archive), *ENTRY_FILES, cwd=tree)
    for archive, level in (("entry-7z-aes-stored.zip", "-mx0"), ("entry-7z-aes-deflated.zip", "-mx5")):
        run("7z", "a", "-tzip", "-p" + PASSWORD, "-mem=AES256", level, str(output / archive), *ENTRY_FILES, cwd=tree)
    winzip_aes.write(output / "entry-aes1-deflated.zip", ENTRY_FILES, PASSWORD, 256, 1, True, STAMP)
    if norvik_pack:
        pack_with_norvik_pack(norvik_pack, output / "entry-norvikpack.zip", ENTRY_FILES)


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
    write_tree(output / "small-files-tree", SMALL_FILES)
    pack_with_tool(output / "small-files.zip", SMALL_FILES, "7z-aes256")
    make_aes_packages(output)
    if len(sys.argv) > 2:
        pack_with_norvik_pack(pathlib.Path(sys.argv[2]), output / "aes-norvikpack.zip", AES_FILES)
    make_name_packages(output, pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None)
    (output / "broken.zip").write_bytes(b"not an archive at all")
    make_damaged_packages(output)
    make_entry_packages(output, pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None)
    # One file twice, the second time in other letters: the later entry is the one that stays.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # zipfile warns of the repeated name, which is the point
        with zipfile.ZipFile(output / "twice.zip", "w", zipfile.ZIP_DEFLATED) as out:
            for name, content in (("Twice.txt", b"first entry"), ("Other.txt", b"between"), ("TWICE.TXT", b"second entry")):
                out.writestr(zipfile.ZipInfo(name, STAMP), content)
    for label, name in HOSTILE_NAMES.items():
        pack_with_python(output / f"hostile-{label}.zip",
                         {"first.txt": b"first", name: b"escaped", "last.txt": b"last"})


if __name__ == "__main__":
    main()
