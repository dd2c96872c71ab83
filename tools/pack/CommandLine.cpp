/*
 * Sorts the words after a command into plain arguments and option pairs in one pass, refusing
 * unknown options before looking for their values.
 */
#include "CommandLine.h"

#include "ToolError.h"

#include "base/UnicodeConvert.h"

TCommandArguments SplitArguments(const std::vector<std::wstring>& arguments,
                                 const std::set<std::wstring>& allowedOptions)
{
    TCommandArguments split;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (!argument.starts_with(L"--")) {
            split.Plain.push_back(argument);
            continue;
        }
        if (!allowedOptions.contains(argument)) throw TUsageError("unknown option " + Utf8FromWide(argument));
        if (i + 1 == arguments.size()) throw TUsageError("option " + Utf8FromWide(argument) + " needs a value");
        // The next word is taken as the value even if it begins with "--"; a repeated option keeps
        // its last value.
        split.Options[argument] = arguments[++i];
    }
    return split;
}
