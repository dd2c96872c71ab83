// The catalogue dats.ini and INI text in general, in any of the encodings a
// file may come in.
#include "FuzzInput.h"

#include "setupdat/DatsIni.h"
#include "setupdat/IniText.h"
#include "setupdat/TextFileDecode.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = DecodeTextFile(FuzzBytes(data, size));
    const std::vector<TDatsIniEntry> entries = DatsIniEntries(text);
    FUZZ_REQUIRE(entries.size() <= size_t(std::ranges::count(text, L'[')));
    const TIniText ini(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::wstring section = L"Norvik" + std::to_wstring(i + 1);
        FUZZ_REQUIRE(ini.SectionExists(section));
        FUZZ_REQUIRE(entries[i].URL == ini.ReadString(section, L"URL"));
    }
    return 0;
}
