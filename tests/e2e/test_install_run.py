"""The install run on the demo product: an update through the folder page (backup, copy,
finish page, shortcuts and the program started), the command-line update with its switches
and exit codes, a stop during the copy with the restore from the backup, a program file held
by a running program, a drive that fills up during the backup, and updates that fail or are
killed half way, after which the folder is given back as it was."""

import os
import subprocess
import zipfile
from pathlib import Path

from fixtures import (SmallDrive, demo_installer_with_packages, folder_snapshot, hold_file, installed_folder,
                      program_with_version, shell_folders, windows_path)
from harness import ROOT, DriverError, E2ETestCase, WineProgram, newest_log_text
from wizard import Wizard

OLDER = "3.0.9.0100"
NEWER = "3.2.0.0001"
NEWER_IN_FOLDER = "Zvolené umístění obsahuje novější verzi systému Norvik než je v instalaci"
# A question box ends its text with " ? ".
RESTORE_QUESTION = " Instalace byla přerušena. \n\r Obnovit puvodní verzi ze zálohy ? "
RESTORED = "Obnova předchozí verze proběhla v pořádku."
UNFINISHED_QUESTION = " Předchozí instalace do této složky nebyla dokončena. \n\r Obnovit původní verzi ? "
PACKAGE_NOT_FOUND = 'Instalační balíček nebyl nalezen: "'
NOT_FROM_MAKER = 'Instalační balíček "{}" neodpovídá popisu instalace od výrobce a nebude nainstalován.'
OLDEST = "3.0.0.0001"
ASIDE_NOT_DELETED = 'Nepodařilo se smazat soubor "{}". Opakovat ? '
DISK_FULL = "Nepodařilo se vytvořit zálohu předchozí verze NORVIK ({}). \r\nNení místo na disku."
EXIT_COMPLETED, EXIT_USER_STOPPED, EXIT_FAILED = 0, 1602, 1603
CLIENT_WINDOW = "NorvikDemoClient"
START_ROAD = "Způsob spuštění : "
# What the demo's packages put into a Norvik Quillo installation (kinds 0 to 2, English
# language package), by package folder and sub-folder of the target.
QUILLO_PACKAGES = {"Klient": "", "FennaUpdate": "", "Pradel": "", "LangEN": "", "Zemmet": "Zemmet"}


def quillo_files():
    """{path relative to the target: bytes} of a Norvik Quillo installation of the demo."""
    files = {"Norvik.EXE": Path(os.environ["NORVIK_CLIENT_EXE"]).read_bytes()}
    for package, sub_folder in QUILLO_PACKAGES.items():
        source = ROOT / "demo" / "packages" / package
        for path in source.rglob("*"):
            if path.is_file():
                files[(Path(sub_folder) / path.relative_to(source)).as_posix()] = path.read_bytes()
    return files


def previous_installation(test, version=OLDER):
    """An earlier installation with files in the places the backup takes, one of them read-only."""
    folder = installed_folder(test, version)
    (folder / "System").mkdir()
    (folder / "System" / "NorvikSystem.ini").write_bytes(b"[System]\r\nVerze=stara\r\n")
    (folder / "System" / "Vlastni.ini").write_bytes(b"[Uzivatel]\r\n")
    (folder / "Help" / "cs").mkdir(parents=True)
    (folder / "Help" / "cs" / "index.html").write_bytes(b"<p>stara napoveda</p>")
    (folder / "Help" / "cs" / "index.html").chmod(0o444)
    return folder


def stop_at_a_held_file(test, folder):
    """Makes the copy ask the user whether to go on when it reaches System\\NorvikSystem.ini:
    the file is held as a running program holds its file, and the name it would be moved
    aside to is taken by a file that nobody can delete. Returns that file's path."""
    held = folder / "System" / "NorvikSystem.ini"
    aside = folder / "System" / "NorvikSystem.ini_"
    aside.write_bytes(b"an older copy, still in use")
    hold_file(test, held, "image")
    hold_file(test, aside, "exclusive")
    return aside


def slow_to_deflate(size):
    """Bytes that any deflate at its highest level packs slowly (well under 2 MB/s a core):
    random letters of a four-letter alphabet, in which every short string recurs everywhere,
    so that the search for the longest match always runs to its limit. A backup of them
    lasts long enough to be watched, whatever the number of cores, while the bytes are
    written in a moment."""
    return os.urandom(size).translate(bytes(b"ACGT"[i % 4] for i in range(256)))


def unfinished_archives(folder):
    """The backup archives that are being written: libzip writes to a temporary name beside
    the archive and renames it when it is complete."""
    return sorted(p.name for p in (folder / "Backup").glob("*.zip.*"))


def file_in(folder, relative):
    """The file that a Windows program means by the relative path: letter case ignored."""
    path = Path(folder)
    for part in Path(relative).parts:
        path = next((entry for entry in path.iterdir() if entry.name.lower() == part.lower()), path / part)
    return path


def writable(path):
    """Wine keeps the read-only attribute in the write permissions."""
    return bool(path.stat().st_mode & 0o222)


def lnk_target(link):
    info = subprocess.run(["lnkinfo", str(link)], capture_output=True, text=True, check=True).stdout
    return next(line.split(":", 1)[1].strip() for line in info.splitlines() if "Local path" in line)


class InstallRunTestCase(E2ETestCase):
    def setUp(self):
        super().setUp()
        # A client that a run started must not outlive its test: it would hold on to the output.
        self.addCleanup(self.close_clients)

    def close_clients(self):
        for client in self.driver.windows(cls=CLIENT_WINDOW):
            if client.exists():
                try:
                    client.close()
                except DriverError as error:
                    # Closed by the test itself a moment ago.
                    if not error.reason.startswith("no window"):
                        raise

    def open_wizard(self, exe):
        self.installer = self.start_installer(exe=exe)
        return Wizard(self.driver.wait_window(cls="TFInstall", timeout=60))

    def update_through_folder_page(self, folder, **main):
        """folder: a Linux path, or a Windows path as text."""
        wizard = self.open_wizard(demo_installer_with_packages(self, **main))
        wizard.next(then="tsLicence")
        wizard.set_folder(folder if isinstance(folder, str) else windows_path(folder))
        wizard.next()
        return wizard

    def answer(self, title, text, button):
        box = self.driver.wait_window(cls="TFMessage", title=title, timeout=60)
        self.assertEqual(box.control("lbZprava").text, text)
        box.control(button).click()
        box.wait_gone()

    def close_client(self):
        """Closes the client that the run started; returns its process as the driver describes it."""
        client = self.driver.wait_window(cls=CLIENT_WINDOW, timeout=30)
        process = self.driver.process(client.pid)
        client.close()
        client.wait_gone()
        return process

    def assert_started_by_the_desktop_shell(self, client):
        """An elevated run (every run is elevated under Wine) has the user's desktop shell start the client."""
        self.assertEqual(client["parent_program"].lower(), "explorer.exe", client)
        self.assertIn(START_ROAD + "přes plochu uživatele, s jeho právy", newest_log_text())

    def assert_installed(self, folder, expected):
        for path, data in expected.items():
            with self.subTest(file=path):
                self.assertEqual(file_in(folder, path).read_bytes(), data)

    def assert_restored(self, folder, before):
        for path, (data, was_writable) in before.items():
            with self.subTest(file=path):
                restored = file_in(folder, path)
                self.assertEqual(restored.read_bytes(), data)
                self.assertEqual(writable(restored), was_writable, "writable" if was_writable else "read-only")


class UpdateThroughWizardTest(InstallRunTestCase):
    def test_an_older_version_is_backed_up_replaced_and_finished_with_shortcuts_and_the_program(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        desktop, programs = shell_folders(self)
        wizard = self.update_through_folder_page(folder)
        wizard.wait_page("tsUkonceni", timeout=120)

        self.assert_installed(folder, quillo_files())
        self.assertEqual((folder / "Norvik.INI").read_bytes(), b"[Norvik]\r\n", "an existing Norvik.INI is kept")
        self.assertEqual((folder / "System" / "Vlastni.ini").read_bytes(), b"[Uzivatel]\r\n")
        self.assertFalse(writable(folder / "Help" / "cs" / "index.html"), "a read-only file stays read-only")

        archives = sorted((folder / "Backup").glob("Backup*.zip"))
        self.assertEqual(len(archives), 1)
        for tester in (["unzip", "-tqq"], ["7z", "t", "-bso0", "-bsp0"]):
            with self.subTest(tester=tester[0]):
                subprocess.run([*tester, str(archives[0])], check=True, capture_output=True)
        with zipfile.ZipFile(archives[0]) as archive:
            self.assertIsNone(archive.testzip())
            self.assertEqual({name: archive.read(name) for name in archive.namelist()},
                             {path: data for path, (data, _) in before.items()})

        wizard.next()
        client = self.close_client()
        self.assertEqual(self.installer.wait(), EXIT_COMPLETED)
        self.assert_started_by_the_desktop_shell(client)
        target = windows_path(folder / "Norvik.EXE")
        for link in (desktop / "Norvik Quillo.lnk", programs / "Kavrin Systems" / "Norvik Quillo.lnk"):
            with self.subTest(link=link.name):
                self.assertEqual(lnk_target(link).lower(), target.lower())

    def test_a_program_file_held_by_the_running_client_is_moved_aside_and_replaced(self):
        folder = previous_installation(self)
        old_program = (folder / "NORVIK.EXE").read_bytes()
        client = WineProgram.start(folder / "NORVIK.EXE")
        self.addCleanup(client.kill)
        self.driver.wait_window(cls=CLIENT_WINDOW, timeout=30)

        wizard = self.update_through_folder_page(folder)
        wizard.wait_page("tsUkonceni", timeout=120)
        self.assertEqual(file_in(folder, "NORVIK.EXE_").read_bytes(), old_program)
        self.assertEqual(file_in(folder, "Norvik.EXE").read_bytes(), quillo_files()["Norvik.EXE"])


class StopAndRestoreTest(InstallRunTestCase):
    def test_a_stop_during_the_copy_restores_the_previous_installation_from_the_backup(self):
        folder = previous_installation(self)
        aside = stop_at_a_held_file(self, folder)
        before = folder_snapshot(folder)
        self.update_through_folder_page(folder)

        self.answer("Dotaz", ASIDE_NOT_DELETED.format(windows_path(aside)), "CancelBtn")
        self.answer("Dotaz", RESTORE_QUESTION, "OKBtn")
        wizard = Wizard(self.driver.wait_window(cls="TFInstall"))
        wizard.wait_page("tsObnova", timeout=60)
        wizard.driver.wait_until(lambda: wizard.control("lblResultRecov").visible, timeout=60,
                                 what="the outcome of the recovery")
        self.assertEqual(wizard.control("lblResultRecov").text, RESTORED)
        self.assert_restored(folder, before)

        self.assertEqual(wizard.visible_buttons(), {"btnNext"})
        wizard.next()
        self.assertEqual(self.installer.wait(), EXIT_COMPLETED)

    def test_a_second_package_damaged_on_the_way_is_refused_and_the_restore_gives_back_the_whole_folder(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        exe = demo_installer_with_packages(self)
        (exe.parent / "FennaUpdate.zip").write_bytes(b"PK\x03\x04 damaged on the way")
        wizard = self.open_wizard(exe)
        wizard.next(then="tsLicence")
        wizard.set_folder(windows_path(folder))
        wizard.next()

        # Damaged on the way, it is not the package that the maker's description names.
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
        text = box.control("lbZprava").text
        self.assertEqual(text, NOT_FROM_MAKER.format(windows_path(exe.parent / "FennaUpdate.zip")))
        box.control("OKBtn").click()
        self.answer("Dotaz", RESTORE_QUESTION, "OKBtn")
        wizard.wait_page("tsObnova", timeout=60)
        wizard.driver.wait_until(lambda: wizard.control("lblResultRecov").visible, timeout=60,
                                 what="the outcome of the recovery")
        self.assertEqual(wizard.control("lblResultRecov").text, RESTORED)
        self.assertEqual(folder_snapshot(folder), before)
        wizard.next()
        self.assertEqual(self.installer.wait(), EXIT_COMPLETED)

    def test_no_to_the_restore_question_closes_the_wizard_and_keeps_what_was_copied(self):
        folder = previous_installation(self)
        aside = stop_at_a_held_file(self, folder)
        self.update_through_folder_page(folder)
        self.answer("Dotaz", ASIDE_NOT_DELETED.format(windows_path(aside)), "CancelBtn")
        self.answer("Dotaz", RESTORE_QUESTION, "CancelBtn")
        self.assertEqual(self.installer.wait(), EXIT_COMPLETED)
        self.assertEqual((folder / "Help" / "cs" / "index.html").read_bytes(),
                         quillo_files()["Help/cs/index.html"])


class FullDriveTest(InstallRunTestCase):
    def test_a_drive_that_fills_up_during_the_backup_stops_the_run_before_any_file_changes(self):
        drive = SmallDrive(self, megabytes=8)
        folder = drive.mount_point / "Norvik"
        folder.mkdir()
        (folder / "NORVIK.EXE").write_bytes(program_with_version(OLDER))
        (folder / "Data.bin").write_bytes(os.urandom(6 * 1024 * 1024))
        before = folder_snapshot(folder)
        wizard = self.update_through_folder_page(drive.path("Norvik"), MinDiskFree="0")

        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=120)
        text = box.control("lbZprava").text
        archive = text.split("(", 1)[1].split(")", 1)[0]
        self.assertEqual(text, DISK_FULL.format(archive))
        self.assertRegex(archive, r"^[A-Z]:\\Norvik\\Backup\\Backup\d{14}\.zip$")
        box.control("OKBtn").click()
        wizard.wait_page("tsJazyk", timeout=60)
        left, _, right, _ = wizard.control("btnNext").rect
        self.assertGreater(right - left, 0, "Next is usable again on the first page")
        self.assertEqual(list((folder / "Backup").glob("*")), [])
        self.assertEqual(folder_snapshot(folder), before)


class CommandLineUpdateTest(InstallRunTestCase):
    def run_update(self, folder, *switches, limited=False, **main):
        exe = demo_installer_with_packages(self, **main)
        self.installer = self.start_installer(windows_path(folder), *switches, exe=exe, whole_exit_code=True,
                                              limited=limited)
        return self.installer

    def test_u_and_b_update_only_what_differs_without_a_backup_and_start_the_program(self):
        folder = previous_installation(self)
        expected = quillo_files()
        with zipfile.ZipFile(ROOT / "build" / "demo" / "Klient.zip") as package:
            dated = {name: package.getinfo(name).date_time for name in ("System/NorvikSystem.ini",
                                                                      "System/Texty.cs.txt")}
        # Same size as the package's files: one from the same day stays, one a day older is replaced.
        same_day = folder / "System" / "NorvikSystem.ini"
        other_day = folder / "System" / "Texty.cs.txt"
        for path, name, days_back in ((same_day, "System/NorvikSystem.ini", 0),
                                      (other_day, "System/Texty.cs.txt", 1)):
            path.write_bytes(b"x" * len(expected[name]))
            year, month, day, hour, minute, second = dated[name]
            stamp = subprocess.run(["date", "-d", f"{year}-{month:02}-{day:02} 03:00 {days_back} days ago", "+%s"],
                                   capture_output=True, text=True, check=True).stdout
            os.utime(path, (int(stamp), int(stamp)))

        self.run_update(folder, " -U ", "-b")
        client = self.close_client()
        self.assertEqual(self.installer.wait(timeout=120), EXIT_COMPLETED)
        self.assert_started_by_the_desktop_shell(client)
        self.assertFalse((folder / "Backup").exists())
        self.assertEqual(same_day.read_bytes(), b"x" * len(expected["System/NorvikSystem.ini"]))
        self.assertEqual(other_day.read_bytes(), expected["System/Texty.cs.txt"])
        self.assertEqual((folder / "Zemmet" / "Zemmet.ini").read_bytes(), expected["Zemmet/Zemmet.ini"])
        self.assertIn("Spouštím : ", newest_log_text())
        self.assertFalse((folder / "NorvikInstall.rollback").exists(), "the previous versions go after the start")

    def test_an_update_without_elevation_starts_the_program_itself(self):
        folder = previous_installation(self)
        self.run_update(folder, "-b", limited=True)
        # The installer ends right after the start: its process is known by its window while it runs.
        installer_pid = self.driver.wait_window(cls="TFInstall", timeout=60).pid
        client = self.close_client()
        self.assertEqual(self.installer.wait(timeout=120), EXIT_COMPLETED)
        self.assertEqual(client["parent"], installer_pid, client)
        self.assertIn(START_ROAD + "přímo, instalace neběží se zvýšenými právy", newest_log_text())

    def test_a_newer_version_in_the_folder_is_refused_with_exit_code_1603(self):
        folder = previous_installation(self, NEWER)
        before = folder_snapshot(folder)
        self.run_update(folder)
        self.answer("Chyba", NEWER_IN_FOLDER, "OKBtn")
        self.assertEqual(self.installer.wait(), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)

    def test_a_stop_answered_during_the_copy_without_a_backup_gives_back_the_folder_and_ends_with_1602(self):
        folder = previous_installation(self)
        aside = stop_at_a_held_file(self, folder)
        before = folder_snapshot(folder)
        self.run_update(folder, "-b")
        self.answer("Dotaz", ASIDE_NOT_DELETED.format(windows_path(aside)), "CancelBtn")
        self.assertEqual(self.installer.wait(timeout=60), EXIT_USER_STOPPED)
        self.assertEqual(self.driver.windows(cls=CLIENT_WINDOW), [])
        self.assertEqual(folder_snapshot(folder, leave_out=()), before)

    def fail_update_without_a_backup(self, spoil):
        """An update with -b whose Pradel package `spoil` makes fail, after the packages before
        it replaced files; returns the text of the box that reports the failure. The update
        asks nothing more: it gives the earlier installation back and ends with 1603."""
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        exe = demo_installer_with_packages(self, InstallServer="")
        spoil(exe.parent / "Pradel.zip")
        self.installer = self.start_installer(windows_path(folder), "-b", exe=exe, whole_exit_code=True)
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
        text = box.control("lbZprava").text
        box.control("OKBtn").click()
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder, leave_out=()), before)
        self.assertIn(RESTORED, newest_log_text())
        return text, exe

    def test_a_package_missing_without_a_backup_fails_the_update_after_the_journal_gave_the_folder_back(self):
        text, exe = self.fail_update_without_a_backup(Path.unlink)
        self.assertEqual(text, f'{PACKAGE_NOT_FOUND}{windows_path(exe.parent)}\\Pradel.zip"')

    def test_a_package_damaged_without_a_backup_fails_the_update_after_the_journal_gave_the_folder_back(self):
        def damage(package):
            data = bytearray(package.read_bytes())
            data[len(data) // 2] ^= 0xFF
            package.write_bytes(bytes(data))

        text, exe = self.fail_update_without_a_backup(damage)
        self.assertEqual(text, NOT_FROM_MAKER.format(windows_path(exe.parent / "Pradel.zip")))

    def test_a_package_missing_from_the_folder_source_fails_the_update_after_the_restore(self):
        folder = previous_installation(self)
        before = folder_snapshot(folder)
        exe = demo_installer_with_packages(self, InstallServer="")
        (exe.parent / "Pradel.zip").unlink()
        self.installer = self.start_installer(windows_path(folder), exe=exe, whole_exit_code=True)

        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
        text = box.control("lbZprava").text
        # Named where the user can put it: beside the installer, where it is looked for first.
        self.assertEqual(text, f'{PACKAGE_NOT_FOUND}{windows_path(exe.parent)}\\Pradel.zip"')
        box.control("OKBtn").click()
        self.answer("Dotaz", RESTORE_QUESTION, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)

    def test_a_killed_update_is_offered_for_restoring_when_the_installer_next_starts_there(self):
        folder = previous_installation(self)
        aside = stop_at_a_held_file(self, folder)
        before = folder_snapshot(folder)
        # Killed while the copy waits for an answer, with files before the held one replaced.
        killed = self.start_installer(windows_path(folder), exe=demo_installer_with_packages(self))
        self.driver.wait_window(cls="TFMessage", title="Dotaz", timeout=60)
        killed.kill()
        self.assertTrue((folder / "NorvikInstall.rollback").exists())
        self.assertNotEqual(folder_snapshot(folder, leave_out=("Backup", "NorvikInstall.rollback")), before)

        # The next start asks first; after the restore its own description, older than what the
        # folder holds again, is refused, so that the folder shows what the restore gave back.
        self.installer = self.start_installer(windows_path(folder), exe=demo_installer_with_packages(self, Version=OLDEST),
                                              whole_exit_code=True)
        self.answer("Dotaz", UNFINISHED_QUESTION, "OKBtn")
        self.answer("Chyba", NEWER_IN_FOLDER, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)
        self.assertTrue(aside.exists())
        self.assertIn(UNFINISHED_QUESTION.removesuffix(" ? "), newest_log_text())

    def test_an_update_killed_during_the_backup_leaves_nothing_behind_after_the_next_start(self):
        folder = previous_installation(self)
        (folder / "System" / "Archiv.bin").write_bytes(slow_to_deflate(16 * 1024 * 1024))
        before = folder_snapshot(folder)
        killed = self.start_installer(windows_path(folder), exe=demo_installer_with_packages(self))
        wizard = Wizard(self.driver.wait_window(cls="TFInstall", timeout=60))
        wizard.wait_page("tsZaloha", timeout=60)
        self.driver.wait_until(lambda: unfinished_archives(folder), timeout=60, what="the archive being written")
        self.assertEqual(wizard.active_page(), "tsZaloha")
        killed.kill()
        self.assertNotEqual(unfinished_archives(folder), [], "killed while the archive was being written")
        self.assertEqual(folder_snapshot(folder, leave_out=("Backup", "NorvikInstall.rollback")), before,
                         "killed before any file was replaced")
        self.assertTrue((folder / "NorvikInstall.rollback").exists(), "the journal comes before the backup")

        self.installer = self.start_installer(windows_path(folder), exe=demo_installer_with_packages(self, Version=OLDEST),
                                              whole_exit_code=True)
        self.answer("Dotaz", UNFINISHED_QUESTION, "OKBtn")
        self.answer("Chyba", NEWER_IN_FOLDER, "OKBtn")
        self.assertEqual(self.installer.wait(timeout=120), EXIT_FAILED)
        self.assertEqual(folder_snapshot(folder), before)
        self.assertEqual(unfinished_archives(folder), [])
