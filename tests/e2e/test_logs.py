"""The harness's log helpers, against files a Windows program writes."""

import os
import unittest

from harness import (ERROR_LOG, INSTALL_LOG, WineProgram, clear_logs, log_files, newest_log, newest_log_text,
                     temp_folder)


class LogHelpersTest(unittest.TestCase):
    def setUp(self):
        clear_logs()
        self.addCleanup(clear_logs)

    def test_the_temp_folder_is_the_one_windows_programs_use(self):
        probe = WineProgram.start("cmd.exe", "/c", "echo probe>%TEMP%\\NorvikInst_probe.log")
        self.assertEqual(probe.wait(timeout=30), 0)
        self.assertEqual(newest_log(), temp_folder() / "NorvikInst_probe.log")

    def test_newest_log_of_each_kind_read_in_windows_1250_with_its_line_ends(self):
        folder = temp_folder()
        files = {
            "NorvikInst_older.log": ("starší", 1_000_000),
            "NorvikInst_newer.log": ("Příliš žluťoučký\r(kůň)\r\n", 2_000_000),
            "NorvikErrorInst_only.log": ("Chyba: ďábel", 1_500_000),
        }
        for name, (text, mtime) in files.items():
            (folder / name).write_bytes(text.encode("cp1250"))
            os.utime(folder / name, (mtime, mtime))

        self.assertEqual([p.name for p in log_files(INSTALL_LOG)], ["NorvikInst_older.log", "NorvikInst_newer.log"])
        self.assertEqual(newest_log_text(), "Příliš žluťoučký\r(kůň)\r\n")
        self.assertEqual(newest_log_text(ERROR_LOG), "Chyba: ďábel")

        clear_logs()
        self.assertEqual((newest_log(INSTALL_LOG), newest_log(ERROR_LOG)), (None, None))
        with self.assertRaisesRegex(AssertionError, "expected a log NorvikInst"):
            newest_log_text()


if __name__ == "__main__":
    unittest.main()
