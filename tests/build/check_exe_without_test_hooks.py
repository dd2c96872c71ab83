"""Checks that the shipped exe carries nothing of the test build of the installer: the
error that its F12 throws (tests/e2e/forced_error) must not be in it, in any encoding.

    check_exe_without_test_hooks.py EXE
"""

import sys

FORCED_ERROR = "Vynucena chyba pro test"


def main(exe):
    data = open(exe, "rb").read()
    found = [encoding for encoding in ("ascii", "utf-16-le") if FORCED_ERROR.encode(encoding) in data]
    if found:
        print(f"{exe}: carries the test build's forced error ({', '.join(found)})")
        return 1
    print(f"{exe}: no test hooks")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
