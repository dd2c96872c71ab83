#!/usr/bin/env python3
"""Checks that the demo's program file has the version its description names:
the fixed file version of the version resource, written major.minor.release.build
with the build zero-padded to four digits, equals the Version element.

    check_client_version.py EXE DESCRIPTION.xml
"""
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "build"))
from pe_file import RT_VERSION, PeFile  # noqa: E402

FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


def file_version_text(exe):
    block = next(data for (kind, _, _), data in PeFile(exe).resources().items() if kind == RT_VERSION)
    # VS_VERSIONINFO: three words, the key "VS_VERSION_INFO", padding to 32 bits, VS_FIXEDFILEINFO.
    key_end = 6 + len("VS_VERSION_INFO\0") * 2
    fixed = (key_end + 3) & ~3
    signature, _, ms, ls = struct.unpack_from("<IIII", block, fixed)
    if signature != FIXED_FILE_INFO_SIGNATURE:
        raise ValueError(f"{exe}: no VS_FIXEDFILEINFO in the version resource")
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF:04d}"


def main(exe, description):
    expected = ET.parse(description).getroot().findtext("Main/Version")
    actual = file_version_text(exe)
    if actual != expected:
        print(f"{exe} has version {actual}, {description} names {expected}")
        return 1
    print(f"{exe}: version {actual}, as the description names")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
