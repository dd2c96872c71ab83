"""The wizard and the error report driven by the keyboard alone, with real key presses: Tab and
Shift+Tab reach every control a page offers and come back round, each page gives its first
control the focus when it is shown, and Enter and Space press the focused button."""

import time
import unittest

from fixtures import (demo_catalogue_server, demo_installer, demo_installer_with_packages, local_sql_server,
                      windows_path, work_folder)
from harness import DriverError, E2ETestCase, description_xml, installer_beside_description
from test_error_report import F12
from test_install_run import previous_installation
from wizard import Wizard

# More presses than any window has stops: a walk that has not come round by then is trapped.
MOST_STOPS = 16
# A key press reaches the installer within this.
FOCUS_MOVES_S = 3
LOCAL_PAGE_STOPS = ["cmbSQLServers", "rgVolbaDB_0", "btnNext", "btnPrevious"]
NETWORK_PAGE_STOPS = ["cmbMSSQLNetList", "btnZnovuNacist", "rgVolbaDBNet_1", "edtNetDBName", "btnPrevious"]


class KeyboardTestCase(E2ETestCase):
    def focused(self, window):
        """The kit name of the control that has the focus; for the field inside an editable
        combo box, the combo box's."""
        focus = window.focused()
        if focus is None:
            return None
        try:
            info = focus.info()
            if not info["name"] and info["parent"]:
                return self.driver.window(info["parent"]).name
        except DriverError:
            # The focused window went between the two questions, as a closing box's controls do:
            # the focus has not settled yet.
            return None
        return info["name"]

    def press(self, window, chord):
        """Presses the chord and returns the name of the control that has the focus after it; the
        keys arrive a moment after they are sent, so a focus that stays put is waited out first."""
        before = self.focused(window)
        window.keys(chord)
        deadline = time.monotonic() + FOCUS_MOVES_S
        while time.monotonic() < deadline:
            now = self.focused(window)
            if now != before:
                return now
            time.sleep(0.05)
        return before

    def walk(self, window, shift=False):
        """The focused controls' names from the one focused now, pressing Tab (or Shift+Tab)
        until the focus is back where it started."""
        start = self.focused(window)
        seen = [start]
        for _ in range(MOST_STOPS):
            name = self.press(window, "shift+tab" if shift else "tab")
            if name == start:
                return seen
            if name in seen:
                self.fail(f"Tab is caught, it never comes back to {start!r}: {seen + [name]}")
            seen.append(name)
        self.fail(f"Tab did not come back round to {start!r}: {seen}")

    def assert_focus(self, window, name):
        self.driver.wait_until(lambda: self.focused(window) == name, FOCUS_MOVES_S,
                               f"the focus on {name}")

    def assert_round(self, window, stops):
        """Tab goes round exactly these controls in this order from the focused one, Shift+Tab
        the same way back."""
        forward = self.walk(window)
        self.assertEqual(forward, stops)
        backward = self.walk(window, shift=True)
        self.assertEqual(backward, forward[:1] + forward[:0:-1])


class WizardKeyboardTest(KeyboardTestCase):
    def open_wizard(self, exe, **options):
        self.installer = self.start_installer(exe=exe, **options)
        return Wizard(self.driver.wait_window(cls="TFInstall", timeout=60))

    def test_the_variant_page_the_local_server_page_and_the_wizards_boxes_by_keys_alone(self):
        local_sql_server(self, "NORVIKTEST")
        server = demo_catalogue_server(self, InstallDir="")
        wizard = self.open_wizard(installer_beside_description(self), proxy=server.proxy)
        window = wizard.window
        self.assert_focus(window, "rgbJazyk_0")
        self.press(window, "tab")
        window.keys("return")
        wizard.wait_page("tsVolbaSW")

        self.assert_focus(window, "rgVerzeSW_0")
        self.assert_round(window, ["rgVerzeSW_0", "btnNext", "btnPrevious"])
        self.assertEqual(self.press(window, "down"), "rgVerzeSW_1")
        self.press(window, "tab")
        window.keys("return")
        wizard.wait_page("tsLicence")
        self.assertIn("GET /demo/fenna/setup.dat", server.requests, "the arrow chose the Fenna variant")

        self.assert_focus(window, "edDir")
        wizard.set_folder(windows_path(work_folder(self) / "Norvik Demo"))
        self.press(window, "shift+tab")
        window.keys("return")
        wizard.wait_page("tsSQLVolba")
        self.assert_focus(window, "rbExistMSSQL")
        self.press(window, "tab")
        window.keys("return")
        wizard.wait_page("tsSQL")

        self.assert_focus(window, "cmbSQLServers")
        self.assert_round(window, LOCAL_PAGE_STOPS)
        window.keys("alt+b")
        box = self.driver.wait_window(cls="TFInputBox")
        self.assert_focus(box, "edValue")
        self.assert_round(box, ["edValue", "btnOK", "btnCancel"])
        self.assertEqual(self.press(box, "shift+tab"), "btnCancel")
        box.keys("space")
        box.wait_gone()
        self.assert_focus(window, "cmbSQLServers")

        window.keys("ctrl+i")
        info = self.driver.wait_window(cls="TFSetupInfo")
        self.assert_focus(info, "btnOK")
        self.assert_round(info, ["btnOK"])
        info.keys("return")
        info.wait_gone()

        window.close()
        question = self.driver.wait_window(cls="TFMessage", title="Dotaz")
        self.assert_focus(question, "CancelBtn")
        self.assert_round(question, ["CancelBtn", "OKBtn"])
        question.keys("space")
        question.wait_gone()
        self.assertTrue(self.installer.running, "No keeps the wizard")
        self.assertEqual(wizard.active_page(), "tsSQL")
        self.installer.kill()

    def test_from_the_language_page_to_the_network_page_by_keys_alone(self):
        wizard = self.open_wizard(demo_installer(self))
        window = wizard.window
        self.assert_focus(window, "rgbJazyk_0")
        self.assert_round(window, ["rgbJazyk_0", "btnNext"])
        self.assertEqual(self.press(window, "down"), "rgbJazyk_1", "an arrow chooses the next language")
        self.driver.wait_until(lambda: wizard.control("btnNext").text == "Ďalší", FOCUS_MOVES_S, "Slovak")
        self.press(window, "up")
        self.driver.wait_until(lambda: wizard.control("btnNext").text == "Další", FOCUS_MOVES_S, "Czech again")
        self.assertEqual(self.press(window, "tab"), "btnNext")
        window.keys("space")
        wizard.wait_page("tsLicence")

        self.assert_focus(window, "edDir")
        self.assert_round(window, ["edDir", "ColorButton2", "btnNext"])
        wizard.set_folder(windows_path(work_folder(self) / "Norvik Demo"))
        self.assertEqual(self.press(window, "shift+tab"), "btnNext")
        window.keys("return")
        wizard.wait_page("tsSQLVolba")

        # No local SQL Server: a new one is chosen, and the local choice cannot be taken.
        self.assert_focus(window, "rbNewMSSQL")
        self.assert_round(window, ["rbNewMSSQL", "btnNext", "btnPrevious"])
        self.assertEqual(self.press(window, "down"), "rbNetMSSQL")
        self.assertEqual(self.press(window, "down"), "rbNewMSSQL", "round, past the disabled choice")
        self.press(window, "down")
        self.assertTrue(wizard.control("rbNetMSSQL").checked)
        self.assertEqual(self.press(window, "tab"), "btnNext")
        window.keys("return")
        wizard.wait_page("tsSQLNet")
        self.driver.wait_until(lambda: window.enabled and not self.driver.windows(cls="TFMessage"),
                               timeout=20, what="the end of the network search")

        self.assert_focus(window, "cmbMSSQLNetList")
        self.assert_round(window, NETWORK_PAGE_STOPS)
        # Space on the focused Previous goes back, and the choice page focuses its choice again.
        while self.focused(window) != "btnPrevious":
            self.press(window, "tab")
        window.keys("space")
        wizard.wait_page("tsSQLVolba")
        self.assert_focus(window, "rbNetMSSQL")

    def test_the_finish_page_reaches_its_options_past_the_contact_memo(self):
        folder = previous_installation(self)
        wizard = self.open_wizard(demo_installer_with_packages(self))
        wizard.next(then="tsLicence")
        wizard.set_folder(windows_path(folder))
        wizard.next()
        wizard.wait_page("tsUkonceni", timeout=120)
        window = wizard.window
        self.assert_focus(window, "btnNext")
        self.assert_round(window, ["btnNext", "chkPlocha", "chkStartMenu", "chkRunNorvik"])
        run = wizard.control("chkRunNorvik")
        checked = run.checked
        self.assertEqual(self.press(window, "shift+tab"), "chkRunNorvik")
        window.keys("space")
        self.driver.wait_until(lambda: run.checked != checked, FOCUS_MOVES_S, "Space to toggle the focused box")
        self.installer.kill()


class ErrorReportKeyboardTest(KeyboardTestCase):
    def test_the_report_and_its_log_viewer_go_round_past_the_message_text(self):
        exe = installer_beside_description(self, description_xml(TechSupport="podpora@example.cz"),
                                           program="NORVIK_FORCED_ERROR_EXE")
        self.installer = self.start_installer(exe=exe)
        self.driver.wait_window(cls="TFInstall", timeout=30).key(F12)
        report = self.driver.wait_window(cls="TFInstallErrDlg", timeout=30)
        self.assert_focus(report, "btnOK")
        self.assert_round(report, ["btnOK", "mmoEmailText", "btnViewLog", "btnPrintLog", "btnSendLog", "btnSaveLog"])

        self.assertEqual(self.press(report, "tab"), "mmoEmailText")
        report.keys("a")
        self.assertEqual(self.press(report, "tab"), "btnViewLog", "Tab leaves the message text")
        self.assertEqual(report.control("mmoEmailText").text, "a", "and types nothing into it")
        report.keys("return")
        viewer = self.driver.wait_window(cls="TFInstalllogView", timeout=10)
        self.assert_focus(viewer, "BitBtn1")
        self.assert_round(viewer, ["BitBtn1", "Memo1"])
        viewer.keys("space")
        viewer.wait_gone()

        self.assert_focus(report, "btnViewLog")
        self.assertEqual(self.press(report, "shift+tab"), "mmoEmailText")
        self.assertEqual(self.press(report, "shift+tab"), "btnOK")
        report.keys("return")
        self.assertEqual(self.installer.wait(), 0)


if __name__ == "__main__":
    unittest.main()
