"""Photographs tsSQLInstall with its list of variants, during the download of a setup and
after a failed installation, at 100 % and 150 % display scaling, into build/shots-sqlinstall/
(NORVIK_SHOTS_DIR moves it). Not a test: run it in a session of its own, with the variables
the end-to-end tests get from ctest, for example

    NORVIK_INSTALL_EXE=build/win64/NorvikInstall.exe NORVIK_DRIVER_EXE=build/win64/NorvikDriver.exe \\
    NORVIK_MAKER_SERVER=https://www.norvik.cz NORVIK_SQL_SETUP_EXE=build/win64/SqlSetupStandIn.exe \\
    scripts/with-test-session python3 -m unittest -v sql_install_shots      (in tests/e2e)"""

import os
import subprocess
import time
from pathlib import Path

from fixtures import SLOW_SOURCE, demo_installer, slow_setup_source, windows_path, work_folder
from harness import ROOT, E2ETestCase, set_logical_dpi
from wizard import Wizard

SHOTS = Path(os.environ.get("NORVIK_SHOTS_DIR", ROOT / "build" / "shots-sqlinstall"))
MSSQL_INI = ("[SQL]\r\n"
             "Microsoft SQL Server 2022 Express (x64)=SqlSetup.exe;1;1;;10;0\r\n"
             "Microsoft SQL Server 2019 Express (x64)=SqlSetup.exe;0;1\r\n"
             "[Params]\r\n"
             "Microsoft SQL Server 2022 Express (x64)=/ExitCode=1603\r\n").encode("cp1250")


def photograph(window, name):
    left, top, right, bottom = window.rect
    SHOTS.mkdir(parents=True, exist_ok=True)
    screen = subprocess.run(["import", "-display", os.environ["DISPLAY"], "-window", "root", "png:-"],
                            check=True, capture_output=True).stdout
    subprocess.run(["convert", "png:-", "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                    str(SHOTS / f"{name}.png")], input=screen, check=True)


class SqlInstallShots(E2ETestCase):
    def open_install_page(self, exe, proxy=None):
        self.start_installer(exe=exe, **({"proxy": proxy} if proxy else {}))
        wizard = Wizard(self.driver.wait_window(cls="TFInstall", timeout=60))
        wizard.to_sql_choice(windows_path(work_folder(self) / "Norvik"))
        wizard.control("rbNewMSSQL").click()
        wizard.next(then="tsSQLInstall")
        return wizard

    def test_photograph_the_page(self):
        for scale, dpi in (("100", None), ("150", 144)):
            set_logical_dpi(dpi)

            downloading = demo_installer(self, MSSQL=SLOW_SOURCE)
            (downloading.parent / "MSSQL.ini").write_bytes(MSSQL_INI)
            wizard = self.open_install_page(downloading, proxy=slow_setup_source(self))
            time.sleep(1)
            photograph(wizard.window, f"{scale}-list")
            wizard.control("btnNext").click()
            self.driver.wait_until(lambda: wizard.control("PnlDownLoad").visible, what="the download panel")
            time.sleep(3)
            photograph(wizard.window, f"{scale}-downloading")
            self.doCleanups()  # ends the installer and its server

            # A setup beside the installer is used from there and ends with 1603.
            failing = demo_installer(self, MSSQL=windows_path(work_folder(self)))
            (failing.parent / "MSSQL.ini").write_bytes(MSSQL_INI)
            (failing.parent / "SqlSetup.exe").write_bytes(Path(os.environ["NORVIK_SQL_SETUP_EXE"]).read_bytes())
            wizard = self.open_install_page(failing)
            wizard.next()
            box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
            time.sleep(1)
            photograph(wizard.window, f"{scale}-failure-message")
            box.control("OKBtn").click()
            box.wait_gone()
            time.sleep(1)
            photograph(wizard.window, f"{scale}-failure-page")
            self.doCleanups()
        set_logical_dpi(None)
