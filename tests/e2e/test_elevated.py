"""A copy of the installer started with the elevation switch: with administrator rights it
runs the install into the folder of argument 1 and ends with the run's exit code; without
them it ends with 5 before any window or log; as the only argument the switch is refused
like any argument that is no folder."""

from fixtures import demo_installer_with_packages, demo_version, installed_folder, windows_path
from harness import (INSTALL_LOG, E2ETestCase, description_xml, installer_beside_description, log_files,
                     newest_log_text)
from test_install_run import CLIENT_WINDOW, OLDER
from test_startup import FOLDER_INVALID, entries

SWITCH = "-0cc5c50cb7d643b68cb900bf000fffd5"
NOT_ADMINISTRATOR = 5


def fixed_file_version(path):
    """The version a VS_FIXEDFILEINFO in the file carries, as the installer writes it."""
    data = path.read_bytes()
    at = data.find(b"\xbd\x04\xef\xfe")
    ms, ls = (int.from_bytes(data[at + offset:at + offset + 4], "little") for offset in (8, 12))
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF:04}"


class ElevatedCopyTest(E2ETestCase):
    def test_with_administrator_rights_the_install_runs_into_the_folder_argument_and_ends_with_0(self):
        folder = installed_folder(self, OLDER)
        exe = demo_installer_with_packages(self)
        installer = self.start_installer(windows_path(folder), SWITCH, exe=exe, whole_exit_code=True)
        self.assertEqual(installer.wait(timeout=120), 0)
        self.assertEqual(fixed_file_version(folder / "NORVIK.EXE"), demo_version())
        self.assertEqual(len(list((folder / "Backup").glob("Backup*.zip"))), 1, "the earlier version is backed up")
        self.assertEqual(self.driver.windows(cls=CLIENT_WINDOW), [], "an elevated copy does not start the client")
        self.assertEqual(log_files(INSTALL_LOG), [], "the copy ends at once, without saving its log")

    def test_without_administrator_rights_nothing_runs_and_the_exit_code_is_5(self):
        folder = installed_folder(self, OLDER)
        before = (folder / "NORVIK.EXE").read_bytes()
        exe = demo_installer_with_packages(self)
        installer = self.start_installer(windows_path(folder), SWITCH, exe=exe, limited=True)
        self.assertEqual(installer.wait(timeout=60), NOT_ADMINISTRATOR)
        self.assertEqual(self.driver.windows(cls="TFInstall"), [])
        self.assertEqual(log_files(INSTALL_LOG), [])
        self.assertEqual((folder / "NORVIK.EXE").read_bytes(), before)
        self.assertFalse((folder / "Backup").exists())

    def test_the_switch_alone_is_refused_as_no_folder_and_the_run_ends_with_0(self):
        exe = installer_beside_description(self, description_xml())
        installer = self.start_installer(SWITCH, exe=exe, whole_exit_code=True)
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=30)
        self.assertEqual(box.control("lbZprava").text, f'{FOLDER_INVALID}\r("{SWITCH}")')
        box.control("OKBtn").click()
        self.assertEqual(installer.wait(), 0)
        self.assertEqual(self.driver.windows(cls="TFInstall"), [])
        self.assertTrue(entries(newest_log_text())[-1].endswith("  Ukonceno OK"))
