/*
 * Decides which SQL Server variants of the configuration suit a given Windows and which one to
 * preselect. SectionEntries splits the raw INI text into pairs, OfferedVariants builds a variant
 * from each pair with a value, and IsOffered filters them by architecture and version.
 */
#include "sql/VariantFilter.h"

#include "base/AsciiText.h"

namespace {
bool FitsArchitecture(std::uint8_t typ, TWindowsArchitecture architecture)
{
    return (typ == 0 && architecture == TWindowsArchitecture::X86) ||
           (typ == 1 && architecture == TWindowsArchitecture::X64);
}

bool FitsVersion(const TMSSQLini& variant, const TWindowsInfo& windows)
{
    // A major version of -1 means the variant has no lower limit.
    if (variant.WinVerMajor == -1) return true;
    // The minor version counts only when the majors are equal: for a minimum of 6.1, Windows 10.0
    // passes and 6.0 does not.
    if (windows.Major != variant.WinVerMajor) return windows.Major > variant.WinVerMajor;
    return windows.Minor >= variant.WinVerMinor;
}

}

bool IsOffered(const TMSSQLini& variant, const TWindowsInfo& windows)
{
    return FitsArchitecture(variant.Typ, windows.Architecture) && FitsVersion(variant, windows);
}

TOfferedVariants OfferedVariants(const std::vector<std::pair<std::wstring, std::wstring>>& sqlSection,
                                 const std::function<std::wstring(const std::wstring& key)>& params,
                                 const TWindowsInfo& windows)
{
    TOfferedVariants offered;
    for (const auto& [key, value] : sqlSection) {
        if (value.empty()) continue;
        TMSSQLini variant(key, value);
        variant.ParamSQL = params(key);
        if (!IsOffered(variant, windows)) continue;
        offered.Variants.push_back(std::move(variant));
        // Read through back(), since `variant` has been moved from. A later default replaces an
        // earlier one.
        if (offered.Variants.back().Default) offered.Selected = int(offered.Variants.size()) - 1;
    }
    if (offered.Selected < 0 && !offered.Variants.empty()) offered.Selected = 0;
    return offered;
}

std::vector<std::pair<std::wstring, std::wstring>> SectionEntries(const std::wstring& section)
{
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    size_t start = 0;
    // An empty line is the second NUL, the end of the section.
    while (start < section.size() && section[start] != L'\0') {
        size_t end = section.find(L'\0', start);
        if (end == std::wstring::npos) end = section.size();
        const std::wstring_view line = std::wstring_view(section).substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find(L'=');
        // The loop condition rules out an empty line, so line[0] exists.
        if (equals == std::wstring::npos || line[0] == L';') continue;
        entries.emplace_back(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
    }
    return entries;
}
