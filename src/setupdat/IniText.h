#pragma once
#include <map>
#include <string>
#include <string_view>

// INI text read the way Windows reads INI files: section and key names match
// without regard to (ASCII) letter case, the first of repeated sections and
// keys counts, blanks around names and values are dropped, a value enclosed
// in a matching pair of double or single quotes loses them, and lines that
// begin with a semicolon are comments.
class TIniText {
public:
    explicit TIniText(std::wstring_view text);

    bool SectionExists(std::wstring_view section) const;
    std::wstring ReadString(std::wstring_view section, std::wstring_view key,
                            const std::wstring& defaultValue = L"") const;

private:
    using TValues = std::map<std::wstring, std::wstring>;  // by folded key name
    std::map<std::wstring, TValues> FSections;              // by folded section name
};
