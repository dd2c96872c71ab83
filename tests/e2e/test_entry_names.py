"""The real installer on a package whose Czech and Slovak names the maker's archiver stored in
code page 852 without the UTF-8 flag, as Windows' own compressed folders, WinRAR and 7-Zip write
them on Czech Windows (names-dos-cp852.zip of make_package_fixtures.py): the command-line update,
with and without -U, writes each file under the name a Czech Windows reader shows, over the
installed file of that name and beside no copy under another spelling, after backing up the
installed files under their own names, and the log names it so."""

import os
import shutil
import zipfile
from pathlib import Path

from fixtures import demo_description, installed_folder, windows_path
from harness import DEMO_PACKAGES, installer_beside_description, newest_log_text, pack_description
from test_install_run import EXIT_COMPLETED, InstallRunTestCase

# The package's files, by their path below its folder, as a Czech Windows reader names them.
CZECH_FILES = {
    "Daňové přiznání.xlsx": b"dane",
    "Help/Účetnictví/Šablony/Přehled účtů.rtf": b"{\\rtf1 prehled}",
    "System/Ťažba ĺ ô.txt": b"tazba",
    "Readme.txt": b"ascii",
}
PACKAGE = "Doklady.zip"


def files_not_named_in_ascii(folder):
    """Where a garbled copy would show up beside the demo's files."""
    return {path.relative_to(folder).as_posix(): path.read_bytes() for path in folder.rglob("*")
            if path.is_file() and not path.relative_to(folder).as_posix().isascii()}


class CommandLineUpdateOfCodePageNamesTest(InstallRunTestCase):
    def installer(self):
        """The demo's installer with the package beside the demo's, unpacked into the target folder,
        in places that the backup takes."""
        exe = installer_beside_description(self)
        for package in DEMO_PACKAGES.glob("*.zip"):
            shutil.copy(package, exe.parent)
        shutil.copy(Path(os.environ["NORVIK_PACKAGE_FIXTURES"]) / "names-dos-cp852.zip", exe.parent / PACKAGE)
        entry = f"<ZipFile><FileName>{PACKAGE}</FileName><TypInstalace>0</TypInstalace></ZipFile>"
        pack_description(demo_description().replace("</ZipFiles>", entry + "</ZipFiles>"), exe.parent / "setup.dat",
                         packages=exe.parent)
        return exe

    def update(self, *switches):
        """Returns the installation's folder."""
        folder = installed_folder(self, "3.0.9.0100")
        for name, content in CZECH_FILES.items():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            (folder / name).write_bytes(b"installed before " + content)

        installer = self.start_installer(windows_path(folder), *switches, exe=self.installer(), whole_exit_code=True)
        self.close_client()
        self.assertEqual(installer.wait(timeout=120), EXIT_COMPLETED)

        for name, content in CZECH_FILES.items():
            self.assertEqual((folder / name).read_bytes(), content, name)
        self.assertEqual(files_not_named_in_ascii(folder),
                         {name: content for name, content in CZECH_FILES.items() if not name.isascii()})
        log = newest_log_text()
        # The log is in code page 1250, which holds every letter of these names.
        self.assertIn("Rozbalení archivu System\\Ťažba ĺ ô.txt\r\n", log)
        self.assertIn("Rozbalení archivu Daňové přiznání.xlsx\r\n", log)
        return folder

    def test_an_update_backs_up_and_writes_each_file_under_its_czech_name_over_the_installed_one(self):
        folder = self.update()
        backups = list((folder / "Backup").glob("*.zip"))
        self.assertEqual(len(backups), 1)
        with zipfile.ZipFile(backups[0]) as backup:
            for name, content in CZECH_FILES.items():
                self.assertEqual(backup.read(name), b"installed before " + content, name)

    def test_an_update_of_what_differs_writes_each_file_under_its_czech_name_over_the_installed_one(self):
        self.update(" -U ", "-b")
