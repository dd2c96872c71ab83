#!/usr/bin/env python3
"""Makes the setup.dat fixtures with real tools: zip (traditional encryption),
7z (AES), Python's zipfile (no encryption), iconv (the encodings,
among them every kind a maker may declare) and minisign (the signatures,
under keys it makes: maker.pub is the maker's).

    make_setupdat_fixtures.py OUTPUT_FOLDER
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import base64
import zipfile

PASSWORD = "_PackMarble9_"
SOURCES = pathlib.Path(__file__).resolve().parent / "setupdat"

# iconv target, name in the XML declaration, byte order mark wanted.
ENCODINGS = {
    "utf-8": ("UTF-8", "UTF-8", False),
    "utf-16le": ("UTF-16LE", "UTF-16", True),
    "utf-16be": ("UTF-16BE", "UTF-16", True),
    "windows-1250": ("WINDOWS-1250", "windows-1250", False),
    "iso-8859-2": ("ISO-8859-2", "ISO-8859-2", False),
}

# Encodings a maker may declare, with a text each can hold: iconv target,
# name in the XML declaration, the text.
DECLARED = [
    ("CP1252", "windows-1252", "Café Müller a Søn"),
    ("CP1251", "windows-1251", "Бухгалтерия"),
    ("ISO-8859-15", "ISO-8859-15", "Coût 12 €"),
    ("IBM852", "IBM852", "Účetnictví Žluťoučký"),
    ("KOI8-R", "KOI8-R", "Бухгалтерия"),
    ("CP1257", "windows-1257", "Grāmatvedība"),
    ("CP1253", "windows-1253", "Λογιστική"),
    ("CP874", "windows-874", "บัญชี"),
    ("SHIFT_JIS", "Shift_JIS", "会計ソフト"),
    ("GB2312", "GB2312", "会计软件"),
    ("BIG5", "Big5", "會計軟體"),
    ("EUC-KR", "EUC-KR", "회계 프로그램"),
]


def run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def encoded_description(name):
    target, declared, bom = ENCODINGS[name]
    text = (SOURCES / "description.xml").read_text("utf-8").replace("@ENCODING@", declared)
    if bom:
        text = "\ufeff" + text
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", target], input=text.encode("utf-8"),
                          check=True, stdout=subprocess.PIPE).stdout


def declared_description(iconv_target, declared, text):
    document = (f'<?xml version="1.0" encoding="{declared}"?>\n'
                f"<Setup><Main><DBName>{text}</DBName><InstallDir>C:\\{text}</InstallDir></Main><ZipFiles/></Setup>\n")
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", iconv_target], input=document.encode("utf-8"),
                          check=True, stdout=subprocess.PIPE).stdout


def make_declared_descriptions(output):
    """One description per declared encoding, and declared-encodings.txt listing
    them as lines of file name, tab, the text its DBName must read as (UTF-8)."""
    listing = []
    for iconv_target, declared, text in DECLARED:
        name = f"declared-{declared.lower()}.xml"
        (output / name).write_bytes(declared_description(iconv_target, declared, text))
        listing.append(f"{name}\t{text}\n")
    (output / "declared-encodings.txt").write_text("".join(listing), encoding="utf-8")


def make_container(output, content, tool, entry="setup.dat", signature=None):
    """Packs content as the archive's entry, with its signature beside it when one is given."""
    with tempfile.TemporaryDirectory() as work:
        pathlib.Path(work, entry).write_bytes(content)
        entries = [entry]
        if signature is not None:
            pathlib.Path(work, entry + ".minisig").write_bytes(signature)
            entries.append(entry + ".minisig")
        archive = pathlib.Path(output).resolve()
        archive.unlink(missing_ok=True)
        if tool == "zip":
            run("zip", "-q", "-P", PASSWORD, str(archive), *entries, cwd=work)
        elif tool == "zip-other-password":
            run("zip", "-q", "-P", "_PackMarble8_", str(archive), entry, cwd=work)
        elif tool == "AES256-other-password":
            run("7z", "a", "-tzip", "-p_PackMarble8_", "-mem=AES256", str(archive), entry, cwd=work)
        elif tool in ("AES128", "AES256"):
            run("7z", "a", "-tzip", "-p" + PASSWORD, "-mem=" + tool, str(archive), *entries, cwd=work)
        elif tool == "AES256-stored":
            run("7z", "a", "-tzip", "-mx0", "-p" + PASSWORD, "-mem=AES256", str(archive), entry, cwd=work)
        elif tool == "python":
            with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as plain:
                plain.write(pathlib.Path(work, entry), entry)
        else:
            raise ValueError(tool)


def _crc_table():
    table = []
    for n in range(256):
        c = n
        for _ in range(8):
            c = (c >> 1) ^ 0xEDB88320 if c & 1 else c >> 1
        table.append(c)
    return table


CRC_TABLE = _crc_table()


def passes_check_byte(archive, password):
    """Whether the password passes the one-byte check of traditional encryption
    (the last byte of the decrypted 12-byte header against the CRC's high byte
    or, as readers also accept, the modification time's)."""
    keys = [0x12345678, 0x23456789, 0x34567890]

    def update(byte):
        keys[0] = CRC_TABLE[(keys[0] ^ byte) & 0xFF] ^ (keys[0] >> 8)
        keys[1] = ((keys[1] + (keys[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        keys[2] = CRC_TABLE[(keys[2] ^ (keys[1] >> 24)) & 0xFF] ^ (keys[2] >> 8)

    for byte in password.encode("ascii"):
        update(byte)
    with zipfile.ZipFile(archive) as opened:
        info = opened.infolist()[0]
    data = archive.read_bytes()
    name_length, extra_length = struct.unpack_from("<HH", data, info.header_offset + 26)
    header_at = info.header_offset + 30 + name_length + extra_length
    for cipher in data[header_at:header_at + 12]:
        temp = (keys[2] | 2) & 0xFFFF
        plain = cipher ^ (((temp * (temp ^ 1)) >> 8) & 0xFF)
        update(plain)
    hour, minute, second = info.date_time[3:]
    dos_time = (hour << 11) | (minute << 5) | (second // 2)
    return plain in (info.CRC >> 24, dos_time >> 8)


def make_with_other_password(output, content, passes_check):
    """Traditional encryption draws its header at random, so a wrong password
    passes the check byte about once in 256 archives: draw until the archive
    is the kind asked for, so that the test of it never changes its mind."""
    for _ in range(20000):
        make_container(output, content, "zip-other-password")
        if passes_check_byte(output, PASSWORD) == passes_check:
            return
    raise RuntimeError(f"no archive with passes_check={passes_check} drawn")


def tamper(archive):
    """Flips one byte inside the encrypted data of the first entry."""
    data = bytearray(archive.read_bytes())
    name_length, extra_length = struct.unpack_from("<HH", data, 26)
    salt_and_verifier = 16 + 2
    data[30 + name_length + extra_length + salt_and_verifier + 5] ^= 0x01
    archive.write_bytes(bytes(data))


def mark_strong_encryption(archive):
    """Sets the flag of PKWARE's strong encryption, which no reader here knows, in both headers of the entry."""
    data = bytearray(archive.read_bytes())
    for signature, flags_at in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        start = data.find(signature)
        data[start + flags_at] |= 0x40
    archive.write_bytes(bytes(data))


def minisign_key(folder, name):
    """A key pair made by minisign, unprotected; returns the secret key's path."""
    run("minisign", "-G", "-W", "-f", "-p", str(folder / f"{name}.pub"), "-s", str(folder / f"{name}.key"))
    return folder / f"{name}.key"


def minisign_signature(content, key, *options):
    with tempfile.TemporaryDirectory() as work:
        message = pathlib.Path(work, "setup.dat")
        message.write_bytes(content)
        run("minisign", "-S", "-s", str(key), "-m", str(message), "-t", "signed by the test maker", *options)
        return pathlib.Path(work, "setup.dat.minisig").read_bytes()


def flipped_in_line(signature, line, at):
    """The signature with one byte of the base64 data of a line changed."""
    lines = signature.split(b"\n")
    data = bytearray(base64.b64decode(lines[line]))
    data[at] ^= 0x01
    lines[line] = base64.b64encode(bytes(data))
    return b"\n".join(lines)


def make_signed_containers(output, description):
    """signed-*.zip: the description under minisign's signatures, right and wrong."""
    maker = minisign_key(output, "maker")
    other = minisign_key(output, "other")
    signature = minisign_signature(description, maker)
    make_container(output / "signed.zip", description, "AES256", signature=signature)
    make_container(output / "signed-traditional.zip", description, "zip", signature=signature)
    make_container(output / "signed-unsigned.zip", description, "AES256")
    make_container(output / "signed-other-key.zip", description, "AES256",
                   signature=minisign_signature(description, other))
    changed = description.replace(b"FennaDB", b"FennaDC", 1)
    assert changed != description
    make_container(output / "signed-changed-xml.zip", changed, "AES256", signature=signature)
    make_container(output / "signed-changed-comment.zip", description, "AES256",
                   signature=signature.replace(b"signed by the test maker", b"signed by the test makes"))
    make_container(output / "signed-changed-signature.zip", description, "AES256",
                   signature=flipped_in_line(signature, 1, 20))
    make_container(output / "signed-legacy.zip", description, "AES256",
                   signature=minisign_signature(description, maker, "-l"))
    make_container(output / "signed-garbled.zip", description, "AES256", signature=b"untrusted comment: x\nnot base64\n")


def main(output):
    output = pathlib.Path(output)
    output.mkdir(parents=True, exist_ok=True)
    for name in ENCODINGS:
        (output / f"description-{name}.xml").write_bytes(encoded_description(name))
    make_declared_descriptions(output)

    description = encoded_description("utf-8")
    make_container(output / "traditional.zip", description, "zip")
    make_container(output / "aes128.zip", description, "AES128")
    make_container(output / "aes256.zip", description, "AES256")
    make_container(output / "aes256-stored.zip", description, "AES256-stored")
    make_container(output / "unencrypted.zip", description, "python")
    make_container(output / "windows-1250.zip", encoded_description("windows-1250"), "zip")
    make_with_other_password(output / "wrong-password.zip", description, passes_check=False)
    make_with_other_password(output / "wrong-password-passes-check.zip", description, passes_check=True)
    make_container(output / "aes-wrong-password.zip", description, "AES256-other-password")
    make_container(output / "aes-tampered.zip", description, "AES256")
    tamper(output / "aes-tampered.zip")
    make_container(output / "missing-entry.zip", description, "zip", entry="setup.xml")
    make_container(output / "strong-encryption.zip", description, "zip")
    mark_strong_encryption(output / "strong-encryption.zip")
    make_container(output / "unknown-encoding.zip", declared_description("UTF-8", "x-norvik-9", "Norvik"), "zip")
    for name in ("no-zipfiles", "bad-typinstalace", "bad-xml"):
        make_container(output / f"{name}.zip", (SOURCES / f"{name}.xml").read_bytes(), "zip")
    shutil.copyfile(SOURCES / "bad-xml.xml", output / "not-a-zip.dat")
    make_signed_containers(output, description)


if __name__ == "__main__":
    main(sys.argv[1])
