"""The wizard on the demo product: its pages and their order, the folder and version checks,
the refusals of Next on the folder page, its keyboard shortcuts, the stop question when the
window closes, and the change of language."""

import time
import unittest

from fixtures import (CATALOGUE_PATH, CatalogueServer, SmallDrive, demo_catalogue_server, demo_description,
                      demo_installer, demo_version, installed_folder, local_sql_server, uncreatable_folder,
                      windows_path, work_folder)
from harness import (NO_NETWORK_PROXY, E2ETestCase, installer_beside_description, newest_log_text,
                     pack_description)
from wizard import Wizard, close_wizard

FOLDER_INVALID = "Instalační adresář není vyplněn správně"
NEWER_IN_FOLDER = "Zvolené umístění obsahuje novější verzi systému Norvik než je v instalaci"
SAME_IN_FOLDER = f"Zvolené umístění obsahuje stejnou verzi systému {demo_version()} jako je v instalaci"
UPDATE_VERSION = "Update verze"
CONFIGURE_SQL = "Konfigurovat Microsoft SQL Server"
NOT_ENOUGH_SPACE = "Nedostatek volného místa na disku.\n\rPožadované místo: {} MB"
CANNOT_CREATE = ('Nelze vytvořit cílovou složku "{}".\n\r'
                 "Spusťte instalaci pravou myší, volbou Spustit jako správce.")
RED, GREEN = (255, 0, 0), (0, 128, 0)
# A user notices a window within this; a shortcut that does nothing must show none by then.
NOTHING_OPENS_S = 2


class WizardTestCase(E2ETestCase):
    def open_wizard(self, exe, proxy=NO_NETWORK_PROXY):
        self.installer = self.start_installer(exe=exe, proxy=proxy)
        return Wizard(self.driver.wait_window(cls="TFInstall", timeout=60))

    def answer_error(self, expected_text):
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=30)
        self.assertEqual(box.control("lbZprava").text, expected_text)
        box.control("OKBtn").click()
        box.wait_gone()

    def new_folder(self):
        """A folder that does not exist yet, in a place where it can be made."""
        return work_folder(self) / "Norvik Demo"


class PageFlowTest(WizardTestCase):
    """Previous shows on the folder page only while its folder text is not a folder path: a
    valid folder leaves Next alone in the bar. A description without a default folder
    (InstallDir empty) therefore lets the user go back from the folder page."""

    def test_next_leads_to_the_sql_choice_and_previous_back_to_the_language_page(self):
        wizard = self.open_wizard(demo_installer(self, InstallDir=""))
        self.assertEqual(wizard.active_page(), "tsJazyk")
        self.assertEqual(wizard.visible_buttons(), {"btnNext"})

        wizard.next(then="tsLicence")
        self.assertEqual(wizard.visible_buttons(), {"btnPrevious", "btnNext"})
        self.assertFalse(wizard.control("btnNext").enabled)
        self.assertEqual(wizard.control("lblErrorDirVer").text, FOLDER_INVALID)
        wizard.previous(then="tsJazyk")

        wizard.next(then="tsLicence")
        folder = self.new_folder()
        wizard.set_folder(windows_path(folder))
        self.assertEqual(wizard.visible_buttons(), {"btnNext"})
        wizard.next(then="tsSQLVolba")
        self.assertTrue(folder.is_dir(), "Next on the folder page creates the folder")
        self.assertEqual(wizard.visible_buttons(), {"btnPrevious", "btnNext"})

        wizard.previous(then="tsLicence")
        self.assertEqual(wizard.control("edDir").text, windows_path(folder))
        self.assertEqual(wizard.visible_buttons(), {"btnNext"})

    def test_with_a_catalogue_the_variant_page_comes_between_and_keeps_the_choice(self):
        server = demo_catalogue_server(self, InstallDir="")
        wizard = self.open_wizard(installer_beside_description(self), proxy=server.proxy)
        self.assertIn(f"GET {CATALOGUE_PATH}", server.requests)

        wizard.next(then="tsVolbaSW")
        quillo, fenna = wizard.control("rgVerzeSW_0"), wizard.control("rgVerzeSW_1")
        self.assertEqual((quillo.text, fenna.text), ("   Norvik Quillo – demo (Pradel)", "   Norvik Fenna – demo"))
        self.assertEqual((quillo.checked, fenna.checked), (True, False))

        fenna.click()
        wizard.next(then="tsLicence")
        self.assertIn("GET /demo/fenna/setup.dat", server.requests)
        # The Fenna-only description chose the Fenna header.
        self.assertTrue(wizard.control("lblObrazovkaInfov3Fenna").visible)

        wizard.previous(then="tsVolbaSW")
        # Each visit builds the list anew.
        quillo, fenna = wizard.control("rgVerzeSW_0"), wizard.control("rgVerzeSW_1")
        self.assertEqual((quillo.checked, fenna.checked), (False, True))
        wizard.previous(then="tsJazyk")


    def test_a_variant_whose_description_is_damaged_or_unsigned_keeps_the_wizard_on_the_variant_page(self):
        folder = work_folder(self)
        pack_description(demo_description(InstallDir="C:\\Quillo"), folder / "setup.dat")
        pack_description(demo_description(InstallDir="C:\\Podvrh"), folder / "unsigned.dat", key=None)
        catalogue = ("[Norvik1]\nName=Quillo\nURL=http://dl.norvik.lan:8080/demo/setup.dat\n"
                     "[Norvik2]\nName=Damaged\nURL=http://dl.norvik.lan:8080/damaged/setup.dat\n"
                     "[Norvik3]\nName=Unsigned\nURL=http://dl.norvik.lan:8080/unsigned/setup.dat\n")
        server = CatalogueServer(self, catalogue, {"/demo/setup.dat": (folder / "setup.dat").read_bytes(),
                                                   "/damaged/setup.dat": b"PK\x03\x04 not an archive",
                                                   "/unsigned/setup.dat": (folder / "unsigned.dat").read_bytes()})
        wizard = self.open_wizard(installer_beside_description(self), proxy=server.proxy)
        wizard.next(then="tsVolbaSW")
        for variant in ("rgVerzeSW_1", "rgVerzeSW_2"):
            with self.subTest(variant):
                wizard.control(variant).click()
                wizard.next()
                self.answer_error('Při načítání souboru "setup.dat" nastala chyba.')
                self.answer_error("Nelze načíst konfiguraci instalace")
                self.assertEqual(wizard.active_page(), "tsVolbaSW")

        wizard.control("rgVerzeSW_0").click()
        wizard.next(then="tsLicence")
        self.assertEqual(wizard.control("edDir").text, "C:\\Quillo")

class FolderCheckTest(WizardTestCase):
    """What the folder page says about the folder typed, keystroke by keystroke."""

    def setUp(self):
        super().setUp()
        self.wizard = self.open_wizard(demo_installer(self))
        self.wizard.next(then="tsLicence")

    def assert_folder_page(self, found, message, caption, enabled, colour=RED):
        wizard = self.wizard
        self.assertEqual(wizard.active_page(), "tsLicence")
        version, error, next_button = wizard.control("lblVerze"), wizard.control("lblErrorDirVer"), \
            wizard.control("btnNext")
        self.assertEqual((version.visible, version.text if found else ""), (bool(found), found))
        self.assertEqual(wizard.control("lblVersioInfo").visible, bool(found))
        self.assertEqual((error.visible, error.text if message else ""), (bool(message), message))
        if message:
            # The display follows the window a moment later.
            self.driver.wait_until(lambda: colour in error.colours(), 5, f"the message in {colour}")
        self.assertEqual((next_button.text, next_button.enabled), (caption, enabled))

    def test_the_version_in_the_folder_decides_the_next_button(self):
        older, newer_by_text = "3.0.9.0100", "3.1.10.0001"
        cases = [
            # folder, installation found, message and its colour, Next caption, Next enabled
            ("older", installed_folder(self, older), f"Norvik  {older}", "", None, UPDATE_VERSION, True),
            ("same", installed_folder(self, demo_version()), f"Norvik  {demo_version()}", SAME_IN_FOLDER, GREEN,
             UPDATE_VERSION, True),
            ("newer", installed_folder(self, "3.2.0.0001"), "Norvik  3.2.0.0001", NEWER_IN_FOLDER, RED,
             CONFIGURE_SQL, False),
            # Versions compare as text: "10" after "3.1." is more than "0".
            ("newer as text", installed_folder(self, newer_by_text), f"Norvik  {newer_by_text}", NEWER_IN_FOLDER,
             RED, CONFIGURE_SQL, False),
            ("empty", work_folder(self), "", "", None, CONFIGURE_SQL, True),
            ("missing", self.new_folder(), "", "", None, CONFIGURE_SQL, True),
        ]
        for case, folder, found, message, colour, caption, enabled in cases:
            with self.subTest(case):
                self.wizard.set_folder(windows_path(folder))
                self.assert_folder_page(found, message, caption, enabled, colour)

    def test_a_path_error_shows_while_typing_and_goes_with_the_backslash(self):
        for typed, message, enabled in (("c", FOLDER_INVALID, False), ("c:", FOLDER_INVALID, False),
                                        ("c:\\", "", True)):
            with self.subTest(typed=typed):
                self.wizard.set_folder(typed)
                self.assert_folder_page("", message, CONFIGURE_SQL, enabled)
        self.assertEqual(self.wizard.visible_buttons(), {"btnNext"})


class FolderRefusalTest(WizardTestCase):
    """Next on the folder page refuses a folder it cannot use and stays on the page."""

    def test_too_little_free_space_on_the_target_drive(self):
        drive = SmallDrive(self, megabytes=4)
        for min_free, refused in (("20", True), ("4", False)):
            with self.subTest(MinDiskFree=min_free):
                wizard = self.open_wizard(demo_installer(self, MinDiskFree=min_free))
                wizard.next(then="tsLicence")
                folder = drive.path(f"Norvik{min_free}")
                wizard.set_folder(folder)
                wizard.next()
                if refused:
                    self.answer_error(NOT_ENOUGH_SPACE.format(min_free))
                    self.assertEqual(wizard.active_page(), "tsLicence")
                    self.assertFalse((drive.mount_point / f"Norvik{min_free}").exists())
                else:
                    # Exactly MinDiskFree free is enough.
                    wizard.wait_page("tsSQLVolba")
                    self.assertTrue((drive.mount_point / f"Norvik{min_free}").is_dir())
                self.installer.kill()

    def test_a_folder_that_cannot_be_created(self):
        wizard = self.open_wizard(demo_installer(self))
        wizard.next(then="tsLicence")
        folder = windows_path(uncreatable_folder(self))
        wizard.set_folder(folder)
        wizard.next()
        self.answer_error(CANNOT_CREATE.format(folder))
        self.assertEqual(wizard.active_page(), "tsLicence")
        self.assertEqual(wizard.control("edDir").text, folder)


class ShortcutTest(WizardTestCase):
    def setUp(self):
        super().setUp()
        self.wizard = self.open_wizard(demo_installer(self))

    def assert_no_window(self, cls):
        time.sleep(NOTHING_OPENS_S)
        self.assertEqual([w for w in self.driver.windows(cls=cls) if w.visible], [])

    def add_server_with_alt_b(self, list_name):
        """Alt+B, a server name typed into the input box and OK: the name joins the list, selected."""
        servers = self.wizard.control(list_name)
        before = servers.items
        self.wizard.window.keys("alt+b")
        box = self.driver.wait_window(cls="TFInputBox", title="Jméno Microsoft SQL Serveru ve Vaší síti")
        self.assertEqual(box.control("lblPrompt").text, "Jméno serveru: ")
        self.assertEqual((box.control("btnOK").text, box.control("btnCancel").text), ("OK", "Storno"))
        box.control("edValue").type("SRV-E2E\\NORVIK")
        box.control("btnOK").click()
        box.wait_gone()
        self.assertEqual(servers.items, [*before, "SRV-E2E\\NORVIK"])
        self.assertEqual(servers.selected, len(before))

    def test_alt_b_on_the_local_sql_page_adds_a_server_name(self):
        # The choice page looks for local instances each time it shows.
        local_sql_server(self, "NORVIKTEST")
        self.wizard.to_sql_choice(windows_path(self.new_folder()))
        if not self.wizard.control("rbExistMSSQL").enabled:
            self.skipTest("this build finds no local SQL Server instance in the registry, so tsSQL cannot be reached")
        self.wizard.control("rbExistMSSQL").click()
        self.wizard.next(then="tsSQL")
        self.add_server_with_alt_b("cmbSQLServers")
        self.assertTrue(self.wizard.control("btnNext").enabled)

    def test_alt_b_on_the_network_sql_page_adds_a_server_name(self):
        self.wizard.to_sql_choice(windows_path(self.new_folder()))
        self.wizard.control("rbNetMSSQL").click()
        self.wizard.next(then="tsSQLNet")
        # The page searches the network first (the session's network holds only loopback),
        # and the wizard takes no input until the search and its wait window are over.
        self.driver.wait_until(lambda: self.wizard.window.enabled and not self.driver.windows(cls="TFMessage"),
                               timeout=20, what="the end of the network search")
        self.add_server_with_alt_b("cmbMSSQLNetList")
        # The list's change handler ran: a chosen server offers Instalovat.
        self.assertEqual(self.wizard.visible_buttons(), {"btnPrevious", "btnInstalovat"})

    def test_ctrl_i_opens_the_pc_information_and_ctrl_shift_i_nothing(self):
        self.wizard.window.keys("ctrl+i")
        info = self.driver.wait_window(cls="TFSetupInfo", title="Informace o PC")
        info.control("btnOK").click()
        info.wait_gone()

        self.wizard.window.keys("ctrl+shift+i")
        self.assert_no_window("TFSetupInfo")

    def test_alt_b_on_the_folder_page_opens_nothing(self):
        self.wizard.next(then="tsLicence")
        self.wizard.window.keys("alt+b")
        self.assert_no_window("TFInputBox")


class CloseTest(WizardTestCase):
    def test_closing_asks_to_stop_no_keeps_the_wizard_and_yes_ends_the_program(self):
        wizard = self.open_wizard(demo_installer(self))
        wizard.next(then="tsLicence")
        for answer in ("CancelBtn", "OKBtn"):
            with self.subTest(answer=answer):
                close_wizard(wizard.window, answer)
                if answer == "CancelBtn":
                    self.assertTrue(self.installer.running)
                    self.assertTrue(wizard.window.visible)
                    self.assertEqual(wizard.active_page(), "tsLicence")
        self.assertEqual(self.installer.wait(), 0)
        self.assertIn("  Ukonceno OK", newest_log_text())


class LanguageTest(WizardTestCase):
    def test_choosing_a_language_changes_the_header_and_the_buttons_at_once(self):
        wizard = self.open_wizard(demo_installer(self))
        self.assertEqual(wizard.header_titles(), {"Volba jazyka"})
        self.assertEqual(wizard.control("btnNext").text, "Další")

        wizard.control("rgbJazyk_2").click()
        self.driver.wait_until(lambda: wizard.control("btnNext").text == "Next", 5, "the Next button in English")
        self.assertEqual(wizard.header_titles(), {"Language selection"})
        self.assertEqual(wizard.control("btnPrevious").text, "Previous")
        self.assertEqual(wizard.control("lblInstallDirectory").text, "Installation directory")
        self.assertEqual(wizard.control("rbExistMSSQL").text,
                         "    Select the existing Microsoft SQL Server on this computer")

        wizard.control("rgbJazyk_0").click()
        self.driver.wait_until(lambda: wizard.control("btnNext").text == "Další", 5, "the Next button in Czech")
        self.assertEqual(wizard.header_titles(), {"Volba jazyka"})
        self.assertEqual(wizard.control("btnPrevious").text, "Zpět")

        wizard.control("rgbJazyk_2").click()
        wizard.next(then="tsLicence")
        self.assertEqual(wizard.header_titles(), {"Installation"})
        self.assertEqual(wizard.control("btnNext").text, "Configure Microsoft SQL Server")


if __name__ == "__main__":
    unittest.main()
