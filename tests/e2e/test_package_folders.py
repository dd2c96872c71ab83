"""Where the real installer puts a package: a package folder written with a leading backslash
or ".\\" goes into that sub-folder of the target, one above the target refuses the whole
description before anything is written, and a package packed from an installed folder, with
entries in the installer's own journal and backup folders, is refused like a damaged one and
the earlier installation comes back from the backup."""

import re
import shutil
import zipfile

from fixtures import DEMO_BUILD, demo_description, folder_snapshot, hold_file, windows_path, work_folder
from harness import installer_beside_description, newest_log_text, pack_description
from test_install_run import (ASIDE_NOT_DELETED, EXIT_COMPLETED, EXIT_FAILED, NEWER_IN_FOLDER, OLDEST,
                              RESTORE_QUESTION, UNFINISHED_QUESTION, InstallRunTestCase, previous_installation,
                              quillo_files)

DESCRIPTION_ERROR = 'Při načítání souboru "setup.dat" nastala chyba.'
OWN_FOLDER_ERROR = ('Chyba při rozbalování souboru "{}".\r'
                    "(The entry {} would be written into the installer's own folder {})")


def with_zemmet_folder(folder, **main):
    """The demo's description (see demo_description) with the Zemmet package's folder written as given."""
    xml, count = re.subn(r"<DirInstall>Zemmet</DirInstall>", lambda _: f"<DirInstall>{folder}</DirInstall>",
                         demo_description(**main))
    assert count == 1, "demo/setup.xml puts one package into Zemmet"
    return xml


class PackageFolderTest(InstallRunTestCase):
    def installer_for(self, xml, packages=DEMO_BUILD):
        """The installer beside the packages of the folder packages and the description, signed
        with their hashes."""
        exe = installer_beside_description(self)
        for package in sorted(packages.glob("*.zip")):
            shutil.copy(package, exe.parent)
        pack_description(xml, exe.parent / "setup.dat", packages=exe.parent)
        return exe

    def update(self, exe, folder, *switches):
        self.installer = self.start_installer(windows_path(folder), *switches, exe=exe, whole_exit_code=True)

    def test_a_folder_written_rooted_or_from_here_is_the_sub_folder_of_the_target(self):
        expected = {path: data for path, data in quillo_files().items() if path.startswith("Zemmet/")}
        for written in ("\\Zemmet", ".\\Zemmet\\"):
            with self.subTest(written):
                folder = previous_installation(self)
                self.update(self.installer_for(with_zemmet_folder(written)), folder, "-b")
                self.close_client()
                self.assertEqual(self.installer.wait(timeout=120), EXIT_COMPLETED)
                self.assert_installed(folder, expected)
                self.assertFalse((folder / "Zemmet.ini").exists())
                self.assertEqual([p.name for p in folder.parent.iterdir()], ["Norvik"])

    def test_an_update_into_a_folder_written_rooted_killed_half_way_is_undone_at_the_next_start(self):
        folder = previous_installation(self)
        (folder / "Zemmet").mkdir()
        held = folder / "Zemmet" / "Zemmet.ini"
        held.write_bytes(b"[Zemmet]\r\nPort=80\r\n")
        aside = folder / "Zemmet" / "Zemmet.ini_"
        aside.write_bytes(b"an older copy, still in use")
        before = folder_snapshot(folder)
        hold_file(self, held, "image")
        hold_file(self, aside, "exclusive")
        # Killed while the copy of the last package asks about the held file: every other package
        # is in place, and the journal names each file of this one under the folder as written.
        killed = self.start_installer(windows_path(folder), "-b", exe=self.installer_for(with_zemmet_folder("\\Zemmet")))
        box = self.driver.wait_window(cls="TFMessage", title="Dotaz", timeout=60)
        self.assertEqual(box.control("lbZprava").text, ASIDE_NOT_DELETED.format(windows_path(aside)))
        killed.kill()
        self.assertNotEqual(folder_snapshot(folder, leave_out=("NorvikInstall.rollback",)), before)

        # After the restore its own description, older than what the folder holds again, is refused.
        exe = self.installer_for(with_zemmet_folder("\\Zemmet", Version=OLDEST))
        self.installer = self.start_installer(windows_path(folder), exe=exe, whole_exit_code=True)
        self.answer("Dotaz", UNFINISHED_QUESTION, "OKBtn")
        self.answer("Chyba", NEWER_IN_FOLDER, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)
        self.assertFalse((folder / "NorvikInstall.rollback").exists())

    def test_a_folder_above_the_target_refuses_the_description_and_nothing_is_written_there(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        self.update(self.installer_for(with_zemmet_folder("..\\Outside")), folder, "-b")
        self.answer("Chyba", DESCRIPTION_ERROR, "OKBtn")
        # The run goes on as without a description, which installs no version at all.
        self.answer("Chyba", NEWER_IN_FOLDER, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)
        self.assertEqual([p.name for p in folder.parent.iterdir()], ["Norvik"])
        self.assertIn("DirInstall of package Zemmet.zip (..\\Outside) is not a folder inside the target folder",
                      newest_log_text())

    def test_a_package_packed_from_an_installed_folder_is_refused_and_the_backup_restores_the_folder(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        packages = work_folder(self)
        for package in DEMO_BUILD.glob("*.zip"):
            shutil.copy(package, packages)
        # After the files of the package that goes into the target itself, as packing an installed
        # folder as it is would bring them.
        with zipfile.ZipFile(packages / "Klient.zip", "a") as package:
            package.writestr("NorvikInstall.rollback/kept/0/0", b"a file of the package")
            package.writestr("BACKUP/x.zip", b"a file of the package")
        exe = self.installer_for(demo_description(), packages)
        self.update(exe, folder)

        self.answer("Chyba", OWN_FOLDER_ERROR.format(windows_path(exe.parent / "Klient.zip"),
                                                     "NorvikInstall.rollback/kept/0/0",
                                                     windows_path(folder) + "\\NorvikInstall.rollback"), "OKBtn")
        self.answer("Dotaz", RESTORE_QUESTION, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)
        self.assertEqual([p.suffix for p in (folder / "Backup").iterdir()], [".zip"])
        self.assertFalse((folder / "NorvikInstall.rollback").exists())
