"""Just enough of the PE format to check what the build put into an exe:
the file header, the optional header's subsystem, and the resource tree."""

import struct
from pathlib import Path

MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
PE32_PLUS_MAGIC = 0x20B
SUBSYSTEM_WINDOWS_GUI = 2
SUBSYSTEM_WINDOWS_CUI = 3
RESOURCE_DIRECTORY = 2

RT_RCDATA = 10
RT_VERSION = 16
RT_MANIFEST = 24


class PeFile:
    def __init__(self, path):
        self.data = Path(path).read_bytes()
        if self.data[:2] != b"MZ":
            raise ValueError(f"{path} is not an MZ executable")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path} has no PE header")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", self.data, optional)[0]
        if self.magic not in (PE32_MAGIC, PE32_PLUS_MAGIC):
            raise ValueError(f"{path} is neither PE32 nor PE32+ (optional header magic {self.magic:#x})")
        self.subsystem = struct.unpack_from("<H", self.data, optional + 68)[0]
        # PE32+ widens four fields before the data directories by four bytes each.
        count_at = optional + (92 if self.magic == PE32_MAGIC else 108)
        self.directories = [struct.unpack_from("<II", self.data, count_at + 4 + 8 * i)
                            for i in range(struct.unpack_from("<I", self.data, count_at)[0])]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<IIII", self.data, table + 40 * i + 8) for i in range(sections)]

    def offset_of(self, rva):
        for virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def resources(self):
        """{(type, name, language): bytes}; a type or name is an int id or an upper-case string."""
        rva, size = self.directories[RESOURCE_DIRECTORY] if len(self.directories) > RESOURCE_DIRECTORY else (0, 0)
        if not size:
            return {}
        base = self.offset_of(rva)
        found = {}
        for type_key, type_dir in self._entries(base, 0):
            for name_key, name_dir in self._entries(base, type_dir):
                for language, leaf in self._entries(base, name_dir):
                    data_rva, data_size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.offset_of(data_rva)
                    found[(type_key, name_key, language)] = self.data[start:start + data_size]
        return found

    def _entries(self, base, directory):
        named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
            if name & 0x80000000:
                at = base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, at)[0]
                key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            else:
                key = name
            yield key, target & 0x7FFFFFFF


def version_strings(block):
    """The StringFileInfo values of a VS_VERSIONINFO resource: {key: value}."""
    strings = {}

    def walk(at, end, path):
        while at + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, at)
            if length == 0:
                break
            key_end = at + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[at + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            value_bytes = value_length * 2 if kind == 1 else value_length
            # VS_VERSIONINFO > StringFileInfo > a language's table > the strings.
            if len(path) == 3 and path[1] == "StringFileInfo":
                strings[key] = block[value_at:value_at + value_bytes].decode("utf-16-le").rstrip("\0")
            children_at = (value_at + value_bytes + 3) & ~3
            walk(children_at, at + length, path + [key])
            at = (at + length + 3) & ~3

    walk(0, len(block), [])
    return strings
