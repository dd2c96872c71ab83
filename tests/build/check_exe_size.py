"""Checks that the shipped installer stays small: at most 2.5 MB, and without
a symbol table (debug information and symbols are for the developer's build,
not for every user's download).

    check_exe_size.py EXE
"""

import os
import struct
import sys

from pe_file import PeFile

MAX_SIZE = 2_500_000


def problems(path):
    found = []
    size = os.path.getsize(path)
    if size > MAX_SIZE:
        found.append(f"{size:,} bytes, more than the {MAX_SIZE:,} allowed")
    pe = PeFile(path)
    header = struct.unpack_from("<I", pe.data, 0x3C)[0] + 4
    symbol_table, symbols = struct.unpack_from("<II", pe.data, header + 8)
    if symbol_table or symbols:
        found.append(f"it carries a symbol table of {symbols:,} symbols: strip it")
    return found


if __name__ == "__main__":
    exe = sys.argv[1]
    found = problems(exe)
    for problem in found:
        print(f"{exe}: {problem}")
    if not found:
        print(f"{exe}: {os.path.getsize(exe):,} bytes, stripped")
    sys.exit(1 if found else 0)
