/*
 * Prints a description as two blocks of aligned text: the single values, then a table with one row
 * per package. Both pad through Padded, which measures characters instead of bytes so that
 * accented names do not shift the columns. The table is gathered in full before printing, because
 * a column's width depends on its longest cell.
 */
#include "DescriptionListing.h"

#include "Console.h"

#include "setupdat/NativePath.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
std::string YesNo(bool value)
{
    return value ? "yes" : "no";
}

std::string TrueFalse(bool value)
{
    return value ? "true" : "false";
}

std::size_t Width(const std::string& utf8)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the number of
    // code points: "č" is the two bytes C4 8D and counts as 1.
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width)
{
    // The min keeps the unsigned subtraction from wrapping when the text is wider than the column;
    // such text gets no padding and is not cut.
    return text + std::string(width - std::min(width, Width(text)), ' ');
}

void PrintValues(const TSetupDat& d)
{
    const std::vector<std::pair<const char*, std::string>> values = {
        {"LocalPath", Printable(d.LocalPath)},
        {"Password", d.ZipPassword.empty() ? "(none)" : "(set, not shown)"},
        {"MSSQL", Printable(d.MSSQLInstall)},
        {"InstallServer", Printable(d.InstallServer)},
        {"InstallLang", Printable(d.InstallLang)},
        {"InstallDir", Printable(d.InstallPath)},
        {"InstallDirAlter", Printable(d.InstallPathAlter)},
        {"VersionProd", std::to_string(d.VersionProd)},
        {"DBName", Printable(d.DBName)},
        {"DBNamePradel", Printable(d.DBNamePradel)},
        {"DBNameFenna", Printable(d.DBNameFenna)},
        {"TypInst", std::to_string(d.TypInst)},
        {"OnlyVersion", TrueFalse(d.OnlyVersion)},
        {"Version", Printable(d.VerzeExe)},
        {"TechSupport", Printable(d.TechSupport)},
        {"MinDiskFree", std::to_string(d.MinDiskFree) + " MiB"},
        {"WinVerMajor", std::to_string(d.WinVerzeMajor)},
        {"WinVerMinor", std::to_string(d.WinVerzeMinor)},
    };
    for (const auto& [name, value] : values)
        PrintLine(value.empty() ? "  " + std::string(name) : "  " + Padded(name, 17) + value);
}

void PrintPackages(const TSetupDat& d)
{
    using TRow = std::array<std::string, 5>;
    // The headings are row 0, so they take part in the widths and are printed by the same loop as
    // the packages.
    std::vector<TRow> rows = {{"FileName", "Kind", "DirInstall", "Language", "ForOnlyVersion"}};
    for (const TZipFileCFG& package : d.ZipFiles) {
        const std::string language = package.Jazyk ? "pack " + Printable(package.JazykKod) : "-";
        rows.push_back({Printable(package.FileName), TypeInstallText(package.TypeInstall),
                        package.DirInstall.empty() ? "(target folder)" : Printable(package.DirInstall), language,
                        YesNo(package.ForOnlyVersion)});
    }
    std::array<std::size_t, 5> widths{};
    for (const TRow& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], Width(row[column]));
    PrintLine("Packages (" + std::to_string(d.ZipFiles.size()) + "):");
    for (const TRow& row : rows) {
        std::string line = " ";
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += ' ';
            // The last column is padded too, and the loop below strips those spaces again.
            line += Padded(row[column], widths[column]);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        PrintLine(line);
    }
}
}

std::string TypeInstallText(TTypeInstall kind)
{
    static const char* const names[] = {"tiFenna", "tiFennaUpdate", "tiPradel", "tiPradelUpdate", "tiNorvikDemo"};
    const int value = int(kind);
    // The range test guards the array index, since the number may lie outside the named kinds: 1
    // gives "tiFennaUpdate (1)", 7 gives "? (7)".
    const std::string name = value >= 0 && value < 5 ? names[value] : "?";
    return name + " (" + std::to_string(value) + ")";
}

void PrintDescription(const std::wstring& setupDatPath, const TSetupDat& description)
{
    PrintLine("Description " + Utf8Path(setupDatPath) + ":");
    PrintValues(description);
    PrintPackages(description);
}
