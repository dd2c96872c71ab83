#!/usr/bin/env python3
"""Checks an archive made by the backup's writer against the files it was made of.

    check_zip_archive.py ARCHIVE SOURCE_FOLDER

Every entry must be deflated, named relative with forward slashes, carry the
UTF-8 flag when its name is not ASCII, read back byte for byte as the file of
that name under SOURCE_FOLDER and carry that file's time of last change (to
the two seconds of the ZIP format). Prints what is wrong and exits 1.
"""
import sys
import time
import zipfile
from pathlib import Path

UTF8_FLAG = 0x800


def problems(archive, source):
    with zipfile.ZipFile(archive) as zf:
        bad = zf.testzip()
        if bad is not None:
            yield f"{bad}: fails its checksum"
        for info in zf.infolist():
            name = info.filename
            if "\\" in name or name.startswith("/") or ".." in name.split("/"):
                yield f"{name}: not a relative name with forward slashes"
            if not name.isascii() and not info.flag_bits & UTF8_FLAG:
                yield f"{name}: non-ASCII name without the UTF-8 flag"
            if info.compress_type != zipfile.ZIP_DEFLATED:
                yield f"{name}: compression method {info.compress_type}, not deflate"
            file = source / name
            if not file.is_file():
                yield f"{name}: no such file in {source}"
                continue
            if zf.read(info) != file.read_bytes():
                yield f"{name}: content differs from {file}"
            stamp = time.mktime(info.date_time + (0, 0, -1))
            if abs(stamp - file.stat().st_mtime) > 2:
                yield f"{name}: time {info.date_time} differs from the file's {time.ctime(file.stat().st_mtime)}"


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    found = list(problems(sys.argv[1], Path(sys.argv[2])))
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
