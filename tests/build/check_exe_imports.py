"""Checks that an exe is a 32-bit x86 Windows GUI program that imports only
DLLs every Windows has: a stray import of a MinGW or library DLL still runs
under Wine, which ships many of them, and fails only on a customer's machine.

    check_exe_imports.py EXE OBJDUMP
"""

import subprocess
import sys

from pe_file import MACHINE_I386, PE32_MAGIC, SUBSYSTEM_WINDOWS_GUI, PeFile

SYSTEM_DLLS = {
    "kernel32", "user32", "gdi32", "comctl32", "uxtheme", "shell32", "ole32", "oleaut32", "oleacc",
    "advapi32", "version", "shlwapi", "comdlg32", "ws2_32", "crypt32", "bcrypt", "secur32", "iphlpapi",
    "wldap32", "normaliz", "msvcrt", "mpr", "userenv", "winmm", "imm32", "setupapi", "rpcrt4", "wintrust", "winhttp",
}


def imported_dlls(exe, objdump):
    listing = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    return [line.split("DLL Name:", 1)[1].strip() for line in listing.splitlines() if "DLL Name:" in line]


def main(exe, objdump):
    problems = []
    pe = PeFile(exe)
    if pe.machine != MACHINE_I386 or pe.magic != PE32_MAGIC:
        problems.append(f"machine {pe.machine:#x} with optional header {pe.magic:#x} is not 32-bit i386 (PE32)")
    if pe.subsystem != SUBSYSTEM_WINDOWS_GUI:
        problems.append(f"subsystem is {pe.subsystem}, not Windows GUI")
    dlls = imported_dlls(exe, objdump)
    if not dlls:
        problems.append("objdump lists no imported DLLs")
    for dll in dlls:
        base = dll.lower().removesuffix(".dll")
        if base not in SYSTEM_DLLS:
            problems.append(f"imports {dll}, which is not a Windows system DLL")
    print(f"{exe}: imports {', '.join(dlls)}")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
