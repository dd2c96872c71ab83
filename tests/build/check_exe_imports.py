"""Checks that an exe is a 32-bit x86 Windows program of the given subsystem whose import table
names only DLLs that Windows always takes from its system folder.

Windows resolves the import table before the program's first instruction, and looks for any
other DLL in the program's own folder first: for an installer usually Downloads, where anyone
can leave a DLL of that name. The other system DLLs the program uses are delay-loaded
(cmake/DelayLoadImports.cmake), after the program has limited the search to System32. A stray
import of a MinGW or library DLL fails here too: it still runs under Wine, which ships many of
them, and fails only on a customer's machine.

    check_exe_imports.py EXE OBJDUMP gui|console
"""

import subprocess
import sys

from pe_file import MACHINE_I386, PE32_MAGIC, SUBSYSTEM_WINDOWS_CUI, SUBSYSTEM_WINDOWS_GUI, PeFile

# The KnownDLLs of Windows 10 (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs),
# which Windows maps from System32 whatever folder a program is in, and ntdll, which every
# process has before its imports are resolved.
KNOWN_DLLS = {
    "advapi32", "clbcatq", "combase", "comdlg32", "coml2", "difxapi", "gdi32", "gdiplus", "imagehlp", "imm32",
    "kernel32", "msctf", "msvcrt", "normaliz", "nsi", "ole32", "oleaut32", "psapi", "rpcrt4", "sechost",
    "setupapi", "shcore", "shell32", "shlwapi", "user32", "wldap32", "ws2_32", "ntdll",
}
# Common Controls 6 come through the manifest's dependency, from the side-by-side store.
SIDE_BY_SIDE_DLLS = {"comctl32"}
SUBSYSTEMS = {"gui": SUBSYSTEM_WINDOWS_GUI, "console": SUBSYSTEM_WINDOWS_CUI}


def imported_dlls(exe, objdump):
    listing = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    return [line.split("DLL Name:", 1)[1].strip() for line in listing.splitlines() if "DLL Name:" in line]


def main(exe, objdump, subsystem):
    problems = []
    pe = PeFile(exe)
    if pe.machine != MACHINE_I386 or pe.magic != PE32_MAGIC:
        problems.append(f"machine {pe.machine:#x} with optional header {pe.magic:#x} is not 32-bit i386 (PE32)")
    if pe.subsystem != SUBSYSTEMS[subsystem]:
        problems.append(f"subsystem is {pe.subsystem}, not Windows {subsystem}")
    dlls = imported_dlls(exe, objdump)
    if not dlls:
        problems.append("objdump lists no imported DLLs")
    for dll in dlls:
        base = dll.lower().removesuffix(".dll")
        if base not in KNOWN_DLLS | SIDE_BY_SIDE_DLLS:
            problems.append(f"imports {dll}, which Windows may take from the program's folder (a system DLL "
                            f"is delay-loaded through cmake/DelayLoadImports.cmake, a library linked statically)")
    print(f"{exe}: imports {', '.join(dlls)}")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
