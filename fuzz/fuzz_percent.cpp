// Percent-variable expansion with variables that the input defines: the text
// on the first line, NAME=VALUE on the others. Values may name variables
// again, themselves included; the expansion still ends, and its output grows
// by at most one value per substitution.
#include "FuzzInput.h"

#include "base/UnicodeConvert.h"
#include "setupdat/ValueRules.h"

#include <algorithm>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> lines = FuzzLines(FuzzBytes(data, size));
    const std::wstring text = WideFromUtf8(lines[0]);
    std::map<std::wstring, std::wstring> variables;
    size_t longestValue = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t equals = lines[i].find('=');
        if (equals == std::string_view::npos) continue;
        std::wstring value = WideFromUtf8(lines[i].substr(equals + 1));
        longestValue = std::max(longestValue, value.size());
        variables.emplace(WideFromUtf8(lines[i].substr(0, equals)), std::move(value));
    }
    int lookups = 0;
    const std::wstring expanded = ExpandPercentVariables(text, [&](const std::wstring& name) {
        ++lookups;
        const auto found = variables.find(name);
        return found == variables.end() ? std::wstring() : found->second;
    });
    FUZZ_REQUIRE(lookups <= MaxPercentSubstitutions);
    FUZZ_REQUIRE(expanded.size() <= text.size() + size_t(MaxPercentSubstitutions) * longestValue);
    if (text.find(L'%') == std::wstring::npos) FUZZ_REQUIRE(expanded == text);
    return 0;
}
