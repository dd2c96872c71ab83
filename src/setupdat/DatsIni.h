#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One product variant of the catalogue dats.ini.
struct TDatsIniEntry {
    std::wstring Name;  // offered to the user
    std::wstring URL;   // address of that product's setup.dat, as written
};

// The entries of sections Norvik1, Norvik2, … in that order, up to the first
// missing number.
std::vector<TDatsIniEntry> DatsIniEntries(std::wstring_view iniText);

// A real catalogue is a few hundred bytes; one from a server that sends more
// than this is no catalogue.
inline constexpr std::size_t MaxDatsIniSize = std::size_t(1) << 20;

// The same from the file; a file that cannot be read, or is larger than the
// bound above, has no entries.
std::vector<TDatsIniEntry> ReadDatsIni(const std::wstring& fileName);
