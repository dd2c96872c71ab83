"""The real installer on a package that the maker signed as it is, one of whose entries lies
about itself: its compressed size says 0 where its 1,000 bytes are stored, as a faulty packer
leaves it. The command-line update refuses the package as damaged instead of writing an empty
file, the restore gives the earlier installation back, and the run ends with 1603, not 0."""

import shutil
import struct
import zipfile

from fixtures import demo_description, folder_snapshot, windows_path
from harness import DEMO_PACKAGES, installer_beside_description, pack_description
from test_install_run import EXIT_FAILED, RESTORE_QUESTION, InstallRunTestCase, previous_installation

PACKAGE = "Doklady.zip"
ENTRY = "Doklady/Prehled.txt"
EXTRACT_ERROR = 'Chyba při rozbalování souboru "'


def without_stored_bytes(archive, name):
    """The archive's bytes with the compressed size of the entry `name` set to 0 in its local
    header and its central directory record alike; its data stays where it was."""
    data = bytearray(archive)
    end = data.rfind(b"PK\x05\x06")
    (count,) = struct.unpack_from("<H", data, end + 10)
    (at,) = struct.unpack_from("<I", data, end + 16)
    for _ in range(count):
        name_size, extra_size, comment_size = struct.unpack_from("<HHH", data, at + 28)
        if data[at + 46:at + 46 + name_size] == name.encode():
            (local,) = struct.unpack_from("<I", data, at + 42)
            struct.pack_into("<I", data, at + 20, 0)
            struct.pack_into("<I", data, local + 18, 0)
            return bytes(data)
        at += 46 + name_size + extra_size + comment_size
    raise KeyError(name)


class CommandLineUpdateWithADamagedEntryTest(InstallRunTestCase):
    def installer(self):
        """The demo's installer and packages, and last the damaged package, its hash in the signed description."""
        exe = installer_beside_description(self)
        for package in DEMO_PACKAGES.glob("*.zip"):
            shutil.copy(package, exe.parent)
        whole = exe.parent / "whole.zip"
        with zipfile.ZipFile(whole, "w", zipfile.ZIP_DEFLATED) as out:
            out.writestr(ENTRY, b"".join(b"radek %04d\r\n" % n for n in range(84))[:1000])
        (exe.parent / PACKAGE).write_bytes(without_stored_bytes(whole.read_bytes(), ENTRY))
        whole.unlink()
        entry = f"<ZipFile><FileName>{PACKAGE}</FileName><TypInstalace>0</TypInstalace></ZipFile>"
        pack_description(demo_description().replace("</ZipFiles>", entry + "</ZipFiles>"), exe.parent / "setup.dat",
                         packages=exe.parent)
        return exe

    def test_the_update_fails_as_damaged_and_the_restore_gives_the_earlier_installation_back(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        exe = self.installer()
        self.installer = self.start_installer(windows_path(folder), exe=exe, whole_exit_code=True)

        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
        text = box.control("lbZprava").text
        self.assertTrue(text.startswith(f'{EXTRACT_ERROR}{windows_path(exe.parent / PACKAGE)}".'), text)
        self.assertIn("Prehled.txt", text)
        box.control("OKBtn").click()
        box.wait_gone()
        self.answer("Dotaz", RESTORE_QUESTION, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)
