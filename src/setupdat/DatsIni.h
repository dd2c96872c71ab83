#pragma once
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

// The same from the file; a file that cannot be read has no entries.
std::vector<TDatsIniEntry> ReadDatsIni(const std::wstring& fileName);
