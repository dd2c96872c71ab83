"""Small worlds for the wizard's scenarios: the demo product beside the installer, a folder
holding a NORVIK.EXE of a chosen version, the catalogue on a web server on loopback, a
drive with too little free space and a folder that cannot be created.

Each fixture takes the running test and registers its own cleanup with it."""

import os
import re
import shutil
import ssl
import string
import struct
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

from harness import ROOT, WINE_RUN, installer_beside_description, pack_description, wine_prefix

sys.path.insert(0, str(ROOT / "tests" / "pure" / "http"))
from download_servers import Proxy, ProxyServer  # noqa: E402

DEMO_DESCRIPTION = ROOT / "demo" / "setup.xml"
DEMO_CATALOGUE = ROOT / "demo" / "dats.ini"
WORK = ROOT / "build" / "e2e-work"
# Where the start-up looks for the catalogue (its host is a build setting).
CATALOGUE_PATH = "/norvik/kt/NorvikInstall/DAT/dats.ini"
# The demo catalogue's variants live here; the proxy maps the name to loopback.
DOWNLOAD_HOST = ("dl.norvik.lan", 8080)
FIXED_FILE_INFO_SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def work_folder(test):
    """An empty folder of the test's own under build/, removed after the test."""
    WORK.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(dir=WORK))
    test.addCleanup(shutil.rmtree, folder, True)
    return folder


def windows_path(path):
    """How a Windows program in the session names a Linux path: Wine shows / as drive Z:."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def demo_description(**main):
    """demo/setup.xml with some elements of Main given other values, e.g. MinDiskFree="0"."""
    xml = DEMO_DESCRIPTION.read_text(encoding="utf-8")
    for name, value in main.items():
        xml, count = re.subn(rf"<{name}>[^<]*</{name}>", lambda _: f"<{name}>{value}</{name}>", xml)
        if count != 1:
            raise ValueError(f"demo/setup.xml has no single element {name} in Main")
    return xml


def demo_installer(test, **main):
    """A copy of the installer beside a setup.dat of the demo product (see demo_description)."""
    return installer_beside_description(test, demo_description(**main))


def demo_version():
    """The version of the program file that the demo installs, e.g. 3.1.0.0042."""
    return re.search(r"<Version>([^<]*)</Version>", DEMO_DESCRIPTION.read_text(encoding="utf-8")).group(1)


def _client_exe():
    path = os.environ.get("NORVIK_CLIENT_EXE")
    if not path:
        raise RuntimeError("NORVIK_CLIENT_EXE is not set: run the end-to-end tests through ctest")
    return Path(path)


def program_with_version(version):
    """The demo's Norvik.EXE with the fixed file version of its version resource set to
    version ("3.1.0.0041"), as an older or newer build of the client would carry it."""
    major, minor, release, build = (int(part) for part in version.split("."))
    data = bytearray(_client_exe().read_bytes())
    at = data.find(FIXED_FILE_INFO_SIGNATURE)
    if at < 0 or data.find(FIXED_FILE_INFO_SIGNATURE, at + 1) >= 0:
        raise ValueError(f"{_client_exe()} should carry exactly one VS_FIXEDFILEINFO")
    # Signature, structure version, then the file version's two doublewords.
    struct.pack_into("<II", data, at + 8, (major << 16) | minor, (release << 16) | build)
    return bytes(data)


def installed_folder(test, version):
    """A folder of the test's own holding NORVIK.EXE of that version and a file beside it, as
    an earlier installation leaves it; returns its Linux path."""
    folder = work_folder(test) / "Norvik"
    folder.mkdir()
    (folder / "NORVIK.EXE").write_bytes(program_with_version(version))
    (folder / "Norvik.INI").write_text("[Norvik]\r\n", encoding="ascii")
    return folder


def uncreatable_folder(test):
    """A folder path whose parent is a file: no one can create it. Returns its Linux path."""
    blocker = work_folder(test) / "soubor"
    blocker.write_text("not a folder\n", encoding="ascii")
    return blocker / "Norvik"


SQL_SERVER_KEY = "HKLM\\SOFTWARE\\Microsoft\\Microsoft SQL Server"


def _reg(*arguments):
    subprocess.run([str(WINE_RUN), "reg", *arguments], check=True, capture_output=True)


# Every prefix is a 64-bit Windows. Which view a bare `reg` reads depends on the
# loader that starts it (32-bit on one road, 64-bit on the other), so every
# registry check names its view: SQL Server installs itself in the 64-bit one.
SQL_SERVER_VIEW = "/reg:64"


def sql_server_instances():
    """The instance list that SQL Server's setup leaves in the 64-bit registry view."""
    query = subprocess.run([str(WINE_RUN), "reg", "query", SQL_SERVER_KEY, "/v", "InstalledInstances",
                            SQL_SERVER_VIEW], capture_output=True, text=True, errors="replace")
    return query.stdout


def forget_sql_servers():
    """Removes every registered SQL Server instance, in both registry views."""
    for view in ("/reg:32", "/reg:64"):
        subprocess.run([str(WINE_RUN), "reg", "delete", SQL_SERVER_KEY, "/f", view], capture_output=True)


def local_sql_server(test, instance):
    """The registry entries by which an installed SQL Server instance of that name is found on
    this computer, in the session's Wine prefix, removed after the test."""
    _reg("add", SQL_SERVER_KEY, "/v", "InstalledInstances", "/t", "REG_MULTI_SZ", "/d", instance, "/f",
         SQL_SERVER_VIEW)
    test.addCleanup(forget_sql_servers)
    _reg("add", f"{SQL_SERVER_KEY}\\{instance}\\MSSQLServer\\CurrentVersion", "/v", "CurrentVersion", "/d",
         "15.0.2000.5", "/f", SQL_SERVER_VIEW)


class SmallDrive:
    """A tmpfs of a few megabytes, mounted for the test and shown in the session's Wine
    prefix as a drive letter of its own."""

    def __init__(self, test, megabytes):
        if os.geteuid() != 0:
            test.skipTest("mounting a small drive needs root")
        self.mount_point = work_folder(test) / "drive"
        self.mount_point.mkdir()
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={megabytes}m", "tmpfs",
                                  str(self.mount_point)], capture_output=True, text=True)
        if mounted.returncode != 0:
            test.skipTest(f"cannot mount a tmpfs here: {mounted.stderr.strip()}")
        test.addCleanup(subprocess.run, ["umount", str(self.mount_point)], check=False)
        dosdevices = wine_prefix() / "dosdevices"
        free = [letter for letter in reversed(string.ascii_lowercase[3:25])
                if not os.path.lexists(dosdevices / f"{letter}:")]
        if not free:
            test.skipTest(f"no drive letter left in {dosdevices}")
        self.link = dosdevices / f"{free[0]}:"
        self.link.symlink_to(self.mount_point)
        test.addCleanup(self.link.unlink)
        self.letter = free[0].upper()

    def path(self, *parts):
        """A Windows path on the drive, e.g. path("Norvik") is "T:\\Norvik"."""
        return "\\".join([f"{self.letter}:", *parts])


class LastBytesLate(bytes):
    """A file whose last kilobyte the server sends a second after the rest."""

    held_back = 1024
    pause = 1.0


class _Files(BaseHTTPRequestHandler):
    """Answers HEAD and GET for the paths of its server's table, 404 for any other."""

    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        self.close_connection = True
        self.server.requests.append(f"{self.command} {self.path}")
        body = self.server.files.get(self.path.split("?")[0])
        self.send_response(200 if body is not None else 404)
        self.send_header("Content-Length", str(len(body or b"")))
        self.send_header("Connection", "close")
        self.end_headers()
        if body and not head:
            if isinstance(body, LastBytesLate):
                self.wfile.write(body[:-body.held_back])
                self.wfile.flush()
                time.sleep(body.pause)
                body = body[-body.held_back:]
            self.wfile.write(body)


def _certificate_for(host):
    """A self-signed certificate for the host, made once per build folder."""
    folder = WORK / "tls"
    folder.mkdir(parents=True, exist_ok=True)
    key, cert = folder / f"{host}.key", folder / f"{host}.crt"
    if not cert.exists():
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
                        "-subj", f"/CN={host}", "-addext", f"subjectAltName=DNS:{host}",
                        "-keyout", str(key), "-out", str(cert)], check=True, capture_output=True)
    return cert, key


def _maker_host():
    server = os.environ.get("NORVIK_MAKER_SERVER")
    if not server:
        raise RuntimeError("NORVIK_MAKER_SERVER is not set: run the end-to-end tests through ctest")
    return server.split("://", 1)[-1].rstrip("/")


class CatalogueServer:
    """The maker's web server, where the start-up fetches the catalogue over HTTPS, and the
    download server of the demo catalogue's variants, both on loopback behind a forward proxy
    that knows only those two names. Give `proxy` to the installer."""

    def __init__(self, test, catalogue, files, tls_files=None):
        """catalogue: the text of dats.ini; files: {path on dl.norvik.lan: bytes}; tls_files:
        {path on the maker's server: bytes} besides the catalogue."""
        self.requests = []
        plain = self._server(files)
        tls = self._server({CATALOGUE_PATH: catalogue.encode("utf-8"), **(tls_files or {})})
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*_certificate_for(_maker_host()))
        tls.socket = context.wrap_socket(tls.socket, server_side=True)
        routes = {DOWNLOAD_HOST: plain.server_address, (_maker_host(), 443): tls.server_address}
        proxy = ProxyServer(("127.0.0.1", 0), type("CatalogueProxy", (Proxy,), {"routes": routes}))
        for server in (plain, tls, proxy):
            threading.Thread(target=server.serve_forever, daemon=True).start()
            test.addCleanup(server.server_close)
            test.addCleanup(server.shutdown)
        self.proxy = f"http://127.0.0.1:{proxy.server_address[1]}"

    def _server(self, files):
        server = ThreadingHTTPServer(("127.0.0.1", 0), _Files)
        server.daemon_threads = True
        server.files = files
        server.requests = self.requests
        return server


def demo_catalogue_server(test, **main):
    """The demo's dats.ini with both its variants: the demo description as Norvik Quillo, and
    a Fenna-only variant of it; both with the elements of Main given (see demo_description)."""
    folder = work_folder(test)
    files = {}
    for path, xml in (("/demo/setup.dat", demo_description(**main)),
                      ("/demo/fenna/setup.dat", demo_description(OnlyVersion="true", TypInst="0", **main))):
        pack_description(xml, folder / "setup.dat")
        files[path] = (folder / "setup.dat").read_bytes()
    return CatalogueServer(test, DEMO_CATALOGUE.read_text(encoding="utf-8"), files)


# The demo's packages as build-demo made them for the Windows build under test.
DEMO_BUILD = ROOT / "build" / "demo"


def demo_installer_with_packages(test, **main):
    """demo_installer with the demo's packages beside it, where the installer looks first."""
    exe = demo_installer(test, **main)
    packages = sorted(DEMO_BUILD.glob("*.zip"))
    if not packages:
        raise RuntimeError(f"no packages in {DEMO_BUILD}: build the demo first (make build)")
    for package in packages:
        shutil.copy(package, exe.parent)
    return exe


def hold_file(test, path, mode):
    """A program of ours holding the file open until the test ends: "image" as Windows holds
    a running program (others may read or rename it, not write it), "exclusive" so that it
    can be neither read, renamed nor deleted."""
    marker = Path(f"{path}.held")
    holder = subprocess.Popen([str(WINE_RUN), os.environ["NORVIK_HOLD_FILE_EXE"], windows_path(path), mode],
                              stdin=subprocess.DEVNULL)

    def release():
        holder.kill()
        holder.wait()

    test.addCleanup(release)
    deadline = time.monotonic() + 30
    while not marker.exists():
        if holder.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError(f"the holding program could not open {path}")
        time.sleep(0.05)
    marker.unlink()


SHELL_FOLDERS_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"


def shell_folders(test):
    """The user's Desktop and Programs folders moved to folders of the test's own for as long
    as it runs; returns their Linux paths (desktop, programs)."""
    root = work_folder(test)
    moved = {"Desktop": root / "Desktop", "Programs": root / "Programs"}
    for value, folder in moved.items():
        folder.mkdir()
        query = subprocess.run([str(WINE_RUN), "reg", "query", SHELL_FOLDERS_KEY, "/v", value],
                               capture_output=True, text=True)
        previous = re.search(rf"{value}\s+REG_SZ\s+(.*)", query.stdout)
        if previous:
            test.addCleanup(_reg, "add", SHELL_FOLDERS_KEY, "/v", value, "/d", previous.group(1).strip(), "/f")
        _reg("add", SHELL_FOLDERS_KEY, "/v", value, "/d", windows_path(folder), "/f")
    return moved["Desktop"], moved["Programs"]


def folder_snapshot(folder, leave_out=("Backup",)):
    """Every file below the folder (but those in the first-level folders left out) as
    {relative path: (bytes, writable)}; Wine keeps a file's read-only attribute in its
    write permissions."""
    snapshot = {}
    for path in sorted(Path(folder).rglob("*")):
        relative = path.relative_to(folder)
        if path.is_file() and relative.parts[0] not in leave_out:
            snapshot[relative.as_posix()] = (path.read_bytes(), bool(path.stat().st_mode & 0o222))
    return snapshot


# A SQL Server source whose downloads take a while.
SLOW_SOURCE = f"http://{DOWNLOAD_HOST[0]}:{DOWNLOAD_HOST[1]}/sql"


class _Slow(BaseHTTPRequestHandler):
    """A large file sent slowly, so that a download can be watched and stopped."""

    protocol_version = "HTTP/1.1"
    size = 4 * 1024 * 1024

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Length", str(self.size))
        self.end_headers()
        if head:
            return
        chunk = b"\0" * (self.size // 256)
        try:
            for _ in range(256):
                self.wfile.write(chunk)
                self.wfile.flush()
                time.sleep(0.1)
        except OSError:
            pass


def slow_setup_source(test):
    """A web server on loopback that sends any file as 4 MiB over 26 s, behind a proxy that
    knows it as SLOW_SOURCE's host; returns the proxy's address for the installer."""
    origin = ThreadingHTTPServer(("127.0.0.1", 0), _Slow)
    origin.daemon_threads = True
    proxy = ProxyServer(("127.0.0.1", 0), type("SlowProxy", (Proxy,), {"routes": {DOWNLOAD_HOST: origin.server_address}}))
    for server in (origin, proxy):
        threading.Thread(target=server.serve_forever, daemon=True).start()
        test.addCleanup(server.server_close)
        test.addCleanup(server.shutdown)
    return f"http://127.0.0.1:{proxy.server_address[1]}"
