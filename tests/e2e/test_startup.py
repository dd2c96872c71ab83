"""The installer's start: one instance at a time, the description beside the program or the
catalogue, the Windows version warning, the check of argument 1, the saved log."""

import socket
import threading
import time
import unittest

from harness import E2ETestCase, description_xml, installer_beside_description, newest_log_text
from wizard import close_wizard

ALREADY_RUNNING = "Instalace je již spuštěna"
FOLDER_INVALID = "Instalační adresář není vyplněn správně"
SETUP_DAT_NOT_FOUND = 'Instalace nenalezla soubor "setup.dat"'
NEEDS_NEWER_WINDOWS = "Instalace je určena pro novější verze systému Windows"
SEPARATOR = "-" * 68


def entries(log_text):
    """The entry lines of a log, without the separators."""
    return [line for line in log_text.split("\r\n") if line and line != SEPARATOR]


class SlowRefusingProxy:
    """A proxy on loopback that answers every request, after a while, with 403: the
    catalogue download fails, slowly enough for its please-wait window to be seen."""

    def __init__(self, delay):
        self.delay = delay
        self.requests = []
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.address = f"http://127.0.0.1:{self.listener.getsockname()[1]}"
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            with connection:
                self.requests.append(connection.recv(4096).split(b"\r\n")[0].decode("latin-1"))
                time.sleep(self.delay)
                connection.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")

    def close(self):
        self.listener.close()


class StartupTest(E2ETestCase):
    def wait_error_box(self):
        box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=30)
        return box, box.control("lbZprava").text

    def answer_error(self, expected_text):
        box, text = self.wait_error_box()
        self.assertEqual(text, expected_text)
        box.control("OKBtn").click()
        box.wait_gone()

    def assert_ends_ok(self, log):
        self.assertTrue(log[-1].endswith("  Ukonceno OK"), log)

    def test_with_a_description_the_wizard_opens_and_closing_it_ends_with_ukonceno_ok(self):
        exe = installer_beside_description(self, description_xml())
        installer = self.start_installer(exe=exe)
        wizard = self.driver.wait_window(cls="TFInstall", timeout=30)
        self.assertEqual(wizard.text, "Instalace software NORVIK")
        close_wizard(wizard)
        self.assertEqual(installer.wait(), 0)
        log = entries(newest_log_text())
        self.assert_ends_ok(log)
        self.assertFalse(any("!!!" in line for line in log), log)

    def test_without_description_and_arguments_a_failed_catalogue_download_is_reported(self):
        exe = installer_beside_description(self)
        installer = self.start_installer(exe=exe)
        self.answer_error(SETUP_DAT_NOT_FOUND)
        self.assertEqual(installer.wait(), 0)
        self.assertEqual(self.driver.windows(cls="TFInstall"), [])
        log = entries(newest_log_text())
        self.assertIn("!!! Chyba při stahování Microsoft SQL serveru: ", log[-3])
        self.assertTrue(log[-2].endswith(f"!!! {SETUP_DAT_NOT_FOUND} !!!"), log)
        self.assert_ends_ok(log)

    def test_the_catalogue_is_asked_for_while_the_please_wait_window_shows(self):
        proxy = SlowRefusingProxy(delay=3)
        self.addCleanup(proxy.close)
        installer = self.start_installer(exe=installer_beside_description(self), proxy=proxy.address)
        wait = self.driver.wait_window(cls="TFMessage", title="Instalace", timeout=30)
        self.assertEqual(wait.control("lbZprava").text, "Probíhá inicializace...")
        self.assertFalse(wait.control("Panel1").visible)
        self.answer_error(SETUP_DAT_NOT_FOUND)
        self.assertEqual(installer.wait(), 0)
        # HTTPS through a proxy: the maker's server is asked for with CONNECT, once, and nothing follows.
        self.assertEqual(len(proxy.requests), 1, proxy.requests)
        self.assertRegex(proxy.requests[0], r"^CONNECT [^ ]+:443 ")

    def test_a_description_for_a_newer_windows_warns_and_the_wizard_still_opens(self):
        for major, warned in (("11", True), ("-1", False), ("6", False)):
            with self.subTest(WinVerMajor=major):
                exe = installer_beside_description(self, description_xml(WinVerMajor=major, WinVerMinor="0"))
                installer = self.start_installer(exe=exe)
                if warned:
                    self.answer_error(NEEDS_NEWER_WINDOWS)
                wizard = self.driver.wait_window(cls="TFInstall", timeout=30)
                close_wizard(wizard)
                self.assertEqual(installer.wait(), 0)
                log = entries(newest_log_text())
                self.assertEqual(any(NEEDS_NEWER_WINDOWS in line for line in log), warned, log)
                self.assert_ends_ok(log)

    def test_an_unreadable_description_is_reported_and_the_start_goes_on_without_it(self):
        exe = installer_beside_description(self, "<Setup><Main></Setup>")
        installer = self.start_installer(exe=exe)
        self.answer_error('Při načítání souboru "setup.dat" nastala chyba.')
        self.answer_error(SETUP_DAT_NOT_FOUND)
        self.assertEqual(installer.wait(), 0)

    def test_second_start_is_refused_in_czech_and_brings_the_first_window_forward(self):
        exe = installer_beside_description(self, description_xml())
        first = self.start_installer(exe=exe)
        wizard = self.driver.wait_window(cls="TFInstall", timeout=30)
        other = self.driver.fake_window("NorvikTestOther", "Jiné okno")
        self.addCleanup(other.destroy)

        second = self.start_installer(exe=exe)
        self.answer_error(ALREADY_RUNNING)
        self.assertEqual(second.wait(), 0)

        self.assertTrue(wizard.exists())
        self.assertEqual(self.driver.foreground(), wizard)
        log = entries(newest_log_text())
        self.assertEqual(len(log), 1, log)
        self.assertTrue(log[0].endswith(f" !!! {ALREADY_RUNNING} !!!"), log)

        close_wizard(wizard)
        self.assertEqual(first.wait(), 0)

    def test_argument_that_is_not_a_folder_path_is_refused_and_the_run_ends_ok(self):
        installer = self.start_installer("foo")
        self.answer_error(f'{FOLDER_INVALID}\r("foo")')
        self.assertEqual(installer.wait(), 0)
        self.assertEqual(self.driver.windows(cls="TFInstall"), [])
        log = entries(newest_log_text())
        self.assertIn(f'!!! {FOLDER_INVALID}\r("foo") !!!', log[-2])
        self.assert_ends_ok(log)

    def test_percent_signs_in_the_argument_are_shown_as_they_stand(self):
        installer = self.start_installer("100%%_%d")
        self.answer_error(f'{FOLDER_INVALID}\r("100%%_%d")')
        self.assertEqual(installer.wait(), 0)
        self.assert_ends_ok(entries(newest_log_text()))

    def test_folder_arguments_are_accepted_with_or_without_their_quotes_and_fetch_nothing(self):
        for argument in ('"C:\\Program Files\\Norvik"', "C:\\Program Files\\Norvik", "\\\\srv\\share\\norvik",
                         "Q:\\does\\not\\exist"):
            with self.subTest(argument=argument):
                installer = self.start_installer(argument, "-u", whole_exit_code=True)
                # Accepted: the update run starts. Without a description there is nothing to put into a
                # folder that does not exist, so the client's configuration cannot be written: the run
                # says so, fails and tells its caller (1603).
                box = self.driver.wait_window(cls="TFMessage", title="Chyba", timeout=60)
                self.assertTrue(box.control("lbZprava").text.startswith("Instalaci souborů nelze dokončit:\r"),
                                box.control("lbZprava").text)
                box.control("OKBtn").click()
                self.assertEqual(installer.wait(timeout=60), 1603)
                log = entries(newest_log_text())
                run = next(i for i, line in enumerate(log) if "procedura RunInstall" in line)
                self.assertFalse(any("!!!" in line for line in log[:run]), log)
                self.assert_ends_ok(log)


if __name__ == "__main__":
    unittest.main()
