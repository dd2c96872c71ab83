#include "PasswordCodePage.h"

#include "ToolError.h"

#include "base/UnicodeConvert.h"

TPasswordCodePage PasswordCodePage(const std::optional<std::wstring>& number)
{
    // Only code pages that Windows uses as an ANSI code page make sense here:
    // ISO-8859-2 has a table, but no Windows hands a password over in it.
    if (!number || *number == L"1250") return {DefaultPasswordCodePage, &Windows1250()};
    throw TUsageError("code page " + Utf8FromWide(*number) + " is not one the tool has a table for (1250)");
}

std::string PasswordBytes(const std::wstring& password, const TPasswordCodePage& codePage)
{
    std::optional<std::string> bytes = CodePageFromWide(password, *codePage.Table);
    if (!bytes)
        throw TToolError("the package password holds a character that code page " + std::to_string(codePage.Number) +
                         " has no byte for; the installer could not hand it over");
    return std::move(*bytes);
}
