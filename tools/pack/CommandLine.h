#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// The arguments after the command: plain ones in order, and options of the
// form "--name VALUE" anywhere among them.
struct TCommandArguments {
    std::vector<std::wstring> Plain;
    std::map<std::wstring, std::wstring> Options;
};

// Throws TUsageError for an option not in allowedOptions or one without its value.
TCommandArguments SplitArguments(const std::vector<std::wstring>& arguments,
                                 const std::set<std::wstring>& allowedOptions);
