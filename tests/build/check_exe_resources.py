"""Checks the resources the installer relies on at start and that Windows
reads from the file: the manifest (the elevation prompt for administrators, common controls 6,
per-monitor DPI, Windows 10 recognised), the ICONV icon the program loads,
and the version information.

    check_exe_resources.py EXE
"""

import sys
import xml.etree.ElementTree as ET

from pe_file import RT_MANIFEST, RT_RCDATA, RT_VERSION, PeFile, version_strings

CREATEPROCESS_MANIFEST_ID = 1
WINDOWS_10_ID = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ICO_HEADER = b"\0\0\1\0"


def local_name(element):
    return element.tag.rsplit("}", 1)[-1]


def elements(root, name):
    return [e for e in root.iter() if local_name(e) == name]


def manifest_problems(text):
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"the manifest is not well-formed XML: {error}"]
    problems = []
    levels = [e.get("level") for e in elements(root, "requestedExecutionLevel")]
    if levels != ["highestAvailable"]:
        problems.append(f"requestedExecutionLevel is {levels}, expected ['highestAvailable']")
    dependencies = [(e.get("name"), e.get("version"))
                    for d in elements(root, "dependentAssembly") for e in elements(d, "assemblyIdentity")]
    if ("Microsoft.Windows.Common-Controls", "6.0.0.0") not in dependencies:
        problems.append(f"no dependency on Common Controls 6.0.0.0 (dependencies: {dependencies})")
    awareness = [e.text or "" for e in elements(root, "dpiAwareness")]
    if len(awareness) != 1 or awareness[0].split(",")[0].strip() != "PerMonitorV2":
        problems.append(f"dpiAwareness is {awareness}, expected PerMonitorV2 first")
    systems = [(e.get("Id") or "").lower() for e in elements(root, "supportedOS")]
    if WINDOWS_10_ID not in systems:
        problems.append(f"supportedOS lacks Windows 10 {WINDOWS_10_ID} (has {systems})")
    return problems


def main(exe):
    resources = PeFile(exe).resources()
    by_type_and_name = {(kind, name): data for (kind, name, _), data in resources.items()}
    problems = []

    manifest = by_type_and_name.get((RT_MANIFEST, CREATEPROCESS_MANIFEST_ID))
    if manifest is None:
        problems.append("no manifest resource with id 1")
    else:
        problems += manifest_problems(manifest)

    icon = by_type_and_name.get((RT_RCDATA, "ICONV"))
    if icon is None:
        problems.append("no RCDATA resource named ICONV")
    elif not icon.startswith(ICO_HEADER) or len(icon) < 6 or icon[4] + icon[5] * 256 == 0:
        problems.append(f"the ICONV resource is not an icon file (starts {icon[:6]!r})")

    version = by_type_and_name.get((RT_VERSION, 1))
    if version is None:
        problems.append("no version information")
    else:
        product = version_strings(version).get("ProductName")
        if product != "NorvikInstall":
            problems.append(f"ProductName is {product!r}, expected 'NorvikInstall'")

    print(f"{exe}: resources {sorted(map(str, by_type_and_name))}")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
