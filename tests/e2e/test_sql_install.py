"""Installing a new SQL Server from tsSQLInstall: a stand-in setup of ours, signed at run time
by a test certificate authority that the prefix trusts, fetched from a web server on loopback
or taken from a source folder. It registers its instance, ends with the exit code its
parameters ask for and writes down its command line. A downloaded setup without a signature,
or signed by an authority the prefix does not trust, is refused; a batch file beside the setup
in a source folder runs instead of it; a configuration file beside it is handed to it."""

import os
import subprocess
from pathlib import Path

from fixtures import (SLOW_SOURCE, WORK, CatalogueServer, demo_installer, forget_sql_servers, slow_setup_source,
                      sql_server_instances, windows_path, work_folder)
from harness import WINE_RUN, E2ETestCase, newest_log_text
from wizard import Wizard, close_wizard

SOURCE = "http://dl.norvik.lan:8080/sql"
SQL_FAILED = "Při instalaci Microsoft SQL nastala chyba, nebo byla předčasně ukončena"
NOT_SIGNED = "Instalační program nemá platný podpis důvěryhodného vydavatele, proto nebyl spuštěn: "
SCRIPT_OVER_HTTP = "Dávkový soubor stažený nezabezpečeným spojením (HTTP) nebyl spuštěn: "
MANAGEMENT_STUDIO_PARAMETERS = " /install /quiet /norestart "


def _openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, capture_output=True)


def _authority(folder, name):
    """A certificate authority and a code-signing certificate it issued, made once per build folder."""
    ca_key, ca_crt, ca_der = folder / f"{name}-ca.key", folder / f"{name}-ca.crt", folder / f"{name}-ca.der"
    leaf_key, leaf_crt = folder / f"{name}-leaf.key", folder / f"{name}-leaf.crt"
    if leaf_crt.exists():
        return ca_der, leaf_crt, leaf_key
    extensions = folder / f"{name}.ext"
    extensions.write_text("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=codeSigning\n")
    _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-sha256",
             "-subj", f"/CN=Norvik test {name} CA", "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign", "-keyout", ca_key, "-out", ca_crt)
    _openssl("x509", "-in", ca_crt, "-outform", "DER", "-out", ca_der)
    request = folder / f"{name}-leaf.csr"
    _openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", f"/CN=Norvik test {name} publisher",
             "-keyout", leaf_key, "-out", request)
    _openssl("x509", "-req", "-in", request, "-CA", ca_crt, "-CAkey", ca_key, "-CAcreateserial", "-days", "30",
             "-sha256", "-extfile", extensions, "-out", leaf_crt)
    return ca_der, leaf_crt, leaf_key


def pki():
    folder = WORK / "sql-pki"
    folder.mkdir(parents=True, exist_ok=True)
    return _authority(folder, "trusted"), _authority(folder, "rogue")


def standin():
    return Path(os.environ["NORVIK_SQL_SETUP_EXE"])


def signed_standin(test, authority):
    """The stand-in setup signed by the authority's code-signing certificate."""
    _, leaf_crt, leaf_key = authority
    out = work_folder(test) / "signed.exe"
    subprocess.run(["osslsigncode", "sign", "-h", "sha256", "-certs", leaf_crt, "-key", leaf_key,
                    "-in", standin(), "-out", out], check=True, capture_output=True)
    return out.read_bytes()


def trust(test, authority):
    """The authority in the computer's root store of the session's prefix until the test ends."""
    ca_der = windows_path(authority[0])
    subprocess.run([str(WINE_RUN), os.environ["NORVIK_TRUST_ROOT_EXE"], "add", ca_der], check=True,
                   capture_output=True)
    test.addCleanup(subprocess.run, [str(WINE_RUN), os.environ["NORVIK_TRUST_ROOT_EXE"], "remove", ca_der],
                    capture_output=True)


def mssql_ini(params, management_studio=""):
    """One variant, preselected, with its parameters: in a 32-bit and a 64-bit line under the
    same name, so that whichever Windows the prefix is lists exactly one entry."""
    return ("[SQL]\r\n"
            f"SQL Server Test=SqlSetup.exe;1;0;{management_studio};;\r\n"
            f"SQL Server Test=SqlSetup.exe;1;1;{management_studio};;\r\n"
            "[Params]\r\n"
            f"SQL Server Test={params}\r\n").encode("cp1250")


class SqlInstallTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        self.addCleanup(forget_sql_servers)
        self.marker = work_folder(self) / "commandline.txt"

    def params(self, exit_code=0):
        return f"/Instance=NORVIK /ExitCode={exit_code} /Marker={windows_path(self.marker)}"

    def open_install_page(self, source, proxy=None, beside=None):
        """The wizard on tsSQLInstall, with that SQL Server source and files beside the installer."""
        exe = demo_installer(self, MSSQL=source)
        for name, body in (beside or {}).items():
            (exe.parent / name).write_bytes(body)
        installer = self.start_installer(exe=exe, **({"proxy": proxy} if proxy else {}))
        wizard = Wizard(self.driver.wait_window(cls="TFInstall", timeout=60))
        wizard.to_sql_choice(windows_path(work_folder(self) / "Norvik"))
        wizard.control("rbNewMSSQL").click()
        wizard.next(then="tsSQLInstall")
        self.installer = installer
        return wizard

    def web_source(self, files):
        """The SQL Server source on a web server on loopback: {name: bytes} under /sql."""
        return CatalogueServer(self, "", {f"/sql/{name}": body for name, body in files.items()})

    def folder_source(self, files):
        folder = work_folder(self) / "sql"
        folder.mkdir()
        for name, body in files.items():
            (folder / name).write_bytes(body)
        return folder

    def expect_failure(self, wizard, text_start):
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
        text = box.control("lbZprava").text
        box.control("OKBtn").click()
        box.wait_gone()
        self.assertTrue(text.startswith(text_start), text)
        self.assertEqual(wizard.active_page(), "tsSQLInstall")
        self.driver.wait_until(lambda: wizard.visible_buttons() == {"btnPrevious"}, what="only Previous on the bar")
        return text

    def test_a_signed_downloaded_setup_installs_and_leads_to_the_local_server_page(self):
        trusted, _ = pki()
        trust(self, trusted)
        server = self.web_source({"MSSQL.ini": mssql_ini(self.params()), "SqlSetup.exe": signed_standin(self, trusted)})
        wizard = self.open_install_page(SOURCE, proxy=server.proxy)
        self.assertEqual(wizard.control("cmbMSSQLInstallINI").items, ["SQL Server Test"])
        self.assertEqual(wizard.control("cmbMSSQLInstallINI").selected, 0)
        self.assertEqual(wizard.control("lblInstanceMSSQLError").text, "")

        wizard.next(then="tsSQL")
        self.assertIn("GET /sql/SqlSetup.exe", server.requests)
        self.assertIn("/Instance=NORVIK /ExitCode=0", self.marker.read_text(encoding="utf-8"))
        self.assertIn("NORVIK", sql_server_instances())
        # Where this build searches the registry, the new instance is listed and chosen.
        servers = wizard.control("cmbSQLServers")
        if servers.items:
            self.assertTrue(any("NORVIK" in item for item in servers.items), servers.items)
            self.assertIn("NORVIK", servers.items[servers.selected])

    def test_an_unsigned_or_untrusted_downloaded_setup_is_refused(self):
        trusted, rogue = pki()
        trust(self, trusted)
        # Wine's WinVerifyTrust accepts the untrusted signer: only the chain check refuses it.
        for name, body, why in (("unsigned", standin().read_bytes(), "signature not verified"),
                                ("untrusted", signed_standin(self, rogue), "signer chain not trusted")):
            with self.subTest(name):
                server = self.web_source({"MSSQL.ini": mssql_ini(self.params()), "SqlSetup.exe": body})
                wizard = self.open_install_page(SOURCE, proxy=server.proxy)
                wizard.next()
                text = self.expect_failure(wizard, f"{SQL_FAILED}\n\r{NOT_SIGNED}")
                self.assertTrue(text.endswith("SqlSetup.exe"), text)
                self.assertFalse(self.marker.exists())
                self.assertNotIn("NORVIK", sql_server_instances())
                close_wizard(wizard.window)
                self.installer.wait(timeout=30)
                self.assertIn(why, newest_log_text())

    def test_an_exit_code_other_than_0_fails_with_the_code_and_skips_management_studio(self):
        folder = self.folder_source({"SqlSetup.exe": standin().read_bytes(), "Ssms.exe": standin().read_bytes()})
        (folder / "MSSQL.ini").write_bytes(mssql_ini(self.params(3010), management_studio="Ssms.exe"))
        wizard = self.open_install_page(windows_path(folder))
        wizard.next()
        self.assertEqual(self.expect_failure(wizard, SQL_FAILED), f"{SQL_FAILED}\n\rKód chyby :3010")
        self.assertIn("/ExitCode=3010", self.marker.read_text(encoding="utf-8"))
        self.assertFalse((folder / "Ssms.exe.cmdline").exists())

    def test_a_cmd_beside_the_setup_in_a_source_folder_runs_instead_of_it(self):
        cmd_marker = work_folder(self) / "cmd.txt"
        folder = self.folder_source({
            "SqlSetup.exe": standin().read_bytes(),
            "SqlSetup.ini": b"[OPTIONS]\r\n",
            "SqlSetup.cmd": f'@echo %* > "{windows_path(cmd_marker)}"\r\n@exit /b 0\r\n'.encode("ascii"),
            "MSSQL.ini": mssql_ini(self.params())})
        wizard = self.open_install_page(windows_path(folder))
        wizard.next(then="tsSQL")
        ran = cmd_marker.read_text(encoding="ascii", errors="replace")
        self.assertIn("/Instance=NORVIK", ran)
        self.assertNotIn("/ConfigurationFile", ran)
        self.assertFalse(self.marker.exists())

    def test_an_ini_beside_the_setup_becomes_its_configuration_file_then_management_studio_runs(self):
        folder = self.folder_source({
            "SqlSetup.exe": standin().read_bytes(),
            "SqlSetup.ini": b"[OPTIONS]\r\n",
            "Ssms.exe": standin().read_bytes(),
            "Ssms.ini": b"[OPTIONS]\r\n",
            "MSSQL.ini": mssql_ini(self.params(), management_studio="Ssms.exe")})
        wizard = self.open_install_page(windows_path(folder))
        wizard.next(then="tsSQL")
        ini = windows_path(folder / "SqlSetup.ini")
        self.assertTrue(self.marker.read_text(encoding="utf-8").endswith(f' /ConfigurationFile="{ini}"'),
                        self.marker.read_text(encoding="utf-8"))
        studio = (folder / "Ssms.exe.cmdline").read_text(encoding="utf-8")
        self.assertIn(MANAGEMENT_STUDIO_PARAMETERS + f' /ConfigurationFile="{windows_path(folder / "Ssms.ini")}"',
                      studio)

    def test_stopping_the_download_ends_the_attempt_and_runs_nothing(self):
        wizard = self.open_install_page(SLOW_SOURCE, proxy=slow_setup_source(self),
                                        beside={"MSSQL.ini": mssql_ini(self.params())})
        wizard.next()
        self.driver.wait_until(lambda: wizard.control("PnlDownLoad").visible, what="the download panel")
        self.assertEqual(wizard.visible_buttons(), {"btnStopDownload"})
        self.assertEqual(wizard.control("lblDownload").text, "Stahuji zvolenou verzi produktu MSSQL Server")
        wizard.control("btnStopDownload").click()
        question = self.driver.wait_window(cls="TFMessage", title="Dotaz", timeout=30)
        question.control("OKBtn").click()
        question.wait_gone()
        # The user's own stop needs no error message: the page is left with Previous only. The panel
        # goes once the download has ended, after any box it showed was closed.
        self.driver.wait_until(lambda: not wizard.control("PnlDownLoad").visible, timeout=30,
                               what="the download's end")
        self.assertEqual(self.driver.windows(cls="TFMessage"), [])
        self.assertEqual(wizard.visible_buttons(), {"btnPrevious"})
        self.assertEqual(wizard.active_page(), "tsSQLInstall")
        self.assertFalse(self.marker.exists())

    def test_a_downloaded_cmd_runs_only_when_it_came_over_https(self):
        trusted, _ = pki()
        trust(self, trusted)
        cmd_marker = work_folder(self) / "cmd.txt"
        files = {"MSSQL.ini": mssql_ini(self.params()), "SqlSetup.exe": signed_standin(self, trusted),
                 "SqlSetup.cmd": f'@echo %* > "{windows_path(cmd_marker)}"\r\n@exit /b 0\r\n'.encode("ascii")}
        # The maker's server is the one HTTPS server on loopback. Wine's Schannel accepts its
        # self-signed certificate; on Windows the channel is checked against the root store.
        maker = os.environ["NORVIK_MAKER_SERVER"].rstrip("/")
        for source, refused in ((SOURCE, True), (f"{maker}/sql", False)):
            with self.subTest(source):
                server = CatalogueServer(self, "", {f"/sql/{name}": body for name, body in files.items()},
                                         tls_files={f"/sql/{name}": body for name, body in files.items()})
                wizard = self.open_install_page(source, proxy=server.proxy)
                if refused:
                    wizard.next()
                    text = self.expect_failure(wizard, f"{SQL_FAILED}\n\r{SCRIPT_OVER_HTTP}")
                    self.assertTrue(text.endswith("SqlSetup.cmd"), text)
                    self.assertFalse(cmd_marker.exists())
                    self.installer.kill()
                else:
                    wizard.next(then="tsSQL")
                    self.assertIn("/Instance=NORVIK", cmd_marker.read_text(encoding="ascii", errors="replace"))
                self.assertFalse(self.marker.exists())
