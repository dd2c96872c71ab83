// The address rules, on an address (first line) and a Content-Disposition
// header (second line) as a server may send them. A name taken for a file is
// never empty and stays inside the temporary folder: no separator, drive,
// "..", trailing dot or blank, or device name. Short addresses are decided as
// the rule as first written decides them.
#include "FuzzInput.h"

#include "base/UnicodeConvert.h"
#include "setupdat/UrlRules.h"
#include "UrlRuleAsFirstWritten.h"


#include <algorithm>
#include <array>
#include <string_view>

namespace {

bool IsDeviceName(std::wstring name)
{
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    std::ranges::transform(name, name.begin(), [](wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c; });
    static const std::array<std::wstring, 6> plain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::ranges::find(plain, name) != plain.end()) return true;
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
           std::wstring_view(L"0123456789\u00B9\u00B2\u00B3").find(name[3]) != std::wstring_view::npos;
}

void RequireSafeFileName(const std::wstring& name)
{
    FUZZ_REQUIRE(!name.empty());
    FUZZ_REQUIRE(name.find_first_of(L"/\\:") == std::wstring::npos);
    FUZZ_REQUIRE(name.back() != L'.' && name.back() != L' ');
    FUZZ_REQUIRE(name != L"..");
    FUZZ_REQUIRE(std::ranges::none_of(name, [](wchar_t c) { return c < 0x20; }));
    FUZZ_REQUIRE(!IsDeviceName(name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> lines = FuzzLines(FuzzBytes(data, size));
    const std::wstring address = WideFromUtf8(lines[0]);
    const std::wstring header = lines.size() > 1 ? WideFromUtf8(lines[1]) : std::wstring();

    const bool valid = IsValidUrl(address);
    if (address.size() <= 256) FUZZ_REQUIRE(valid == MatchesTheRuleAsFirstWritten(address));
    if (address.size() > MaxUrlLength) FUZZ_REQUIRE(!valid);
    IsValidUrl(NormaliseAddress(address));

    const std::wstring suggested = PlainFileName(ContentDispositionFileName(header));
    if (!suggested.empty()) RequireSafeFileName(suggested);
    const std::wstring name = DownloadFileName(header, address);
    if (!name.empty()) RequireSafeFileName(name);
    FUZZ_REQUIRE(suggested.empty() || name == suggested);
    return 0;
}
