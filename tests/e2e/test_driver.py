"""The driver itself, against its own fake windows and Wine's own programs."""

import unittest

from harness import Driver, DriverError, E2ETestCase, WineProgram

FAKE_CLASS = "TFDriverSelfTest"
FAKE_TITLE = "Instalace software NORVIK – zkouška"


class FakeWindowTest(E2ETestCase):
    def setUp(self):
        super().setUp()
        self.fake = self.driver.fake_window(FAKE_CLASS, FAKE_TITLE)
        self.addCleanup(self._destroy_if_left, self.fake)

    @staticmethod
    def _destroy_if_left(window):
        if window.exists():
            window.destroy()

    def test_found_by_class_by_title_and_by_both(self):
        for cls, title in [(FAKE_CLASS, ""), ("", FAKE_TITLE), (FAKE_CLASS, FAKE_TITLE), (FAKE_CLASS.lower(), "")]:
            with self.subTest(cls=cls, title=title):
                self.assertEqual(self.driver.wait_window(cls=cls, title=title, timeout=5), self.fake)

    def test_describes_itself_like_a_form_of_the_kit(self):
        info = self.fake.info()
        self.assertEqual((info["class"], info["name"], info["text"]), (FAKE_CLASS, FAKE_CLASS, FAKE_TITLE))
        self.assertTrue(info["visible"])
        self.assertTrue(info["enabled"])
        self.assertEqual((info["parent"], info["owner"], info["id"]), (0, 0, 0))
        left, top, right, bottom = info["rect"]
        self.assertEqual((right - left, bottom - top), (400, 300))
        c_left, c_top, c_right, c_bottom = info["client"]
        self.assertTrue(left <= c_left < c_right <= right and top < c_top < c_bottom <= bottom,
                        f"client {info['client']} should lie inside the frame {info['rect']} below a title bar")
        self.assertEqual(self.fake.children(), [])

    def test_a_wrong_title_or_class_does_not_match(self):
        for cls, title in [(FAKE_CLASS, FAKE_TITLE + " "), (FAKE_CLASS + "X", FAKE_TITLE), (FAKE_CLASS, "Instalace")]:
            with self.subTest(cls=cls, title=title):
                self.assertEqual(self.driver.windows(cls, title), [])

    def test_listed_until_destroyed(self):
        self.assertEqual(self.driver.windows(FAKE_CLASS), [self.fake])
        second = self.driver.fake_window(FAKE_CLASS, "druhé")
        self.assertEqual(set(self.driver.windows(FAKE_CLASS)), {self.fake, second})
        self.assertEqual(self.driver.windows(FAKE_CLASS, "druhé"), [second])
        second.destroy()
        self.fake.destroy()
        self.fake.wait_gone(timeout=5)
        self.assertFalse(self.fake.exists())
        self.assertEqual(self.driver.windows(FAKE_CLASS), [])
        with self.assertRaises(AssertionError) as failure:
            self.driver.wait_window(cls=FAKE_CLASS, timeout=0.3)
        self.assertIn(repr(FAKE_CLASS), str(failure.exception))

    def test_waiting_for_a_window_that_stays_fails_naming_the_windows_on_screen(self):
        with self.assertRaises(AssertionError) as failure:
            self.fake.wait_gone(timeout=0.3)
        self.assertIn(FAKE_TITLE, str(failure.exception))

    def test_a_second_driver_sees_the_window_and_can_close_it(self):
        with Driver() as other:
            seen = other.wait_window(cls=FAKE_CLASS, title=FAKE_TITLE, timeout=5)
            self.assertEqual(seen.hwnd, self.fake.hwnd)
            self.assertEqual((seen.name, seen.text), (FAKE_CLASS, FAKE_TITLE))
            own = other.fake_window(FAKE_CLASS, "jiný proces")
            self.assertNotEqual(own.pid, seen.pid)
            self.assertEqual(self.driver.windows(FAKE_CLASS, "jiný proces"), [own])
            # Only the owner's message loop can act on WM_CLOSE: the first
            # driver must be serving its windows while it waits for commands.
            seen.close()
            seen.wait_gone(timeout=5)
            self.assertFalse(self.fake.exists())
            with self.assertRaisesRegex(DriverError, "not a fake window of this driver"):
                self.driver.call("destroy", own.hwnd)

    def test_errors_are_answered_and_the_driver_goes_on(self):
        unknown = 0x7FFFFFF0
        cases = [
            (("window", unknown), "no window"),
            (("click", unknown), "no window"),
            (("type", unknown, "x"), "no window"),
            (("children", 1 << 40), "not a window handle"),
            (("window", "abc"), "not a number"),
            (("window",), "usage: window HWND"),
            (("wait_window", FAKE_CLASS, ""), "usage: wait_window CLASS TITLE TIMEOUT_MS"),
            (("select", self.fake.hwnd, 0), "neither a combo box nor a list box"),
            (("key", self.fake.hwnd, "NOSUCHKEY"), "unknown key"),
            (("keys", self.fake.hwnd, "ctrl+"), "unknown key"),
            (("keys", self.fake.hwnd, "meta+i"), "unknown modifier"),
            (("keys", unknown, "i"), "no window"),
            (("fake_keys", unknown), "no window"),
            (("fake_window", "", "x"), "needs a class name"),
            (("explode",), "unknown command"),
        ]
        for command, error in cases:
            with self.subTest(command=command):
                with self.assertRaisesRegex(DriverError, error):
                    self.driver.call(*command)
        with self.assertRaisesRegex(AssertionError, "expected a combo box or list box"):
            self.fake.select("Windows 7")
        self.assertEqual(self.fake.text, FAKE_TITLE)

    def test_chords_arrive_with_exactly_their_modifiers_held(self):
        chords = [("ctrl+i", "ctrl+I"), ("CTRL+Shift+i", "ctrl+shift+I"), ("alt+b", "alt+B"), ("i", "I"),
                  ("shift+f1", "shift+112"), ("ctrl+alt+shift+2", "ctrl+alt+shift+2"), ("RETURN", "13")]
        for chord, _ in chords:
            self.fake.keys(chord)
        expected = [received for _, received in chords]
        self.driver.wait_until(lambda: self.fake.received_keys() == expected, 5, f"the keys {expected}")

    def test_chords_go_to_the_window_named_after_bringing_it_forward(self):
        other = self.driver.fake_window(FAKE_CLASS, "druhé")
        self.addCleanup(other.destroy)
        self.driver.wait_until(lambda: self.driver.foreground() == other, 5, "the new window in the foreground")
        self.fake.keys("ctrl+i")
        self.assertEqual(self.driver.foreground(), self.fake)
        self.driver.wait_until(lambda: self.fake.received_keys() == ["ctrl+I"], 5, "the key in the named window")
        self.assertEqual(other.received_keys(), [])

    def test_a_window_that_is_gone_counts_as_gone(self):
        self.fake.destroy()
        self.fake.wait_gone(timeout=0)


class NotepadTest(E2ETestCase):
    """Wine's Notepad, a real program of another process with an edit control and a modal box."""

    def setUp(self):
        super().setUp()
        self.notepad = WineProgram.start("notepad.exe")
        self.addCleanup(self.notepad.kill)
        self.main = self.driver.wait_window(cls="Notepad", timeout=30)
        edits = [w for w in self.main.children() if w.cls.lower() == "edit"]
        self.assertEqual(len(edits), 1, self.main.children())
        self.edit = edits[0]

    def test_typed_text_reads_back_from_another_process(self):
        text = "Příliš žluťoučký kůň\túpěl\r\nďábelské ódy \\ \"uvozovky\""
        self.edit.type(text)
        self.assertEqual(self.edit.text, text)
        self.assertEqual(self.edit.info()["parent"], self.main.hwnd)

    def test_focus_and_foreground(self):
        self.driver.wait_until(lambda: self.main.focused() == self.edit, 5, "the edit to have the focus")
        self.assertIsNone(self.main.focused_name())
        self.driver.wait_until(lambda: self.driver.foreground() == self.main, 5, "Notepad in the foreground")

    def test_chords_type_into_the_focused_edit_with_shift_and_ctrl_held(self):
        self.driver.wait_until(lambda: self.main.focused() == self.edit, 5, "the edit to have the focus")
        for chord in ("shift+n", "o", "ctrl+a"):
            self.main.keys(chord)
        self.driver.wait_until(lambda: self.edit.text == "No", 5, "Shift to give a capital letter")
        # Ctrl+A selected the text, so the next key replaces it.
        self.main.keys("x")
        self.driver.wait_until(lambda: self.edit.text == "x", 5, "Ctrl+A to select everything")

    def test_a_typed_key_opens_the_save_question_which_a_click_answers(self):
        self.edit.key("A")
        self.driver.wait_until(lambda: self.edit.text == "a", 5, "the key to type an 'a'")

        self.main.close()
        question = self.driver.wait_window(cls="#32770", timeout=10)
        self.assertEqual(question.info()["owner"], self.main.hwnd)
        self.assertFalse(self.main.enabled)
        with self.assertRaisesRegex(DriverError, "disabled"):
            self.driver.call("type", self.edit.hwnd, "behind a modal box")

        question.key("ESCAPE")
        question.wait_gone(timeout=10)
        self.assertTrue(self.main.visible)

        self.main.close()
        question = self.driver.wait_window(cls="#32770", timeout=10)
        buttons = {w.info()["id"]: w for w in question.children() if w.cls.lower() == "button"}
        buttons[7].click()  # IDNO: leave without saving
        self.assertEqual(self.notepad.wait(timeout=10), 0)
        self.assertFalse(self.main.exists())


class WinecfgTest(E2ETestCase):
    """Wine's configuration dialog: a combo box whose parent reacts to a choice."""

    APPLY = 12321  # the property sheet's Apply button

    def setUp(self):
        super().setUp()
        self.winecfg = WineProgram.start("winecfg.exe")
        self.addCleanup(self.winecfg.kill)
        self.sheet = self.driver.wait_window(cls="#32770", timeout=30)

    def test_choosing_an_item_notifies_the_parent_and_escape_cancels(self):
        versions = [w for w in self.sheet.children() if w.cls.lower() == "combobox" and "Windows 7" in (w.items or [])]
        self.assertEqual(len(versions), 1, self.sheet.children())
        combo = versions[0]
        self.assertEqual(combo.items[combo.selected], combo.text)
        apply = next(w for w in self.sheet.children() if w.info()["id"] == self.APPLY)
        self.assertFalse(apply.enabled)
        with self.assertRaisesRegex(DriverError, "disabled"):
            apply.click()

        combo.select("Windows 7")
        self.assertEqual((combo.items[combo.selected], combo.text), ("Windows 7", "Windows 7"))
        self.driver.wait_until(lambda: apply.enabled, 5, "Apply enabled by the changed choice")
        with self.assertRaisesRegex(DriverError, "has only"):
            self.driver.call("select", combo.hwnd, len(combo.items))

        # Leaves the prefix as it was even if Cancel were to apply the choice.
        combo.select("Windows 10")
        self.sheet.key("ESCAPE")
        self.assertEqual(self.winecfg.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
