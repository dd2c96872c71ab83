/*
 * Reads raw data resources from the running program and makes icons from them. An icon's file is
 * first copied whole into a string; its directory is then searched for the best image, and the
 * system builds the icon from that image's bytes.
 */
#include "ui/Resource.h"

#include <cstdint>
#include <cstring>

std::optional<std::string> ReadRawResource(const wchar_t* name)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

namespace {
#pragma pack(push, 1)
struct IconDirEntry {
    std::uint8_t width, height, colors, reserved;
    std::uint16_t planes, bitCount;
    std::uint32_t bytes, offset;
};
#pragma pack(pop)
}

// An icon file holds several images; the one closest to the wanted size is taken.
HICON LoadIconFromRawResource(const wchar_t* name, int size)
{
    std::optional<std::string> file = ReadRawResource(name);
    if (!file || file->size() < 6) return nullptr;
    std::uint16_t count;
    // The six-byte header ends with the image count at offset 4; the directory entries follow it
    // directly.
    std::memcpy(&count, file->data() + 4, 2);
    const IconDirEntry* best = nullptr;
    int bestDistance = 1 << 30;
    for (std::uint16_t i = 0; i < count; ++i) {
        size_t at = 6 + size_t(i) * sizeof(IconDirEntry);
        // When the count promises more entries than the file holds, those already seen still
        // compete.
        if (at + sizeof(IconDirEntry) > file->size()) break;
        auto entry = reinterpret_cast<const IconDirEntry*>(file->data() + at);
        if (size_t(entry->offset) + entry->bytes > file->size()) continue;
        int width = entry->width ? entry->width : 256;
        // Being too small counts double: for size 32, a 48-pixel image and a 24-pixel one are both
        // 16 away, and the earlier entry wins the tie.
        int distance = width >= size ? width - size : 2 * (size - width);
        if (distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    if (!best) return nullptr;
    auto bits = reinterpret_cast<BYTE*>(const_cast<char*>(file->data() + best->offset));
    return CreateIconFromResourceEx(bits, best->bytes, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
}
