"""The installer's start: one instance at a time, the check of argument 1, the saved log."""

import unittest

from harness import E2ETestCase, newest_log_text

ALREADY_RUNNING = "Instalace je již spuštěna"
FOLDER_INVALID = "Instalační adresář není vyplněn správně"
SEPARATOR = "-" * 68


def entries(log_text):
    """The entry lines of a log, without the separators."""
    lines = log_text.split("\r\n")
    return [line for line in lines if line and line != SEPARATOR]


class StartupTest(E2ETestCase):
    def wait_error_box(self):
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=30)
        return box, box.control("lbZprava").text

    def test_without_arguments_the_wizard_opens_and_closing_it_ends_with_ukonceno_ok(self):
        installer = self.start_installer()
        wizard = self.driver.wait_window(cls="TFInstall", timeout=30)
        self.assertEqual(wizard.text, "Instalace software NORVIK")
        wizard.close()
        self.assertEqual(installer.wait(), 0)
        log = entries(newest_log_text())
        self.assertTrue(log[-1].endswith("  Ukonceno OK"), log)
        self.assertFalse(any("!!!" in line for line in log), log)

    def test_second_start_is_refused_in_czech_and_brings_the_first_window_forward(self):
        first = self.start_installer()
        wizard = self.driver.wait_window(cls="TFInstall", timeout=30)
        other = self.driver.fake_window("NorvikTestOther", "Jiné okno")
        self.addCleanup(other.destroy)

        second = self.start_installer()
        box, text = self.wait_error_box()
        self.assertEqual(text, ALREADY_RUNNING)
        box.control("OKBtn").click()
        self.assertEqual(second.wait(), 0)

        self.assertTrue(wizard.exists())
        self.assertEqual(self.driver.foreground(), wizard)
        log = entries(newest_log_text())
        self.assertTrue(log[-1].endswith(f" !!! {ALREADY_RUNNING} !!!"), log)
        self.assertEqual(len(log), 1, log)

        wizard.close()
        self.assertEqual(first.wait(), 0)

    def test_argument_that_is_not_a_folder_path_is_refused_and_the_run_ends_ok(self):
        installer = self.start_installer("foo")
        box, text = self.wait_error_box()
        self.assertEqual(text, f'{FOLDER_INVALID}\r("foo")')
        box.control("OKBtn").click()
        self.assertEqual(installer.wait(), 0)
        self.assertEqual(self.driver.windows(cls="TFInstall"), [])
        log = entries(newest_log_text())
        self.assertIn(f'!!! {FOLDER_INVALID}\r("foo") !!!', log[-2])
        self.assertTrue(log[-1].endswith("  Ukonceno OK"), log)

    def test_percent_signs_in_the_argument_are_shown_as_they_stand(self):
        installer = self.start_installer("100%%_%d")
        box, text = self.wait_error_box()
        self.assertEqual(text, f'{FOLDER_INVALID}\r("100%%_%d")')
        box.control("OKBtn").click()
        self.assertEqual(installer.wait(), 0)
        self.assertTrue(entries(newest_log_text())[-1].endswith("  Ukonceno OK"))

    def test_folder_arguments_are_accepted_with_or_without_their_quotes(self):
        for argument in ('"C:\\Program Files\\Norvik"', "C:\\Program Files\\Norvik", "\\\\srv\\share\\norvik",
                         "Q:\\does\\not\\exist"):
            with self.subTest(argument=argument):
                installer = self.start_installer(argument, "-u")
                self.assertEqual(installer.wait(timeout=60), 0)
                log = entries(newest_log_text())
                self.assertFalse(any(FOLDER_INVALID in line for line in log), log)
                self.assertTrue(log[-1].endswith("  Ukonceno OK"), log)


if __name__ == "__main__":
    unittest.main()
