"""Photographs tsSQLInstall with its list of variants, during the download of a setup and
after a failed installation, at 100 % and 150 % display scaling, into build/shots-sqlinstall/
(NORVIK_SHOTS_DIR moves it). Not a test: run it in a session of its own, with the variables
the end-to-end tests get from ctest, for example

    NORVIK_INSTALL_EXE=build/win64/NorvikInstall.exe NORVIK_DRIVER_EXE=build/win64/tests/e2e/NorvikDriver.exe \\
    NORVIK_MAKER_SERVER=https://www.norvik.cz NORVIK_SQL_SETUP_EXE=build/win64/tests/e2e/SqlSetupStandIn.exe \\
    scripts/with-test-session python3 -m unittest -v sql_install_shots      (in tests/e2e)"""

import os
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

from fixtures import DOWNLOAD_HOST, demo_installer, windows_path, work_folder
from harness import ROOT, E2ETestCase, set_logical_dpi
from wizard import Wizard

sys.path.insert(0, str(ROOT / "tests" / "pure" / "http"))
from download_servers import Proxy, ProxyServer  # noqa: E402

SHOTS = Path(os.environ.get("NORVIK_SHOTS_DIR", ROOT / "build" / "shots-sqlinstall"))
MSSQL_INI = ("[SQL]\r\n"
             "Microsoft SQL Server 2022 Express (x64)=SqlSetup.exe;1;1;;10;0\r\n"
             "Microsoft SQL Server 2019 Express (x64)=SqlSetup.exe;0;1\r\n"
             "[Params]\r\n"
             "Microsoft SQL Server 2022 Express (x64)=/ExitCode=1603\r\n").encode("cp1250")


class _Slow(BaseHTTPRequestHandler):
    """A large setup sent slowly, so that the download can be watched."""

    protocol_version = "HTTP/1.1"
    size = 4 * 1024 * 1024

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Length", str(self.size))
        self.end_headers()
        if head:
            return
        chunk = b"\0" * (self.size // 64)
        try:
            for _ in range(64):
                self.wfile.write(chunk)
                time.sleep(0.25)
        except OSError:
            pass


def slow_source(test):
    origin = ThreadingHTTPServer(("127.0.0.1", 0), _Slow)
    origin.daemon_threads = True
    proxy = ProxyServer(("127.0.0.1", 0), type("SlowProxy", (Proxy,), {"routes": {DOWNLOAD_HOST: origin.server_address}}))
    for server in (origin, proxy):
        threading.Thread(target=server.serve_forever, daemon=True).start()
        test.addCleanup(server.server_close)
        test.addCleanup(server.shutdown)
    return f"http://127.0.0.1:{proxy.server_address[1]}"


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

            downloading = demo_installer(self, MSSQL="http://dl.norvik.lan:8080/sql")
            (downloading.parent / "MSSQL.ini").write_bytes(MSSQL_INI)
            wizard = self.open_install_page(downloading, proxy=slow_source(self))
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
