"""Only what the maker signed is installed and started: a command-line update of an earlier
installation, from a signed demo product of which one thing was changed on the way (a package
in each kind of source, one swapped in the temporary folder by another program after its
download, a package cut short, the description unsigned, signed by another key
or changed after signing), is refused with its message in Czech, leaves the earlier
installation byte for byte and starts nothing. The untampered product installs."""

import io
import os
import re
import shutil
import subprocess
import tempfile
import zipfile
from pathlib import Path

from fixtures import (DEMO_BUILD, CatalogueServer, LastBytesLate, demo_description, demo_installer,
                      demo_installer_with_packages, folder_snapshot, windows_path, work_folder)
from harness import CONTAINER_PASSWORD, WINE_RUN, newest_log_text, pack_description, temp_folder
from test_install_run import (CLIENT_WINDOW, EXIT_COMPLETED, EXIT_FAILED, NOT_FROM_MAKER, RESTORE_QUESTION,
                              NEWER_IN_FOLDER, InstallRunTestCase, previous_installation)

DESCRIPTION_ERROR = 'Při načítání souboru "setup.dat" nastala chyba.'
PLANTED = "planted.cmd"
# Named where it was downloaded to, in the temporary folder.
NOT_FROM_MAKER_IN_TEMP = ("^" + re.escape(NOT_FROM_MAKER).replace(r"\{\}", r"[A-Z]:\\.*\\Temp\\Klient\.zip") + "$")


def refusal_of(package_path):
    """The pattern of the refusal of exactly that package."""
    return "^" + re.escape(NOT_FROM_MAKER.format(package_path)) + "$"


def planted_package():
    """What an attacker puts in place of the base package: an ordinary ZIP with a program of its own."""
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("Norvik.EXE", b"MZ planted program")
        package.writestr(PLANTED, b"@echo planted\r\n")
    return data.getvalue()


def web_source_packages():
    """{path on the web source: bytes} of the demo's packages, as the maker puts them there."""
    return {f"/pkg/{package.name}": package.read_bytes() for package in sorted(DEMO_BUILD.glob("*.zip"))}


def truncated(package):
    return package[: len(package) // 2]


def other_key(folder):
    """A secret key made by minisign in the folder, which the installer does not trust."""
    subprocess.run(["minisign", "-G", "-W", "-f", "-p", "other.pub", "-s", "other.key"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    return Path(folder) / "other.key"


def pack_with_signature_of(signed_xml, shipped_xml, target):
    """A container whose signature is of signed_xml while it holds shipped_xml."""
    with tempfile.TemporaryDirectory(dir=Path(target).parent) as work:
        pack_description(signed_xml, Path(work) / "genuine.dat")
        with zipfile.ZipFile(Path(work) / "genuine.dat") as genuine:
            genuine.setpassword(CONTAINER_PASSWORD.encode())
            signature = genuine.read("setup.dat.minisig")
        (Path(work) / "setup.dat").write_text(shipped_xml, encoding="utf-8")
        (Path(work) / "setup.dat.minisig").write_bytes(signature)
        subprocess.run(["zip", "-q", "-P", CONTAINER_PASSWORD, str(target), "setup.dat", "setup.dat.minisig"],
                       cwd=work, check=True)


class TamperingTest(InstallRunTestCase):
    def update(self, exe, folder, proxy=None):
        options = {"proxy": proxy} if proxy else {}
        self.installer = self.start_installer(windows_path(folder), exe=exe, whole_exit_code=True, **options)

    def assert_refused_package(self, folder, before, message):
        """message: the pattern the error's whole text matches."""
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
        self.assertRegex(box.control("lbZprava").text, message)
        box.control("OKBtn").click()
        self.answer("Dotaz", RESTORE_QUESTION, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assert_untouched(folder, before)
        log = newest_log_text()
        self.assertIn("the file has", log, "the log has both hashes")

    def assert_untouched(self, folder, before):
        self.assertEqual(folder_snapshot(folder), before)
        self.assertFalse((folder / PLANTED).exists())
        self.assertEqual(self.driver.windows(cls=CLIENT_WINDOW), [], "nothing was started")

    def test_a_package_changed_beside_the_installer_is_refused(self):
        for label, replace in (("swapped", lambda _: planted_package()), ("truncated", truncated)):
            with self.subTest(label):
                folder = previous_installation(self)
                before = folder_snapshot(folder)
                exe = demo_installer_with_packages(self)
                klient = exe.parent / "Klient.zip"
                klient.write_bytes(replace(klient.read_bytes()))
                self.update(exe, folder)
                self.assert_refused_package(folder, before, refusal_of(windows_path(klient)))
                shutil.rmtree(folder)

    def test_a_package_swapped_in_a_folder_source_is_refused(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        source = work_folder(self)
        for package in sorted(DEMO_BUILD.glob("*.zip")):
            shutil.copy(package, source)
        (source / "Pradel.zip").write_bytes(planted_package())
        exe = demo_installer(self, InstallServer=windows_path(source))
        self.update(exe, folder)
        self.assert_refused_package(folder, before, refusal_of(f"{windows_path(source)}\\Pradel.zip"))

    def test_a_package_swapped_on_the_web_source_is_refused(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        files = web_source_packages()
        files["/pkg/Klient.zip"] = planted_package()
        server = CatalogueServer(self, "", files)
        exe = demo_installer(self, InstallServer="http://dl.norvik.lan:8080/pkg")
        self.update(exe, folder, proxy=server.proxy)
        self.assert_refused_package(folder, before, NOT_FROM_MAKER_IN_TEMP)
        self.assertIn("GET /pkg/Klient.zip", server.requests)

    def test_a_package_swapped_in_the_temporary_folder_while_it_downloads_is_refused(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        genuine = (DEMO_BUILD / "Klient.zip").read_bytes()
        files = web_source_packages()
        # The swap comes in the second the download waits for its last bytes: right after the download, it
        # would race the installer, which holds the package at once (and then keeps the swap out).
        files["/pkg/Klient.zip"] = LastBytesLate(files["/pkg/Klient.zip"])
        server = CatalogueServer(self, "", files)
        downloaded = temp_folder() / "Klient.zip"
        downloaded.unlink(missing_ok=True)
        planted = work_folder(self) / "planted.zip"
        planted.write_bytes(planted_package())
        # Another program of the user's, waiting for the download to come.
        # Far enough below the bytes sent first that whatever the download still buffers is on the disk.
        swapper = subprocess.Popen([str(WINE_RUN), os.environ["NORVIK_SWAP_FILE_EXE"], windows_path(downloaded),
                                    str(len(genuine) - LastBytesLate.held_back - 4096), windows_path(planted)],
                                   stdin=subprocess.DEVNULL)
        self.addCleanup(swapper.kill)
        exe = demo_installer(self, InstallServer="http://dl.norvik.lan:8080/pkg")
        self.update(exe, folder, proxy=server.proxy)
        self.assert_refused_package(folder, before, NOT_FROM_MAKER_IN_TEMP)
        self.assertEqual(swapper.wait(timeout=60), 0, "the package was swapped on the disk")

    def test_a_description_that_the_makers_key_did_not_sign_installs_nothing(self):
        genuine = demo_description()
        changed = demo_description(InstallDir="C:\\Jinam")
        cases = {
            "unsigned": lambda target: pack_description(genuine, target, key=None),
            "another key": lambda target: pack_description(genuine, target, key=other_key(target.parent)),
            "changed after signing": lambda target: pack_with_signature_of(genuine, changed, target),
        }
        causes = {"unsigned": "no signature", "another key": "signed by another key (id ",
                  "changed after signing": "the signature does not match"}
        for label, pack in cases.items():
            with self.subTest(label):
                folder = previous_installation(self)
                before = folder_snapshot(folder)
                exe = demo_installer_with_packages(self)
                (exe.parent / "setup.dat").unlink()
                pack(exe.parent / "setup.dat")
                self.update(exe, folder)
                self.answer("Chyba", DESCRIPTION_ERROR, "OKBtn")
                # The run goes on as without a description, which installs no version at all.
                self.answer("Chyba", NEWER_IN_FOLDER, "OKBtn")
                self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
                self.assert_untouched(folder, before)
                self.assertIn(causes[label], newest_log_text())
                shutil.rmtree(folder)

    def test_the_untampered_signed_product_installs_and_starts(self):
        folder = previous_installation(self)
        exe = demo_installer_with_packages(self)
        self.update(exe, folder)
        self.driver.wait_window(cls=CLIENT_WINDOW, timeout=120)
        self.close_clients()
        self.assertEqual(self.installer.wait(timeout=120), EXIT_COMPLETED)
        self.assertNotEqual((folder / "NORVIK.EXE").read_bytes()[:2], b"")
        self.assertTrue((folder / "Zemmet" / "Zemmet.ini").exists())
