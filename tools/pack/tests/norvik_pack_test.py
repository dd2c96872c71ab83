#!/usr/bin/env python3
"""NorvikPack end to end: the real tool packs a small product, checks it, and
is shown broken products; 7-Zip reads what it writes.

Environment:
  NORVIK_PACK                the tool; a .exe is run under scripts/wine-run
  NORVIK_ROOT                the source tree
  NORVIK_CONTAINER_PASSWORD  the build's container password
"""
import hashlib
import hmac
import http.server
import os
import pathlib
import random
import re
import shutil
import subprocess
import tempfile
import threading
import unittest
import zipfile
import zlib
from urllib.parse import unquote, urlsplit

TOOL = pathlib.Path(os.environ["NORVIK_PACK"])
ROOT = pathlib.Path(os.environ["NORVIK_ROOT"])
CONTAINER_PASSWORD = os.environ["NORVIK_CONTAINER_PASSWORD"]
UNDER_WINE = TOOL.suffix.lower() == ".exe"

# Upper and lower case letters and digits: the shifted form has C1 controls, Latin-1 letters and ASCII.
PACKAGE_PASSWORD = "Kavrin7demo"
OTHER_PASSWORD = "OTHER"
# Czech letters, which code page 1250 holds and UTF-8 writes otherwise; and a
# Spanish letter, which 1250 lacks (Windows would turn it into a plain "n").
CZECH_PASSWORD = "Heslo-žluťoučký"
UNREPRESENTABLE_PASSWORD = "Jalapeño-7"
WEB_HOST = "dl.norvik.lan:8080"

# FileName in the description, package file, {entry: content}; None marks a folder.
PACKAGES = [
    ("Základ", "Základ.zip", {
        "System/": None,
        "System/Norvik.ini": b"[Norvik]\r\nEdice=Demo\r\n",
        "Help/": None,
        "Help/cs/": None,
        "Help/cs/index.html": "<html><body>Nápověda</body></html>".encode(),
        "Příliš žluťoučký kůň.txt": "úpěl ďábelské ódy".encode(),
        "Prázdná/": None,
    }),
    ("Zemmet.zip", "Zemmet.zip", {"Zemmet.ini": b"[Zemmet]\r\nPort=8088\r\n", "www/": None,
                                  "www/index.html": b"<html></html>"}),
    ("LangEN.zip", "LangEN.zip", {"Help/": None, "Help/en/": None, "Help/en/index.html": b"<html>Help</html>"}),
    ("Data.zip", "Data.zip", {"Data.bin": random.Random(7).randbytes(200_000)}),
    ("Help.zip", "Help.zip", {"Readme.txt": b"Read me.\r\n" * 50}),
]


def shifted(password):
    return "".join(chr(ord(c) + 64) for c in password)


def description_xml(password=PACKAGE_PASSWORD, zip_files=None):
    if zip_files is None:
        zip_files = "".join(
            f"<ZipFile><FileName>{name}</FileName><TypInstalace>{kind}</TypInstalace>"
            + ("<DirInstall>Zemmet</DirInstall>" if name.startswith("Zemmet") else "")
            + ("<Jazyk>true</Jazyk><JazykKod>EN</JazykKod>" if name.startswith("Lang") else "")
            + "</ZipFile>"
            for kind, (name, _, _) in enumerate(PACKAGES))
        zip_files = f"<ZipFiles>{zip_files}</ZipFiles>"
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<Setup><Main><Password>{shifted(password)}</Password>'
            f"<InstallLang>CZ</InstallLang><InstallDir>C:\\Norvik Test</InstallDir><Version>3.1.0.0042</Version>"
            f"<TechSupport>podpora@norvik.lan</TechSupport></Main>{zip_files}</Setup>\n").encode()


def tool_argument(argument):
    if isinstance(argument, pathlib.Path) and UNDER_WINE:
        return "Z:" + str(argument).replace("/", "\\")
    return str(argument)


def run(*command, cwd=None):
    return subprocess.run([str(c) for c in command], cwd=cwd, check=True, capture_output=True)


def write_tree(folder, entries):
    for name, content in entries.items():
        path = folder / name
        if content is None:
            path.mkdir(parents=True, exist_ok=True)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content)


def seven_zip_entries(archive, password):
    """{path: method} as 7-Zip lists the archive."""
    listing = run("7z", "l", "-slt", "-p" + password, archive).stdout.decode()
    entries, path = {}, None
    for line in listing.splitlines():
        if line.startswith("Path = ") and path is not None:
            path = line[len("Path = "):]
        elif line.startswith("----------"):
            path = ""
        elif line.startswith("Method = ") and path:
            entries[path] = line[len("Method = "):]
    return entries


class ToolTestCase(unittest.TestCase):
    SECRETS = [PACKAGE_PASSWORD, shifted(PACKAGE_PASSWORD), CONTAINER_PASSWORD, OTHER_PASSWORD,
               CZECH_PASSWORD, shifted(CZECH_PASSWORD), UNREPRESENTABLE_PASSWORD, shifted(UNREPRESENTABLE_PASSWORD)]

    def tool(self, *arguments, env=None, program=TOOL):
        """Runs NorvikPack (program: a copy of it); whatever it prints never holds a password."""
        command = ([ROOT / "scripts" / "wine-run"] if UNDER_WINE else []) + [program]
        result = subprocess.run([str(c) for c in command] + [tool_argument(a) for a in arguments],
                                capture_output=True, encoding="utf-8", errors="replace", timeout=300,
                                env=env)
        output = result.stdout + result.stderr
        for secret in self.SECRETS:
            self.assertNotIn(secret, output, f"NorvikPack printed a password: {arguments}")
        return result

    def problems(self, result):
        return [line for line in result.stderr.splitlines() if line.startswith("NorvikPack: ")]

    def make_product(self, folder):
        """setup.dat and one package per PACKAGES row, made by the tool."""
        folder.mkdir(parents=True)
        (folder / "setup.xml").write_bytes(description_xml())
        result = self.tool("pack-setup", folder / "setup.xml", folder / "setup.dat")
        self.assertEqual(result.returncode, 0, result.stderr)
        for _, package, entries in PACKAGES:
            source = folder / "sources" / package
            write_tree(source, entries)
            result = self.tool("pack-package", source, folder / package, "--password-from", folder / "setup.dat")
            self.assertEqual(result.returncode, 0, result.stderr)
        shutil.rmtree(folder / "sources")
        (folder / "setup.xml").unlink()


class PackedProductTest(ToolTestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp(prefix="norvik-pack-"))
        cls.product = cls.work / "product"
        cls().make_product(cls.product)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_check_passes_beside_setup_dat_and_with_a_folder_source(self):
        for source in ([], ["--source", self.product]):
            with self.subTest(source=source):
                result = self.tool("check", self.product / "setup.dat", "--public-key", "none", *source)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(self.problems(result), [])
                self.assertIn("Password         (set, not shown)", result.stdout)
                self.assertIn("Version          3.1.0.0042", result.stdout)
                self.assertRegex(result.stdout, r"Zemmet\.zip +tiFennaUpdate \(1\) +Zemmet +- +no")
                self.assertRegex(result.stdout, r"LangEN\.zip +tiPradel \(2\) +\(target folder\) +pack EN +no")
                self.assertIn("OK  Základ.zip: 3 files, 4 folders", result.stdout)
                self.assertIn("check: all 5 packages are there and open with the package password", result.stdout)

    def test_seven_zip_reads_a_package_with_the_password(self):
        package = self.product / "Základ.zip"
        tested = subprocess.run(["7z", "t", "-p" + PACKAGE_PASSWORD, str(package)], capture_output=True, text=True)
        self.assertEqual(tested.returncode, 0, tested.stdout + tested.stderr)
        self.assertIn("Everything is Ok", tested.stdout)
        entries = seven_zip_entries(package, PACKAGE_PASSWORD)
        expected = {name.rstrip("/") for name in PACKAGES[0][2]}
        self.assertEqual(set(entries), expected)
        files = {name for name, content in PACKAGES[0][2].items() if content is not None}
        for name in files:
            self.assertEqual(entries[name], "AES-256 Deflate:Maximum", name)
        wrong = subprocess.run(["7z", "t", "-p" + OTHER_PASSWORD, str(package)], capture_output=True, text=True)
        self.assertNotEqual(wrong.returncode, 0)

    def test_setup_dat_holds_the_description_unchanged_under_the_container_password(self):
        entries = seven_zip_entries(self.product / "setup.dat", CONTAINER_PASSWORD)
        self.assertEqual(entries, {"setup.dat": "AES-256 Deflate:Maximum"})
        extracted = run("7z", "e", "-so", "-p" + CONTAINER_PASSWORD, self.product / "setup.dat").stdout
        self.assertEqual(extracted, description_xml())

    def test_check_reports_each_broken_package_once(self):
        broken = self.work / "broken"
        shutil.copytree(self.product, broken)
        (broken / "LangEN.zip").unlink()
        (broken / "Zemmet.zip").unlink()
        source = self.work / "zemmet-other-password"
        write_tree(source, PACKAGES[1][2])
        run("7z", "a", "-tzip", "-p" + OTHER_PASSWORD, "-mem=AES256", broken / "Zemmet.zip", ".", cwd=source)
        base = (broken / "Základ.zip").read_bytes()
        (broken / "Základ.zip").write_bytes(base[:len(base) // 2])
        data = bytearray((broken / "Data.zip").read_bytes())
        data[len(data) // 2] ^= 0x01
        (broken / "Data.zip").write_bytes(bytes(data))

        result = self.tool("check", broken / "setup.dat", "--public-key", "none", "--source", broken)
        self.assertEqual(result.returncode, 1)
        problems = self.problems(result)
        expected = [
            ("Základ.zip", ": damaged archive: "),
            ("Zemmet.zip", ": wrong password: "),
            ("LangEN.zip", ": not in "),
            ("Data.zip", ": damaged archive: "),
        ]
        self.assertEqual(len(problems), len(expected) + 1, result.stderr)
        for line, (package, cause) in zip(problems, expected):
            self.assertIn(package + cause, line)
        self.assertTrue(problems[0].startswith("NorvikPack: package Základ.zip"))
        self.assertTrue(problems[2].startswith("NorvikPack: missing package LangEN.zip"))
        self.assertEqual(problems[-1], "NorvikPack: check: 4 of 5 packages have problems")
        self.assertIn("OK  Help.zip", result.stdout)

    def test_check_fetches_packages_from_a_web_source(self):
        # The installer's web-address test takes letters of the English alphabet only.
        web = self.work / "web"
        web.mkdir()
        ascii_packages = [row for row in PACKAGES if row[1].isascii()]
        zip_files = "".join(f"<ZipFile><FileName>{name}</FileName></ZipFile>" for name, _, _ in ascii_packages)
        (web / "setup.xml").write_bytes(description_xml(zip_files=f"<ZipFiles>{zip_files}</ZipFiles>"))
        self.assertEqual(self.tool("pack-setup", web / "setup.xml", web / "setup.dat").returncode, 0)
        with WebSource(self.work) as proxy:
            env = {name: value for name, value in os.environ.items() if name.lower() != "no_proxy"}
            env.update(http_proxy=proxy, HTTP_PROXY=proxy)
            cases = [
                ("product", web / "setup.dat", 0, []),
                ("elsewhere", web / "setup.dat", 1,
                 [f"package {package}: cannot download http://{WEB_HOST}/elsewhere/{package}: HTTP/1.0 404"
                  for _, package, _ in ascii_packages]),
                ("product", self.product / "setup.dat", 1,
                 [f"package Základ.zip: cannot download http://{WEB_HOST}/product/Základ.zip: "
                  "the installer does not take it for a web address"]),
            ]
            for folder, setup_dat, returncode, problems in cases:
                with self.subTest(folder=folder, setup_dat=setup_dat.parent.name):
                    result = self.tool("check", setup_dat, "--public-key", "none", "--source",
                                       f"http://{WEB_HOST}/{folder}", env=env)
                    self.assertEqual(result.returncode, returncode, result.stdout + result.stderr)
                    reported = self.problems(result)[:-1]
                    self.assertEqual(len(reported), len(problems), result.stderr)
                    for line, problem in zip(reported, problems):
                        self.assertIn(problem, line)
                    if not problems:
                        self.assertIn("check: all 4 packages are there", result.stdout)


class SignedProductTest(ToolTestCase):
    """Keys, signatures and package hashes, against Debian's minisign."""

    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="norvik-pack-"))
        self.make_product(self.work / "product")
        (self.work / "product" / "setup.xml").write_bytes(description_xml())
        result = self.tool("keygen", self.work / "maker.key", self.work / "maker.pub")
        self.assertEqual(result.returncode, 0, result.stderr)

    def tearDown(self):
        shutil.rmtree(self.work)

    def signed_product(self):
        product = self.work / "product"
        result = self.tool("pack-setup", product / "setup.xml", product / "setup.dat", "--packages", product,
                           "--key", self.work / "maker.key")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("with their SHA-256, AES-256, signed", result.stdout)
        return product / "setup.dat"

    def contents(self, setup_dat):
        folder = self.work / "contents"
        shutil.rmtree(folder, ignore_errors=True)
        run("7z", "x", "-p" + CONTAINER_PASSWORD, "-o" + str(folder), setup_dat)
        return folder

    def test_keys_made_here_and_by_minisign_sign_for_each_other(self):
        message = self.work / "message.txt"
        message.write_bytes(b"the maker's words\n")
        run("minisign", "-S", "-s", self.work / "maker.key", "-m", message)
        run("minisign", "-V", "-H", "-p", self.work / "maker.pub", "-m", message)

        run("minisign", "-G", "-W", "-p", self.work / "other.pub", "-s", self.work / "other.key")
        setup_dat = self.signed_product()
        self.assertEqual(self.tool("sign", setup_dat, "--key", self.work / "other.key").returncode, 0)
        contents = self.contents(setup_dat)
        run("minisign", "-V", "-H", "-p", self.work / "other.pub", "-m", contents / "setup.dat",
            "-x", contents / "setup.dat.minisig")
        self.assertEqual(self.tool("check", setup_dat, "--public-key", self.work / "other.pub").returncode, 0)

    def test_pack_setup_hashes_every_package_and_minisign_accepts_its_signature(self):
        setup_dat = self.signed_product()
        contents = self.contents(setup_dat)
        verified = run("minisign", "-V", "-H", "-p", self.work / "maker.pub", "-m", contents / "setup.dat",
                       "-x", contents / "setup.dat.minisig").stdout.decode()
        self.assertIn("file:setup.dat\thashed", verified)
        xml = (contents / "setup.dat").read_bytes()
        stated = [match.decode() for match in re.findall(rb"<Sha256>([0-9a-f]{64})</Sha256>", xml)]
        self.assertEqual(stated, [hashlib.sha256((self.work / "product" / package).read_bytes()).hexdigest()
                                  for _, package, _ in PACKAGES])
        self.assertEqual(re.sub(rb"<Sha256>[0-9a-f]{64}</Sha256>", b"", xml), description_xml(),
                         "nothing but the hashes is added")

        again = self.tool("pack-setup", contents / "setup.dat", self.work / "again.dat", "--packages",
                          self.work / "product", "--key", self.work / "maker.key")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual((self.contents(self.work / "again.dat") / "setup.dat").read_bytes(), xml,
                         "hashes already there are replaced, not doubled")

        checked = self.tool("check", setup_dat, "--public-key", self.work / "maker.pub")
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertIn("check: every package has the SHA-256 that the description states", checked.stdout)

    def test_check_refuses_another_key_a_changed_package_and_an_unsigned_description(self):
        setup_dat = self.signed_product()
        by_build_key = self.tool("check", setup_dat)
        self.assertEqual(by_build_key.returncode, 1)
        self.assertIn("signed by another key (id ", by_build_key.stderr)

        data = self.work / "product" / "Data.zip"
        data.write_bytes(data.read_bytes()[:-1] + b"x")
        swapped = self.tool("check", setup_dat, "--public-key", self.work / "maker.pub")
        self.assertEqual(swapped.returncode, 1)
        self.assertEqual(len(self.problems(swapped)), 2, swapped.stderr)
        self.assertIn("NorvikPack: package Data.zip: not the maker's: the maker's description gives SHA-256 ",
                      swapped.stderr)

        product = self.work / "product"
        self.assertEqual(self.tool("pack-setup", product / "setup.xml", self.work / "unsigned.dat").returncode, 0)
        unsigned = self.tool("check", self.work / "unsigned.dat", "--public-key", self.work / "maker.pub")
        self.assertEqual(unsigned.returncode, 1)
        self.assertIn("no signature", unsigned.stderr)

    def test_a_signature_minisign_made_is_stored_as_it_is(self):
        product = self.work / "product"
        # The maker writes the hashes itself and signs with minisign alone.
        xml = description_xml()
        for name, package, _ in PACKAGES:
            digest = hashlib.sha256((product / package).read_bytes()).hexdigest()
            element = f"<FileName>{name}</FileName>".encode()
            xml = xml.replace(element, element + f"<Sha256>{digest}</Sha256>".encode(), 1)
        (product / "hashed.xml").write_bytes(xml)
        run("minisign", "-S", "-s", self.work / "maker.key", "-m", product / "hashed.xml")
        result = self.tool("pack-setup", product / "hashed.xml", product / "setup.dat", "--signature",
                           product / "hashed.xml.minisig")
        self.assertEqual(result.returncode, 0, result.stderr)
        checked = self.tool("check", product / "setup.dat", "--public-key", self.work / "maker.pub")
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_usage_of_the_signing_options(self):
        product = self.work / "product"
        cases = [
            ["pack-setup", product / "setup.xml", product / "setup.dat", "--key", "a.key", "--signature", "a.sig"],
            ["pack-setup", product / "setup.xml", product / "setup.dat", "--packages", product, "--signature", "a"],
            ["sign", product / "setup.dat"],
            ["keygen", self.work / "only.key"],
            ["check", product / "setup.dat", "--public-key", "RWQnot-a-key"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments[:1] + arguments[3:]):
                self.assertEqual(self.tool(*arguments).returncode, 2)
        existing = self.tool("keygen", self.work / "new.key", self.work / "maker.pub")
        self.assertEqual(existing.returncode, 1)
        self.assertFalse((self.work / "new.key").exists(), "an existing file stops keygen before it writes")


class WebSource:
    """A web server on loopback that answers as a forward proxy for WEB_HOST
    only, serving the files below its folder."""

    def __init__(self, folder):
        self.folder = folder

    def __enter__(self):
        folder = self.folder

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_HEAD(self):
                self.answer(with_body=False)

            def do_GET(self):
                self.answer(with_body=True)

            def answer(self, with_body):
                target = urlsplit(self.path)
                path = folder / unquote(target.path).lstrip("/")
                if target.netloc != WEB_HOST or not path.is_file():
                    self.send_error(404)
                    return
                body = path.read_bytes()
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                if with_body:
                    self.wfile.write(body)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{self.server.server_address[1]}"

    def __exit__(self, *exception):
        self.server.shutdown()
        self.server.server_close()


def aes_password_matches(archive, entry_name, password_bytes):
    """Whether the WinZip AES-256 entry was encrypted with exactly these
    password bytes: the key derived from them must give the entry's password
    check value and the authentication code of its data."""
    with zipfile.ZipFile(archive) as listing:
        info = listing.getinfo(entry_name)
    with open(archive, "rb") as file:
        file.seek(info.header_offset + 26)
        name_length, extra_length = int.from_bytes(file.read(2), "little"), int.from_bytes(file.read(2), "little")
        file.seek(name_length + extra_length, os.SEEK_CUR)
        data = file.read(info.compress_size)
    salt, check_value, encrypted, code = data[:16], data[16:18], data[18:-10], data[-10:]
    keys = hashlib.pbkdf2_hmac("sha1", password_bytes, salt, 1000, 32 + 32 + 2)
    return (keys[64:] == check_value
            and hmac.new(keys[32:64], encrypted, hashlib.sha1).digest()[:10] == code)


def zip_with_stored_names(archive, entries):
    """entries: (stored name bytes, UTF-8 flag, host, extra field bytes, content). zipfile
    writes only ASCII or flagged UTF-8 names, so the others go in as ASCII stand-ins of
    their length, replaced afterwards."""
    stand_ins = {}
    with zipfile.ZipFile(archive, "w") as out:
        for number, (stored, flag, host, extra, content) in enumerate(entries):
            if flag:
                info = zipfile.ZipInfo(stored.decode("utf-8"))
            else:
                stand_in = f"@{number}@".encode().ljust(len(stored), b"~")
                stand_ins[stand_in] = stored
                info = zipfile.ZipInfo(stand_in.decode())
            info.create_system = host
            info.extra = extra
            out.writestr(info, content)
    data = archive.read_bytes()
    for stand_in, stored in stand_ins.items():
        data = data.replace(stand_in, stored)
    archive.write_bytes(data)


def unicode_path_field(stored, name):
    data = b"\x01" + zlib.crc32(stored).to_bytes(4, "little") + name.encode()
    return b"up" + len(data).to_bytes(2, "little") + data


class OnePackageTestCase(ToolTestCase):
    """An unsigned description of the one package PACKAGE, packed in a folder of its own."""
    PACKAGE = None

    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="norvik-pack-"))
        zip_files = f"<ZipFiles><ZipFile><FileName>{self.PACKAGE}</FileName></ZipFile></ZipFiles>"
        (self.work / "setup.xml").write_bytes(description_xml(zip_files=zip_files))
        result = self.tool("pack-setup", self.work / "setup.xml", self.work / "setup.dat")
        self.assertEqual(result.returncode, 0, result.stderr)

    def tearDown(self):
        shutil.rmtree(self.work)


class EntryNamesCheckTest(OnePackageTestCase):
    """check tells the maker how the installer reads each name that has no UTF-8 flag and is not ASCII."""
    PACKAGE = "Names.zip"

    def check(self):
        result = self.tool("check", self.work / "setup.dat", "--public-key", "none")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return [line.strip() for line in result.stdout.splitlines() if line.startswith("      entry ")]

    def test_names_from_other_archivers_are_listed_with_how_they_are_read(self):
        oem = "Daňové přiznání.xlsx".encode("cp852")
        windows_852 = "Přehled účtů.rtf".encode("cp852")
        zip_with_stored_names(self.work / "Names.zip", [
            (oem, False, 0, b"", b"dane"),
            ("Help/Účetnictví.rtf".encode(), False, 3, b"", b"help"),
            (windows_852, False, 3, unicode_path_field(windows_852, "Přehled účtů.rtf"), b"prehled"),
            (b"Readme.txt", False, 0, b"", b"ascii"),
            ("Ťažba ĺ ô.txt".encode(), True, 0, b"", b"tazba"),
        ])
        self.assertEqual(self.check(), [
            "entry 1: name stored in the OEM code page, read as 852: Daňové přiznání.xlsx",
            "entry 2: Unix host, UTF-8: Help/Účetnictví.rtf",
            "entry 3: 0x7075 Unicode path: Přehled účtů.rtf",
        ])

    def test_pack_package_flags_every_name_that_is_not_ascii(self):
        write_tree(self.work / "sources", {"Help/Účetnictví/Přehled účtů.rtf": b"prehled", "Readme.txt": b"a"})
        result = self.tool("pack-package", self.work / "sources", self.work / "Names.zip", "--password-from",
                           self.work / "setup.dat")
        self.assertEqual(result.returncode, 0, result.stderr)
        for info in zipfile.ZipFile(self.work / "Names.zip").infolist():
            self.assertEqual(bool(info.flag_bits & 0x800), not info.filename.isascii(), info.filename)
        self.assertEqual(self.check(), [])


class InstallerFoldersTest(OnePackageTestCase):
    """The installer's journal and backups in an installed folder never reach a package."""
    PACKAGE = "Installed.zip"
    LEFT_OUT = ": the installer keeps its own files there and refuses a package's"

    def check(self):
        return self.tool("check", self.work / "setup.dat", "--public-key", "none")

    def test_pack_package_leaves_out_the_journal_and_the_backups_of_an_installed_folder(self):
        write_tree(self.work / "installed", {
            "NORVIK.EXE": b"program",
            "NorvikInstall.rollback/journal.txt": b"creating\tNORVIK.EXE\n",
            "NorvikInstall.rollback/kept/0/0": b"previous version",
            "Backup/Backup20260101120000.zip": b"PK\x05\x06" + bytes(18),
            "backup/old.zip": b"old",
            "Data/Backup/report.txt": b"the product's own folder of that name",
            "Help/NorvikInstall.rollback": b"a file of the product",
        })
        result = self.tool("pack-package", self.work / "installed", self.work / "Installed.zip", "--password-from",
                           self.work / "setup.dat")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual([line for line in result.stdout.splitlines() if "left out" in line],
                         [f"pack-package: {name} left out{self.LEFT_OUT}"
                          for name in ("Backup", "NorvikInstall.rollback", "backup")])
        self.assertIn("written: 3 files, 3 folders", result.stdout)
        self.assertEqual(sorted(zipfile.ZipFile(self.work / "Installed.zip").namelist()),
                         ["Data/", "Data/Backup/", "Data/Backup/report.txt", "Help/", "Help/NorvikInstall.rollback",
                          "NORVIK.EXE"])
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_check_refuses_a_package_with_entries_in_the_installers_folders(self):
        with zipfile.ZipFile(self.work / "Installed.zip", "w") as package:
            for name in ("NORVIK.EXE", "NorvikInstall.rollback/kept/0/0", "Data/Backup/x.txt", "BACKUP/x.zip"):
                package.writestr(name, b"x")
        result = self.check()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.problems(result), [
            f"NorvikPack: package Installed.zip: entry {number}: {name}: in the installer's own folder, "
            "which the installer refuses" for number, name in ((2, "NorvikInstall.rollback/kept/0/0"),
                                                               (4, "BACKUP/x.zip"))] +
            ["NorvikPack: check: 1 of 1 packages have problems"])


class PasswordCodePageTest(ToolTestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="norvik-pack-"))
        write_tree(self.work / "sources", {"Norvik.ini": b"[Norvik]\r\nEdice=Demo\r\n"})

    def tearDown(self):
        shutil.rmtree(self.work)

    def product(self, password):
        zip_files = "<ZipFiles><ZipFile><FileName>Base.zip</FileName></ZipFile></ZipFiles>"
        (self.work / "setup.xml").write_bytes(description_xml(password=password, zip_files=zip_files))
        result = self.tool("pack-setup", self.work / "setup.xml", self.work / "setup.dat")
        self.assertEqual(result.returncode, 0, result.stderr)
        return self.work / "setup.dat"

    def test_the_password_is_written_in_code_page_1250(self):
        setup_dat = self.product(CZECH_PASSWORD)
        for option in (["--code-page", "1250"], []):
            with self.subTest(option=option):
                package = self.work / "Base.zip"
                package.unlink(missing_ok=True)
                result = self.tool("pack-package", self.work / "sources", package, "--password-from", setup_dat,
                                   *option)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(aes_password_matches(package, "Norvik.ini", CZECH_PASSWORD.encode("cp1250")))
                self.assertFalse(aes_password_matches(package, "Norvik.ini", CZECH_PASSWORD.encode("utf-8")))
                checked = self.tool("check", setup_dat, "--public-key", "none", *option)
                self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                self.assertIn("OK  Base.zip: 1 file", checked.stdout)

    def test_a_password_the_code_page_cannot_hold_is_refused(self):
        setup_dat = self.product(UNREPRESENTABLE_PASSWORD)
        commands = [
            ["pack-package", self.work / "sources", self.work / "Base.zip", "--password-from", setup_dat],
            ["check", setup_dat, "--code-page", "1250", "--public-key", "none"],
        ]
        for command in commands:
            with self.subTest(command=command[0]):
                result = self.tool(*command)
                self.assertEqual(result.returncode, 1)
                self.assertIn("NorvikPack: the package password holds a character that code page 1250 has no byte "
                              "for", result.stderr)
                self.assertNotIn("ñ", result.stdout + result.stderr)
        self.assertFalse((self.work / "Base.zip").exists())


@unittest.skipUnless(UNDER_WINE, "a DLL beside the tool can take a system DLL's place only on Windows")
class PlantedDllTest(ToolTestCase):
    """DLLs named as system DLLs beside the tool, as in a shared folder that the tool was copied
    into: it takes the system DLLs it calls into from the system folder. Wine takes a native DLL
    of a name that NORVIK_DLL_OVERRIDES gives as n,b first, looking where Windows looks; the
    planted DLL (NORVIK_PLANTED_DLL) exports nothing and leaves NAME.loaded beside itself when
    loaded; Wine's loaddll channel names each DLL loaded and where from."""

    PLANTED = ("bcrypt.dll", "CRYPT32.dll")

    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="norvik-pack-"))
        self.program = self.work / "NorvikPack.exe"
        shutil.copy(TOOL, self.program)
        for name in self.PLANTED:
            shutil.copy(os.environ["NORVIK_PLANTED_DLL"], self.work / name)

    def tearDown(self):
        shutil.rmtree(self.work)

    def test_an_aes_package_is_packed_with_bcrypt_from_the_system(self):
        (self.work / "setup.xml").write_bytes(description_xml())
        self.assertEqual(self.tool("pack-setup", self.work / "setup.xml", self.work / "setup.dat").returncode, 0)
        write_tree(self.work / "sources", {"Norvik.ini": b"[Norvik]\r\nEdice=Demo\r\n"})
        # winedbg.exe=d: a tool that called into a planted DLL ends at once instead of waiting in the debugger.
        env = {**os.environ, "NORVIK_DLL_OVERRIDES": "bcrypt,crypt32=n,b;winedbg.exe=d", "WINEDEBUG": "+loaddll"}
        # AES: the keys are derived and the entries encrypted through Windows CNG.
        result = self.tool("pack-package", self.work / "sources", self.work / "Base.zip", "--password-from",
                           self.work / "setup.dat", env=env, program=self.program)

        self.assertEqual(sorted(p.name for p in self.work.iterdir() if p.name.endswith(".loaded")), [])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(aes_password_matches(self.work / "Base.zip", "Norvik.ini", PACKAGE_PASSWORD.encode()))
        loads = [path.replace("\\\\", "\\").lower()
                 for path in re.findall(r'trace:loaddll:\w+ Loaded L"([^"]+)" at \w+: \w+', result.stderr)]
        bcrypt = [path for path in loads if path.endswith("\\bcrypt.dll")]
        self.assertTrue(bcrypt, "packing with a password calls into bcrypt.dll, but it was not loaded")
        for path in bcrypt:
            self.assertRegex(path, r"^c:\\windows\\(system32|syswow64)\\")


class RefusalTest(ToolTestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="norvik-pack-"))

    def tearDown(self):
        shutil.rmtree(self.work)

    def container(self, name, xml, password):
        folder = self.work / (name + ".content")
        folder.mkdir()
        (folder / "setup.dat").write_bytes(xml)
        run("7z", "a", "-tzip", "-p" + password, "-mem=AES256", self.work / name, "setup.dat", cwd=folder)
        return self.work / name

    def test_check_refuses_a_description_the_installer_cannot_read(self):
        cases = [
            ("missing file", self.work / "none.dat", ": no such file"),
            ("another container password", self.container("other.dat", description_xml(), OTHER_PASSWORD),
             ": unreadable description: "),
            ("no ZipFiles", self.container("nozipfiles.dat", description_xml(zip_files=""), CONTAINER_PASSWORD),
             ": unreadable description: element ZipFiles not found"),
        ]
        for case, setup_dat, cause in cases:
            with self.subTest(case):
                result = self.tool("check", setup_dat, "--public-key", "none")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(len(self.problems(result)), 1, result.stderr)
                self.assertIn(cause, result.stderr)

    def test_pack_setup_refuses_what_the_installer_cannot_read(self):
        cases = {
            "no ZipFiles": description_xml(zip_files=""),
            "TypInstalace x": description_xml(zip_files="<ZipFiles><ZipFile><FileName>A</FileName>"
                                                        "<TypInstalace>x</TypInstalace></ZipFile></ZipFiles>"),
            "not XML": b"<Setup><Main>",
            "DirInstall outside": description_xml(zip_files="<ZipFiles><ZipFile><FileName>A</FileName>"
                                                            "<DirInstall>..\\Outside</DirInstall></ZipFile></ZipFiles>"),
        }
        for case, xml in cases.items():
            with self.subTest(case):
                (self.work / "setup.xml").write_bytes(xml)
                result = self.tool("pack-setup", self.work / "setup.xml", self.work / "setup.dat")
                self.assertEqual(result.returncode, 1)
                self.assertIn("the installer cannot read this description", result.stderr)
                self.assertFalse((self.work / "setup.dat").exists())

    def test_pack_package_refuses_an_empty_folder_and_a_missing_description(self):
        (self.work / "setup.xml").write_bytes(description_xml())
        self.assertEqual(self.tool("pack-setup", self.work / "setup.xml", self.work / "setup.dat").returncode, 0)
        (self.work / "empty" / "folder").mkdir(parents=True)
        write_tree(self.work / "full", {"a.txt": b"a"})
        cases = [
            ("empty folder", self.work / "empty", self.work / "setup.dat", ": no files to pack"),
            ("missing description", self.work / "full", self.work / "none.dat", ": no such file"),
        ]
        for case, folder, setup_dat, cause in cases:
            with self.subTest(case):
                result = self.tool("pack-package", folder, self.work / "out.zip", "--password-from", setup_dat)
                self.assertEqual(result.returncode, 1)
                self.assertIn(cause, result.stderr)
                self.assertFalse((self.work / "out.zip").exists())

    def test_usage(self):
        result = self.tool("--help")
        self.assertEqual(result.returncode, 0)
        for text in ("pack-setup DESCRIPTION.xml SETUP.dat", "pack-package FOLDER PACKAGE.zip --password-from",
                     "[--code-page 1250]", "check SETUP.dat [--source FOLDER_OR_URL] [--code-page 1250]", "UTF-8"):
            self.assertIn(text, result.stdout)
        # ISO-8859-2 has a table, but it is no Windows ANSI code page.
        wrong = ([], ["unpack"], ["check"], ["pack-package", "a", "b.zip"], ["check", "s.dat", "--src", "x"],
                 ["check", "s.dat", "--code-page", "1252"], ["check", "s.dat", "--code-page", "28592"],
                 ["pack-package", "a", "b.zip", "--password-from", "s.dat", "--code-page", "cp1250"],
                 ["pack-package", "a", "b.zip", "--password-from", "s.dat", "--code-page"])
        for arguments in wrong:
            with self.subTest(arguments=arguments):
                result = self.tool(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(self.problems(result)), 1, result.stderr)


if __name__ == "__main__":
    unittest.main()
