#pragma once
#include <cstdint>
#include <string>

// The four values of the PC information dialog; a value the system does not give stays empty.
struct TPcInformation {
    std::wstring cpu;
    std::wstring memSize;
    std::wstring osVer;
    std::wstring architecture;
};

TPcInformation ReadPcInformation();

// The memory size as the dialog shows it: gigabytes with exactly two
// decimals in the number format of `localeName` (LOCALE_NAME_USER_DEFAULT:
// the user's regional settings), then " GB".
std::wstring MemorySizeText(std::uint64_t bytes, const wchar_t* localeName);
