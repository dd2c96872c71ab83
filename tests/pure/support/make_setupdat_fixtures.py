#!/usr/bin/env python3
"""Makes the setup.dat fixtures with real tools: zip (traditional encryption),
7z (AES), Python's zipfile (no encryption) and iconv (the encodings).

    make_setupdat_fixtures.py OUTPUT_FOLDER
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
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


def run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def encoded_description(name):
    target, declared, bom = ENCODINGS[name]
    text = (SOURCES / "description.xml").read_text("utf-8").replace("@ENCODING@", declared)
    if bom:
        text = "\ufeff" + text
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", target], input=text.encode("utf-8"),
                          check=True, stdout=subprocess.PIPE).stdout


def make_container(output, content, tool, entry="setup.dat"):
    """Packs content as the archive's only entry."""
    with tempfile.TemporaryDirectory() as work:
        pathlib.Path(work, entry).write_bytes(content)
        archive = pathlib.Path(output).resolve()
        archive.unlink(missing_ok=True)
        if tool == "zip":
            run("zip", "-q", "-P", PASSWORD, str(archive), entry, cwd=work)
        elif tool == "zip-other-password":
            run("zip", "-q", "-P", "_PackMarble8_", str(archive), entry, cwd=work)
        elif tool == "AES256-other-password":
            run("7z", "a", "-tzip", "-p_PackMarble8_", "-mem=AES256", str(archive), entry, cwd=work)
        elif tool in ("AES128", "AES256"):
            run("7z", "a", "-tzip", "-p" + PASSWORD, "-mem=" + tool, str(archive), entry, cwd=work)
        elif tool == "AES256-stored":
            run("7z", "a", "-tzip", "-mx0", "-p" + PASSWORD, "-mem=AES256", str(archive), entry, cwd=work)
        elif tool == "python":
            with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as plain:
                plain.write(pathlib.Path(work, entry), entry)
        else:
            raise ValueError(tool)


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


def main(output):
    output = pathlib.Path(output)
    output.mkdir(parents=True, exist_ok=True)
    for name in ENCODINGS:
        (output / f"description-{name}.xml").write_bytes(encoded_description(name))

    description = encoded_description("utf-8")
    make_container(output / "traditional.zip", description, "zip")
    make_container(output / "aes128.zip", description, "AES128")
    make_container(output / "aes256.zip", description, "AES256")
    make_container(output / "aes256-stored.zip", description, "AES256-stored")
    make_container(output / "unencrypted.zip", description, "python")
    make_container(output / "windows-1250.zip", encoded_description("windows-1250"), "zip")
    make_container(output / "wrong-password.zip", description, "zip-other-password")
    make_container(output / "aes-wrong-password.zip", description, "AES256-other-password")
    make_container(output / "aes-tampered.zip", description, "AES256")
    tamper(output / "aes-tampered.zip")
    make_container(output / "missing-entry.zip", description, "zip", entry="setup.xml")
    make_container(output / "strong-encryption.zip", description, "zip")
    mark_strong_encryption(output / "strong-encryption.zip")
    for name in ("no-zipfiles", "bad-typinstalace", "bad-xml"):
        make_container(output / f"{name}.zip", (SOURCES / f"{name}.xml").read_bytes(), "zip")
    shutil.copyfile(SOURCES / "bad-xml.xml", output / "not-a-zip.dat")


if __name__ == "__main__":
    main(sys.argv[1])
