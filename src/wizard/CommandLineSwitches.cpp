/*
 * Turns the argument list into the update mode and its switches without touching the form; the
 * caller applies the results.
 */
#include "wizard/CommandLineSwitches.h"

#include "base/AsciiText.h"
#include "base/FolderPath.h"

std::optional<TUpdateMode> DetectUpdateMode(const std::vector<std::wstring>& arguments)
{
    if (arguments.empty()) return std::nullopt;
    // The update takes the Fenna and Pradel packages whatever kind the description gives.
    return TUpdateMode{NormaliseFirstArgument(arguments.front()), {tiFenna, tiFennaUpdate, tiPradel}};
}

TUpdateSwitches ZpracujParametry(const std::vector<std::wstring>& arguments)
{
    TUpdateSwitches switches;
    // The folder in the first argument passes through here too; other words are ignored, and a
    // repeated switch changes nothing more.
    for (const std::wstring& argument : arguments) {
        const std::wstring word = AsciiLowered(TrimmedIf(argument, [](wchar_t c) { return unsigned(c) <= 32; }));
        if (word == L"-u") switches.instalovatJenRozdilneSoubory = true;
        if (word == L"-b") switches.vypnoutBackup = true;
    }
    return switches;
}
