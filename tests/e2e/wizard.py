"""The wizard window as a user sees it: its pages, its button bar and its folder field,
found by the names the form gives its controls."""

import time

PAGES = ("tsJazyk", "tsLicence", "tsSQLVolba", "tsSQL", "tsSQLInstall", "tsZaloha", "tsCopyFiles", "tsUkonceni",
         "tsObnova", "tsSQLNet", "tsVolbaSW")
BUTTONS = ("btnUpdate", "btnNext", "btnInstalovat", "btnStopDownload", "btnOK", "btnBack", "btnStop", "btnPrevious")
HEADER_TITLES = ("lblObrazovkaInfov2", "lblObrazovkaInfov3", "lblObrazovkaInfov3Fenna")
STOP_QUESTION = "Přerušit instalaci ? "


def close_wizard(window, answer="OKBtn"):
    """Closes the wizard window as a user does, with its close box, and answers the stop
    question: OKBtn is Yes (the program ends), CancelBtn is No (the wizard stays)."""
    window.close()
    question = window.driver.wait_window(cls="TFMessage", title="Dotaz")
    if question.control("lbZprava").text != STOP_QUESTION:
        raise AssertionError(f"expected the stop question {STOP_QUESTION!r}, got {question.control('lbZprava').text!r}")
    question.control(answer).click()
    question.wait_gone()


class Wizard:
    def __init__(self, window):
        self.window = window
        self.driver = window.driver

    def control(self, name):
        return self.window.control(name)

    def _described(self):
        return self.driver.call("children", self.window.hwnd)["windows"]

    def active_page(self):
        """The one page of pgcInstall that is shown; fails when there is not exactly one."""
        shown = [w["name"] for w in self._described() if w["name"] in PAGES and w["visible"]]
        if len(shown) != 1:
            raise AssertionError(f"expected exactly one page shown, got {shown}")
        return shown[0]

    def wait_page(self, page, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            shown = [w["name"] for w in self._described() if w["name"] in PAGES and w["visible"]]
            if shown == [page]:
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"expected the page {page} within {timeout} s, the wizard shows {shown}; "
                                     f"{self.driver.describe_screen()}")
            time.sleep(0.05)

    def visible_buttons(self):
        return {w["name"] for w in self._described() if w["name"] in BUTTONS and w["visible"]}

    def header_titles(self):
        """The title of the three header variants, which always say the same."""
        return {self.control(name).text for name in HEADER_TITLES}

    def next(self, then=None):
        self.control("btnNext").click()
        if then:
            self.wait_page(then)

    def previous(self, then):
        self.control("btnPrevious").click()
        self.wait_page(then)

    def set_folder(self, path):
        """Types the target folder; the version check follows the text at once."""
        self.control("edDir").type(str(path))

    def to_sql_choice(self, folder):
        """From the language page through the folder page (with that folder) to tsSQLVolba."""
        self.next(then="tsLicence")
        self.set_folder(folder)
        self.next(then="tsSQLVolba")
