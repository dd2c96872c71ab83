"""Helpers for end-to-end scenarios: run the real installer under Wine and
operate its windows through NorvikDriver, a console program in the same Wine
session.

The driver reads one command per line (fields separated by tabs; a tab, line
break or backslash inside a field is written as \\t, \\n, \\r or \\\\) and
answers each with one JSON line: {"ok": true, ...} or {"ok": false, "error": ...}.

    wait_window CLASS TITLE TIMEOUT_MS  first visible top-level window that
                                        matches (empty CLASS or TITLE: any)
    wait_gone HWND TIMEOUT_MS           until the window is hidden or destroyed
    windows CLASS TITLE                 top-level windows, hidden ones too
    children HWND                       every descendant, parents first
    window HWND                         one window
    focus HWND                          focused window of the thread owning HWND
    foreground                          the foreground window
    click HWND                          posts BM_CLICK
    type HWND TEXT                      WM_SETTEXT
    key HWND KEY                        posts WM_KEYDOWN and WM_KEYUP
    keys HWND CHORD                     brings HWND's top-level window to the
                                        foreground and presses the chord
                                        ("ctrl+shift+i", "alt+b", "f1") through
                                        the system's input, into its focus
    select HWND INDEX                   combo or list box item, parent notified
    close HWND                          posts WM_CLOSE
    fake_window CLASS TITLE             a visible top-level window of the driver
    destroy HWND                        destroys one of those
    fake_keys HWND                      the keys one of those received, each
                                        with the modifiers held ("ctrl+I")
    quit

A window is described as {"hwnd", "parent", "owner", "pid", "class", "name"
(the form kit's name or null), "text", "id", "visible", "enabled", "rect",
"client"} (rectangles [left, top, right, bottom] in screen pixels), plus
"checked" for check boxes and radio buttons and "items" and "selected" for
combo and list boxes. Actions a user could not take (clicking a disabled or
hidden button, typing into a read-only edit) are answered with an error.
"""

import getpass
import hashlib
import json
import os
import queue
import re
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("NORVIK_ROOT") or Path(__file__).resolve().parents[2])
WINE_RUN = ROOT / "scripts" / "wine-run"

# Allowance on top of a command's own timeout for the pipe and, on the first
# command, for Wine to start the driver.
ANSWER_MARGIN_S = 30


def _exe_from_environment(variable):
    path = os.environ.get(variable)
    if not path:
        raise RuntimeError(f"{variable} is not set: run the end-to-end tests through ctest")
    return path


def _ms(seconds):
    return str(max(0, round(seconds * 1000)))


def _escape(field):
    return (str(field).replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


class DriverError(AssertionError):
    """The driver refused a command: a window that is gone, a disabled button."""

    def __init__(self, message, reason=""):
        super().__init__(message)
        self.reason = reason  # the driver's own words, empty when it did not answer


def _unless_timeout(error):
    return "" if error.reason.startswith("timed out") else f" ({error})"


class Driver:
    """One NorvikDriver process for the whole test class or module."""

    def __init__(self):
        self._process = subprocess.Popen(
            [str(WINE_RUN), _exe_from_environment("NORVIK_DRIVER_EXE")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self._answers = queue.Queue()
        threading.Thread(target=self._read_answers, daemon=True).start()

    def _read_answers(self):
        for line in self._process.stdout:
            self._answers.put(line)
        self._answers.put(None)

    def call(self, command, *arguments, timeout=0):
        """Sends one command and returns its answer; raises DriverError for an error answer."""
        if self._process.poll() is not None:
            raise DriverError(f"the driver has exited with code {self._process.returncode}")
        line = "\t".join([command, *map(_escape, arguments)]) + "\n"
        try:
            self._process.stdin.write(line.encode("utf-8"))
            self._process.stdin.flush()
        except OSError as error:
            raise DriverError(f"cannot send {command!r} to the driver: {error}") from None
        try:
            answer = self._answers.get(timeout=timeout + ANSWER_MARGIN_S)
        except queue.Empty:
            # A late answer would be taken for the next command's: this driver is done.
            self._process.kill()
            raise DriverError(f"the driver did not answer {command!r} in {timeout + ANSWER_MARGIN_S} s") from None
        if answer is None:
            raise DriverError(f"the driver ended while running {command!r}")
        result = json.loads(answer.decode("utf-8"))
        if not result["ok"]:
            raise DriverError(f"{command} {' '.join(map(str, arguments))}: {result['error']}", result["error"])
        return result

    def quit(self):
        if self._process.poll() is None:
            try:
                self.call("quit")
                self._process.wait(timeout=10)
            except (DriverError, OSError, subprocess.TimeoutExpired):
                self._process.kill()
                self._process.wait()
        self._process.stdin.close()
        self._process.stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.quit()

    def window(self, hwnd):
        return Window(self, hwnd)

    def wait_window(self, cls="", title="", timeout=10):
        """The first visible top-level window of that class and/or title."""
        try:
            answer = self.call("wait_window", cls, title, _ms(timeout), timeout=timeout)
        except DriverError as error:
            wanted = " and ".join(filter(None, [cls and f"class {cls!r}", title and f"title {title!r}"]))
            raise AssertionError(f"expected a visible window with {wanted or 'any class'} within {timeout} s"
                                 f"{_unless_timeout(error)}; {self.describe_screen()}") from None
        return Window(self, answer["window"]["hwnd"])

    def windows(self, cls="", title=""):
        """Top-level windows of that class and/or title, hidden ones too, topmost first."""
        return [Window(self, w["hwnd"]) for w in self.call("windows", cls, title)["windows"]]

    def foreground(self):
        described = self.call("foreground")["window"]
        return Window(self, described["hwnd"]) if described else None

    def process(self, pid):
        """The running process of that Windows process id: pid, program, and parent and parent_program
        (the process that started it; its program empty when it has ended)."""
        return self.call("process", pid)["process"]

    def fake_window(self, cls, title):
        """A visible top-level window owned by the driver, as another program's window would be."""
        return Window(self, self.call("fake_window", cls, title)["window"]["hwnd"])

    def wait_until(self, condition, timeout=10, what="the condition"):
        """Polls condition() until it is true; fails saying what was expected."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"expected {what} within {timeout} s; {self.describe_screen()}")
            time.sleep(0.05)

    def describe_screen(self):
        """The visible top-level windows, for failure messages."""
        try:
            shown = [w for w in self.call("windows", "", "")["windows"] if w["visible"]]
        except DriverError as error:
            return f"cannot list the windows: {error}"
        if not shown:
            return "no visible windows"
        return "visible windows: " + "; ".join(_one_line(w) for w in shown)


def _one_line(described):
    name = f" {described['name']}" if described["name"] and described["name"] != described["class"] else ""
    return f"{described['class']}{name} {described['text']!r} (hwnd {described['hwnd']}, pid {described['pid']})"


def _state(key, kind):
    """A property only some kinds of control have; asking another kind fails the test."""

    def read(window):
        info = window.info()
        if key not in info:
            raise AssertionError(f"expected {kind}, got {window!r} ({info['class']})")
        return info[key]

    return property(read)


class Window:
    """A window of any process in the Wine session; every property is read live."""

    def __init__(self, driver, hwnd):
        self.driver = driver
        self.hwnd = hwnd

    def __eq__(self, other):
        return isinstance(other, Window) and other.hwnd == self.hwnd

    def __hash__(self):
        return hash(self.hwnd)

    def __repr__(self):
        try:
            return f"<Window {_one_line(self.info())}>"
        except DriverError:
            return f"<Window {self.hwnd} (gone)>"

    def info(self):
        """Everything the driver knows about the window, as a dict."""
        return self.driver.call("window", self.hwnd)["window"]

    cls = property(lambda self: self.info()["class"])
    name = property(lambda self: self.info()["name"])
    text = property(lambda self: self.info()["text"])
    visible = property(lambda self: self.info()["visible"])
    enabled = property(lambda self: self.info()["enabled"])
    rect = property(lambda self: tuple(self.info()["rect"]))
    client_rect = property(lambda self: tuple(self.info()["client"]))
    checked = _state("checked", "a check box or radio button")
    items = _state("items", "a combo box or list box with texts")
    selected = _state("selected", "a combo box or list box")
    pid = property(lambda self: self.info()["pid"])

    def exists(self):
        """Whether the window has not been destroyed (hidden windows exist too)."""
        try:
            self.info()
            return True
        except DriverError as error:
            if error.reason.startswith("no window"):
                return False
            raise

    def children(self):
        """Every descendant, parents before their children."""
        return [Window(self.driver, w["hwnd"]) for w in self.driver.call("children", self.hwnd)["windows"]]

    def control(self, name, timeout=5):
        """The descendant the form kit named so, waiting for it to be created."""
        deadline = time.monotonic() + timeout
        while True:
            described = self.driver.call("children", self.hwnd)["windows"]
            for w in described:
                if w["name"] == name:
                    return Window(self.driver, w["hwnd"])
            if time.monotonic() > deadline:
                names = ", ".join(w["name"] or f"({w['class']})" for w in described) or "none"
                raise AssertionError(f"expected a control named {name!r} in {self!r}; its controls: {names}")
            time.sleep(0.05)

    def focused(self):
        """The window that has the keyboard focus in this window's thread, or None."""
        described = self.driver.call("focus", self.hwnd)["window"]
        return Window(self.driver, described["hwnd"]) if described else None

    def focused_name(self):
        """The kit name of the focused control, or None."""
        described = self.driver.call("focus", self.hwnd)["window"]
        return described["name"] if described else None

    def click(self):
        self.driver.call("click", self.hwnd)

    def type(self, text):
        self.driver.call("type", self.hwnd, text)

    def key(self, key):
        """Presses a key: RETURN, ESCAPE, TAB, SPACE, F1, a letter, or a virtual-key number."""
        self.driver.call("key", self.hwnd, key)

    def keys(self, chord):
        """Presses a chord such as "ctrl+i", "ctrl+shift+i" or "alt+b" as a user's keyboard does:
        this window's top-level window comes to the foreground and its focused control gets
        the key, with the modifiers held for the window's keyboard state."""
        self.driver.call("keys", self.hwnd, chord)

    def received_keys(self):
        """The keys a window made by Driver.fake_window received, e.g. ["ctrl+shift+I"]."""
        return self.driver.call("fake_keys", self.hwnd)["keys"]

    def select(self, item):
        """Chooses an item of a combo or list box by index or by its text."""
        if isinstance(item, str):
            items = self.items
            if item not in items:
                raise AssertionError(f"expected an item {item!r} in {self!r}; its items: {items}")
            item = items.index(item)
        self.driver.call("select", self.hwnd, item)

    def close(self):
        self.driver.call("close", self.hwnd)

    def destroy(self):
        """Destroys a window made by Driver.fake_window."""
        self.driver.call("destroy", self.hwnd)

    def colours(self):
        """The distinct colours the display shows where the window is, as (r, g, b) tuples."""
        return screen_colours(self.rect)

    def wait_gone(self, timeout=10):
        """Waits until the window is hidden or destroyed."""
        try:
            self.driver.call("wait_gone", self.hwnd, _ms(timeout), timeout=timeout)
        except DriverError as error:
            raise AssertionError(f"expected {self!r} to go within {timeout} s{_unless_timeout(error)}; "
                                 f"{self.driver.describe_screen()}") from None


def screen_colours(rect):
    """The distinct colours the session's display shows in a rectangle of screen pixels, as
    (r, g, b) tuples. Wine's virtual desktop fills the display from its top left corner, so
    Windows screen coordinates are the display's."""
    left, top, right, bottom = rect
    screen = subprocess.run(["import", "-display", os.environ["DISPLAY"], "-window", "root", "png:-"],
                            check=True, capture_output=True).stdout
    listing = subprocess.run(["convert", "png:-", "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                              "-unique-colors", "txt:-"], input=screen, check=True, capture_output=True).stdout
    # Lines such as "0,0: (255,0,0)  #FF0000  red" after a "# ImageMagick" heading.
    return {tuple(int(part) for part in line.split("(", 1)[1].split(")", 1)[0].split(",")[:3])
            for line in listing.decode("ascii").splitlines() if not line.startswith("#")}


class WineProgram:
    """A Windows program running in the background through scripts/wine-run."""

    def __init__(self, process, command, report=None):
        self._process = process
        self.command = command
        self._report = report

    @classmethod
    def start(cls, exe, *args, cwd=None, env=None, stderr=None, whole_exit_code=False, limited=False):
        """env: the whole environment of scripts/wine-run, as subprocess takes it; stderr: where Wine's
        messages go, as subprocess takes it; whole_exit_code: run it through ExitCodeReporter, so that
        wait() gives all 32 bits; limited: also without administrator rights (the limited token linked
        to Wine's elevated one)."""
        command = [str(exe), *map(str, args)]
        report = None
        launcher = []
        if whole_exit_code or limited:
            handle, name = tempfile.mkstemp(prefix="exit-code-", suffix=".txt")
            os.close(handle)
            report = Path(name)
            launcher = [_exe_from_environment("NORVIK_EXIT_REPORTER_EXE"), *(["--limited"] if limited else []),
                        "Z:" + name.replace("/", "\\")]
        process = subprocess.Popen([str(WINE_RUN), *launcher, *command], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                   stderr=stderr)
        return cls(process, command, report)

    @property
    def running(self):
        return self._process.poll() is None

    def wait(self, timeout=30):
        """The exit code (as Unix carries it, modulo 256, unless started with whole_exit_code);
        fails and kills the program on timeout."""
        try:
            code = self._process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError(f"expected {self.command} to exit within {timeout} s") from None
        if self._report is None:
            return code
        reported = self._report.read_text().strip()
        self._report.unlink()
        if not reported.isdigit():
            raise AssertionError(f"expected ExitCodeReporter to report the exit code of {self.command}; "
                                 f"it exited with {code} and reported {reported!r}")
        return int(reported)

    def kill(self):
        if self.running:
            self._process.kill()
        self._process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()


# Where an installer's web requests go unless a test gives it a proxy of its own: a
# loopback port nobody listens on, so that no request ever leaves the machine.
NO_NETWORK_PROXY = "http://127.0.0.1:9"


CONNECTIONS_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections"


def set_internet_proxy(proxy):
    """The Wine user's Internet settings name `proxy` (http://host:port) as the manual proxy for
    every address, stored as the Internet options store it: DefaultConnectionSettings (version,
    counter, flags, then proxy, bypass list and script address with their lengths), the only
    value Wine's WinHTTP reads."""
    server = proxy.split("://", 1)[-1].encode()
    manual_proxy = 2
    value = struct.pack("<IIII", 0x46, 1, manual_proxy, len(server)) + server + struct.pack("<II", 0, 0) + bytes(32)
    subprocess.run([str(WINE_RUN), "reg", "add", CONNECTIONS_KEY, "/v", "DefaultConnectionSettings",
                    "/t", "REG_BINARY", "/d", value.hex(), "/f"], check=True, capture_output=True)


class Installer(WineProgram):
    """NorvikInstall.exe, the one NORVIK_INSTALL_EXE names. It downloads through the proxy of the
    user's Internet settings, which name `proxy` for its run."""

    @classmethod
    def start(cls, *args, cwd=None, exe=None, proxy=NO_NETWORK_PROXY, env=None, stderr=None, whole_exit_code=False,
              limited=False):
        set_internet_proxy(proxy)
        return super().start(exe or _exe_from_environment("NORVIK_INSTALL_EXE"), *args, cwd=cwd, env=env,
                             stderr=stderr, whole_exit_code=whole_exit_code, limited=limited)


DESKTOP_KEY = "HKCU\\Control Panel\\Desktop"


def set_logical_dpi(dpi):
    """Programs started afterwards see this DPI (144 is 150 % display scaling); None goes back
    to Wine's default of 96."""
    command = (["reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"] if dpi
               else ["reg", "delete", DESKTOP_KEY, "/v", "LogPixels", "/f"])
    subprocess.run([str(WINE_RUN), *command], check=dpi is not None, capture_output=True)


def wine_prefix():
    if os.environ.get("NORVIK_WINEPREFIX"):
        return Path(os.environ["NORVIK_WINEPREFIX"])
    # The scripts name the prefix, which differs by Windows target.
    prefix = subprocess.run(["bash", "-c", 'source "$1" && echo "$WINEPREFIX"', "-", ROOT / "scripts" / "wine-env"],
                            check=True, capture_output=True, text=True)
    return Path(prefix.stdout.strip())


def temp_folder():
    """The Wine user's temporary folder (C:\\users\\<user>\\Temp), where the installer logs."""
    users = wine_prefix() / "drive_c" / "users"
    own = users / getpass.getuser() / "Temp"
    if own.is_dir():
        return own
    found = sorted(users.glob("*/Temp"))
    if not found:
        raise AssertionError(f"expected a user's Temp folder under {users}")
    return found[0]


INSTALL_LOG = "NorvikInst*.log"
ERROR_LOG = "NorvikErrorInst*.log"


def log_files(pattern):
    """Log files matching the pattern in the temporary folder, oldest first."""
    return sorted(temp_folder().glob(pattern), key=lambda p: (p.stat().st_mtime_ns, p.name))


def newest_log(pattern=INSTALL_LOG):
    files = log_files(pattern)
    return files[-1] if files else None


def read_log(path):
    """The log's text exactly as written: CRLF line ends and lone CRs kept."""
    return Path(path).read_bytes().decode("cp1250")


def newest_log_text(pattern=INSTALL_LOG):
    """The text of the newest log; fails when there is none."""
    path = newest_log(pattern)
    if path is None:
        raise AssertionError(f"expected a log {pattern} in {temp_folder()}; "
                             f"it holds: {sorted(p.name for p in temp_folder().iterdir())}")
    return read_log(path)


def clear_logs():
    for pattern in (INSTALL_LOG, ERROR_LOG):
        for path in log_files(pattern):
            path.unlink()


class E2ETestCase(unittest.TestCase):
    """A driver shared by the class's tests, logs cleared before each test,
    and installers started through start_installer killed after it."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.driver = Driver()
        cls.addClassCleanup(cls.driver.quit)

    def setUp(self):
        super().setUp()
        clear_logs()

    def start_installer(self, *args, cwd=None, exe=None, proxy=NO_NETWORK_PROXY, env=None, stderr=None,
                        whole_exit_code=False, limited=False):
        installer = Installer.start(*args, cwd=cwd, exe=exe, proxy=proxy, env=env, stderr=stderr,
                                    whole_exit_code=whole_exit_code, limited=limited)
        self.addCleanup(installer.kill)
        return installer


CONTAINER_PASSWORD = os.environ.get("NORVIK_CONTAINER_PASSWORD", "_PackMarble9_")


def description_xml(**main):
    """A small installation description; keyword arguments become elements of Main."""
    values = {"InstallLang": "CZ", "InstallDir": "C:\\Norvik", "VersionProd": "1", **main}
    elements = "".join(f"<{name}>{value}</{name}>" for name, value in values.items())
    return (f'<?xml version="1.0" encoding="UTF-8"?><Setup><Main>{elements}</Main>'
            f"<ZipFiles><ZipFile><FileName>Base</FileName><TypInstalace>2</TypInstalace></ZipFile></ZipFiles>"
            f"</Setup>")


def installer_beside_description(test, xml=None, program="NORVIK_INSTALL_EXE"):
    """A folder of the test's own holding a copy of the installer and, unless xml is None, a
    setup.dat with that description, as the maker ships them; returns the copy's path.
    program: the environment variable naming the installer to copy (NORVIK_FORCED_ERROR_EXE
    for the test build whose F12 throws an error no handler catches)."""
    work = ROOT / "build" / "e2e-work"
    work.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(dir=work))
    test.addCleanup(shutil.rmtree, folder, True)
    exe = folder / "NorvikInstall.exe"
    shutil.copy(_exe_from_environment(program), exe)
    if xml is not None:
        pack_description(xml, folder / "setup.dat")
    return exe


DEMO_PACKAGES = ROOT / "build" / "demo"
DEMO_MAKER_KEY = ROOT / "demo" / "signing" / "demo-maker.key"


def with_package_hashes(xml, packages):
    """The description with the SHA-256 of each package it names that lies in the folder packages."""
    def hashed(match):
        name = re.search(r"<FileName>([^<]*)</FileName>", match.group(0))
        file_name = name.group(1) if name else ""
        if "." not in file_name.replace("\\", "/").rsplit("/", 1)[-1]:
            file_name += ".zip"
        package = Path(packages) / file_name
        if not name or not package.is_file():
            return match.group(0)
        digest = hashlib.sha256(package.read_bytes()).hexdigest()
        return match.group(0)[:-len("</ZipFile>")] + f"<Sha256>{digest}</Sha256></ZipFile>"
    return re.sub(r"<ZipFile>.*?</ZipFile>", hashed, xml, flags=re.S)


def pack_description(xml, target, packages=DEMO_PACKAGES, key=DEMO_MAKER_KEY):
    """Writes a setup.dat container holding the description at target, as the maker ships it: with
    the hashes of the packages it finds in the folder packages, signed by minisign with the key
    (the demo's, which the installer of the tests trusts); key=None leaves it unsigned."""
    with tempfile.TemporaryDirectory(dir=Path(target).parent) as source:
        (Path(source) / "setup.dat").write_text(with_package_hashes(xml, packages), encoding="utf-8")
        entries = ["setup.dat"]
        if key is not None:
            subprocess.run(["minisign", "-S", "-s", str(key), "-m", "setup.dat"], cwd=source, check=True,
                           stdout=subprocess.DEVNULL)
            entries.append("setup.dat.minisig")
        subprocess.run(["zip", "-q", "-P", CONTAINER_PASSWORD, "container.zip", *entries], cwd=source, check=True)
        (Path(source) / "container.zip").rename(target)
