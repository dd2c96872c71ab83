#pragma once
#include "sql/MSSQLini.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class TWindowsArchitecture { X86, X64, Other };

// The Windows the variants are offered for: its own architecture (not the
// installer's process) and its version.
struct TWindowsInfo {
    TWindowsArchitecture Architecture = TWindowsArchitecture::X86;
    int Major = 0;
    int Minor = 0;
};

// Type 0 on x86 Windows, type 1 on x64 Windows, and the variant's lowest version reached.
bool IsOffered(const TMSSQLini& variant, const TWindowsInfo& windows);

// The variants of the "SQL" section to offer, in file order, and the one to
// preselect: the last offered default, else the first; -1 when none is offered.
struct TOfferedVariants {
    std::vector<TMSSQLini> Variants;
    int Selected = -1;
};

// sqlSection: the key and value pairs of "SQL" in file order; params: the
// "Params" value of a key (empty when missing). Keys with an empty value are skipped.
TOfferedVariants OfferedVariants(const std::vector<std::pair<std::wstring, std::wstring>>& sqlSection,
                                 const std::function<std::wstring(const std::wstring& key)>& params,
                                 const TWindowsInfo& windows);

// The lines of an INI section as the Windows INI functions give them (each
// ended by a NUL, the whole by a second NUL) as key and value pairs, split at
// the first "=" and trimmed; lines without "=" and comments are left out.
std::vector<std::pair<std::wstring, std::wstring>> SectionEntries(const std::wstring& section);
