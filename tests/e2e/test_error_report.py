"""An error that no handler catches (F12 in the test build of the installer): the message goes
into the log, the error log is saved, the error report dialog shows in the wizard's language,
and the program ends when it is closed. An error in the start-up itself is caught there: logged,
shown to nobody."""

import os
from unittest import mock

from harness import (ERROR_LOG, INSTALL_LOG, E2ETestCase, description_xml, installer_beside_description,
                     log_files, newest_log_text)
from test_startup import entries

FORCED_ERROR = "Vynucena chyba pro test (F12)"
FORCED_STARTUP_ERROR = "Vynucena chyba pro test pri startu"
F12 = "F12"
CZECH_TEXTS = {
    "btnViewLog": "Zobrazit log",
    "btnPrintLog": "Vytisknout log",
    "btnSendLog": "Odeslat log na mail",
    "btnSaveLog": "Uložit log",
    "btnOK": "OK",
    "lblTextZpravy": "Text zprávy odeslané na mail",
    "lblPozn": "(Instalačni logfile bude automaticky do mailu přidán při odeslání)",
}
ENGLISH_TEXTS = {
    "btnViewLog": "View log",
    "btnPrintLog": "Print log",
    "btnSendLog": "Send log on email",
    "btnSaveLog": "Save log",
    "btnOK": "OK",
    "lblTextZpravy": "Text message",
    "lblPozn": "Installation log file will be automatically added when sending mail",
}


class ErrorReportTest(E2ETestCase):
    def fail_in_wizard(self, **main):
        """Starts the test build beside a description, presses F12 in its wizard and returns the report."""
        exe = installer_beside_description(self, description_xml(**main), program="NORVIK_FORCED_ERROR_EXE")
        self.installer = self.start_installer(exe=exe)
        wizard = self.driver.wait_window(cls="TFInstall", timeout=30)
        wizard.key(F12)
        report = self.driver.wait_window(cls="TFInstallErrDlg", timeout=30)
        self.assertEqual(report.text, "Předčasné ukončení aplikace")
        return report

    def assert_texts(self, report, texts):
        for name, text in texts.items():
            with self.subTest(control=name):
                self.assertEqual(report.control(name).text, text)

    def test_the_error_is_logged_saved_as_error_log_and_reported_then_the_program_ends(self):
        report = self.fail_in_wizard(TechSupport="podpora@example.cz")
        error_log = entries(newest_log_text(ERROR_LOG))
        self.assertTrue(error_log[-1].endswith("  " + FORCED_ERROR), error_log[-1])
        self.assert_texts(report, CZECH_TEXTS)
        self.assertTrue(report.control("btnSendLog").enabled)
        self.assertEqual(report.control("mmoEmailText").text, "")
        wizard = self.driver.windows(cls="TFInstall")[0]
        self.assertFalse(wizard.enabled, "the report is modal")

        report.control("btnOK").click()
        self.assertEqual(self.installer.wait(), 0)
        self.assertEqual(self.driver.windows(cls="TFInstall"), [])
        log = entries(newest_log_text(INSTALL_LOG))
        self.assertIn(FORCED_ERROR, "\n".join(log))
        self.assertTrue(log[-1].endswith("  Ukonceno OK"), log[-1])

    def test_in_english_without_a_support_address_the_mail_cannot_be_sent(self):
        report = self.fail_in_wizard(InstallLang="EN")
        self.assert_texts(report, ENGLISH_TEXTS)
        self.assertFalse(report.control("btnSendLog").enabled)
        report.control("btnOK").click()
        self.assertEqual(self.installer.wait(), 0)

    def test_the_viewer_shows_the_log_with_the_error_and_closing_the_report_ends_the_program(self):
        report = self.fail_in_wizard()
        report.control("btnViewLog").click()
        viewer = self.driver.wait_window(cls="TFInstalllogView", timeout=10)
        self.assertEqual(viewer.text, "Instalační logfile")
        memo = viewer.control("Memo1").text
        self.assertIn(FORCED_ERROR, memo)
        self.assertEqual(entries(memo), entries(newest_log_text(ERROR_LOG)))
        # Centred by the outer width, frame included, but placed in the client area.
        left, _, right, _ = viewer.rect
        client_left = viewer.client_rect[0]
        b_left, _, b_right, _ = viewer.control("BitBtn1").rect
        self.assertEqual(b_left - client_left, (right - left - (b_right - b_left)) // 2)
        viewer.control("BitBtn1").click()
        viewer.wait_gone()
        report.close()
        self.assertEqual(self.installer.wait(), 0)


class StartupErrorTest(E2ETestCase):
    def start_failing(self, at):
        """The test build beside a description, failing at that point of its start-up."""
        exe = installer_beside_description(self, description_xml(), program="NORVIK_FORCED_ERROR_EXE")
        with mock.patch.dict(os.environ, {"NORVIK_FORCED_ERROR_AT": at}):
            return self.start_installer(exe=exe)

    def test_an_error_after_the_description_is_loaded_ends_the_run_without_a_word(self):
        """While the please-wait window shows: a message box would keep the program from ending."""
        installer = self.start_failing("description")
        self.assertEqual(installer.wait(timeout=30), 0)
        log = entries(newest_log_text(INSTALL_LOG))
        self.assertEqual([line for line in log if "!!!" in line], [log[-1]])
        self.assertTrue(log[-1].endswith(f" !!! {FORCED_STARTUP_ERROR} !!!"), log)
        self.assertNotIn("Ukonceno OK", "\n".join(log))
        self.assertEqual(self.driver.windows(cls="TFInstall"), [])

    def test_an_error_while_the_wizard_is_made_is_logged_and_ukonceno_ok_is_missing(self):
        installer = self.start_failing("wizard")
        self.assertEqual(installer.wait(timeout=30), 0)
        log = entries(newest_log_text(INSTALL_LOG))
        self.assertTrue(log[-1].endswith(f" !!! {FORCED_STARTUP_ERROR} !!!"), log)
        self.assertNotIn("Ukonceno OK", "\n".join(log))
        self.assertEqual(log_files(ERROR_LOG), [], "caught by the start-up, not reported as unhandled")
