"""A writer of ZIP archives encrypted with WinZip's AES, on Python's own
PBKDF2 and HMAC and the cryptography package's AES: an encoder written apart
from 7z and libzip, which can also write AE-1 (with a checksum) and lie in
the authentication code."""
import hashlib
import hmac
import struct
import zipfile
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

STRENGTHS = {128: 1, 192: 2, 256: 3}


def _encrypt(key, data):
    blocks = (len(data) + 15) // 16
    counters = b"".join(struct.pack("<QQ", n, 0) for n in range(1, blocks + 1))
    encryptor = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    stream = encryptor.update(counters) + encryptor.finalize()
    return bytes(a ^ b for a, b in zip(data, stream))


def _entry_data(password, salt, bits, plain, deflate, wrong_code):
    key_size = bits // 8
    keys = hashlib.pbkdf2_hmac("sha1", password.encode(), salt, 1000, 2 * key_size + 2)
    body = plain
    if deflate:
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        body = compressor.compress(plain) + compressor.flush()
    encrypted = _encrypt(keys[:key_size], body)
    code = hmac.new(keys[key_size:2 * key_size], encrypted, hashlib.sha1).digest()[:10]
    if wrong_code:
        code = bytes([code[0] ^ 0x01]) + code[1:]
    return salt + keys[2 * key_size:] + encrypted + code


def write(archive, files, password, bits, vendor_version, deflate, stamp, wrong_code=()):
    """files: {name: bytes}; wrong_code: names whose authentication code is made wrong."""
    dos_time = (stamp[3] << 11) | (stamp[4] << 5) | (stamp[5] // 2)
    dos_date = ((stamp[0] - 1980) << 9) | (stamp[1] << 5) | stamp[2]
    extra = struct.pack("<HHH2sBH", 0x9901, 7, vendor_version, b"AE", STRENGTHS[bits],
                        zipfile.ZIP_DEFLATED if deflate else zipfile.ZIP_STORED)
    out = bytearray()
    central = bytearray()
    for number, (name, plain) in enumerate(files.items()):
        salt = hashlib.sha1(f"{archive}:{name}".encode()).digest()[:bits // 16]
        data = _entry_data(password, salt, bits, plain, deflate, name in wrong_code)
        crc = zlib.crc32(plain) if vendor_version == 1 else 0
        encoded = name.encode()
        fields = struct.pack("<HHHHHIIIHH", 51, 1, 99, dos_time, dos_date, crc, len(data), len(plain),
                             len(encoded), len(extra))
        offset = len(out)
        out += b"PK\x03\x04" + fields + encoded + extra + data
        central += (b"PK\x01\x02" + struct.pack("<H", 51) + fields + struct.pack("<HHHII", 0, 0, 0, 0, offset) +
                    encoded + extra)
    end = struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, len(files), len(files), len(central), len(out), 0)
    archive.write_bytes(bytes(out + central + end))
