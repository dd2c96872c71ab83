"""DLLs left beside the installer under the names of system DLLs, as anyone can leave them in a
Downloads folder: the installer takes the system DLLs it calls into from the system folder, never
from its own, and still works.

Wine prefers its builtin DLLs; with NAME=n,b (NORVIK_DLL_OVERRIDES) it takes a native DLL of
that name first and looks for it where Windows looks, in the program's folder first unless the
program limited the search. The planted DLL (planted_dll/PlantedDll.cpp) exports nothing and
leaves NAME.loaded beside itself when a process loads it. Wine's loaddll channel names each DLL
that a process loaded and where from, which shows that the roads below do call into the DLLs.

Planted are DLLs that the installer calls into on these roads and that Wine's own DLLs do not
load there for themselves: Wine looks for the imports of its builtin DLLs in the program's folder
first, even after the program limited the search. Its WinHTTP takes a planted IPHLPAPI.DLL when it
detects a proxy itself, and its user32 a planted version.dll at every start."""

import os
import re
import shutil
import unittest
from pathlib import Path

from fixtures import (demo_catalogue_server, demo_installer_with_packages, installed_folder, windows_path,
                      work_folder)
from harness import E2ETestCase, installer_beside_description, newest_log_text
from wizard import Wizard, close_wizard

PLANTED = ("IPHLPAPI.DLL", "WINHTTP.dll", "bcrypt.dll")
SYSTEM_FOLDERS = ("c:\\windows\\system32\\", "c:\\windows\\syswow64\\")
# 'trace:loaddll:build_module Loaded L"C:\\windows\\system32\\WINHTTP.dll" at 63C00000: builtin'
LOADED = re.compile(r'trace:loaddll:\w+ Loaded L"([^"]+)"')
CLIENT_WINDOW = "NorvikDemoClient"
OLDER = "3.0.0.0001"


def plant_dlls(folder):
    for name in PLANTED:
        shutil.copy(os.environ["NORVIK_PLANTED_DLL"], folder / name)


def loads_of(log_text, name):
    """The Windows paths from which the processes of the log loaded a DLL of that file name."""
    paths = (path.replace("\\\\", "\\") for path in LOADED.findall(log_text))
    return [path for path in paths if path.lower().rsplit("\\", 1)[-1] == name.lower()]


class PlantedDllTest(E2ETestCase):
    def start_beside_planted_dlls(self, exe, *args, **options):
        plant_dlls(exe.parent)
        self.exe_folder = exe.parent
        self.wine_log = work_folder(self) / "loaddll.log"
        # A program that called into a planted DLL, which has none of the functions, ends at once
        # instead of waiting in Wine's debugger.
        overrides = ",".join(name.lower().removesuffix(".dll") for name in PLANTED) + "=n,b;winedbg.exe=d"
        env = {**os.environ, "NORVIK_DLL_OVERRIDES": overrides, "WINEDEBUG": "+loaddll"}
        with self.wine_log.open("wb") as stderr:
            return self.start_installer(*args, exe=exe, env=env, stderr=stderr, **options)

    def planted_loaded(self):
        return sorted(p.name for p in self.exe_folder.iterdir() if p.name.endswith(".loaded"))

    def wait_window(self, cls, timeout):
        """The program's first window, or a failure naming the planted DLLs it loaded instead."""
        self.driver.wait_until(lambda: self.planted_loaded() or self.driver.windows(cls=cls), timeout=timeout,
                               what=f"a window of class {cls}")
        self.assertEqual(self.planted_loaded(), [])
        return self.driver.wait_window(cls=cls)

    def assert_taken_from_the_system(self, called):
        """No planted DLL was loaded; those the road calls into came from the system folder."""
        self.assertEqual(self.planted_loaded(), [])
        log_text = self.wine_log.read_text(errors="replace")
        for name in PLANTED:
            with self.subTest(dll=name):
                loads = loads_of(log_text, name)
                if name in called:
                    self.assertTrue(loads, f"the road calls into {name}, but no process loaded it")
                self.assertEqual([path for path in loads if not path.lower().startswith(SYSTEM_FOLDERS)], [])

    def test_the_catalogue_and_the_network_search_take_winhttp_and_iphlpapi_from_the_system(self):
        # Without setup.dat the start fetches the catalogue: WinHTTP tells each download its proxy
        # (the Internet settings name the test's, so WinHTTP detects none), and the network page's
        # search for SQL Servers asks IP Helper for the computer's networks.
        server = demo_catalogue_server(self, InstallDir="")
        installer = self.start_beside_planted_dlls(installer_beside_description(self), proxy=server.proxy)
        wizard = Wizard(self.wait_window("TFInstall", timeout=60))
        wizard.next(then="tsVolbaSW")
        wizard.next(then="tsLicence")
        wizard.set_folder(windows_path(work_folder(self) / "Norvik"))
        wizard.next(then="tsSQLVolba")
        wizard.control("rbNetMSSQL").click()
        wizard.next(then="tsSQLNet")
        self.driver.wait_until(lambda: wizard.window.enabled and not self.driver.windows(cls="TFMessage"),
                               timeout=20, what="the end of the network search")
        close_wizard(wizard.window)
        self.assertEqual(installer.wait(), 0)

        self.assertIn("GET /demo/setup.dat", server.requests)
        log = newest_log_text()
        self.assertTrue(log.rstrip("\r\n-").endswith("  Ukonceno OK"), log)
        self.assert_taken_from_the_system(called={"IPHLPAPI.DLL", "WINHTTP.dll"})

    def test_the_command_line_update_takes_bcrypt_from_the_system(self):
        # The demo's packages are AES-encrypted: their keys are derived and their entries
        # decrypted through Windows CNG.
        folder = installed_folder(self, OLDER)
        installer = self.start_beside_planted_dlls(demo_installer_with_packages(self), windows_path(folder), "-b")
        # A completed update starts the installed program.
        client = self.wait_window(CLIENT_WINDOW, timeout=120)
        client.close()
        client.wait_gone()
        self.assertEqual(installer.wait(timeout=60), 0)

        program = next(p for p in folder.iterdir() if p.name.lower() == "norvik.exe")
        self.assertEqual(program.read_bytes(), Path(os.environ["NORVIK_CLIENT_EXE"]).read_bytes())
        self.assert_taken_from_the_system(called={"bcrypt.dll"})


if __name__ == "__main__":
    unittest.main()
