/*
 * Turns one semicolon-separated line into a variant. The constructor takes fields off the front of
 * its own copy of the line, so the order of the calls is the file format.
 */
#include "sql/MSSQLini.h"

#include "base/AsciiText.h"

#include <cwchar>

namespace {
bool IsBlank(wchar_t c)
{
    return c <= 32;
}


// A field that is not a whole decimal number (optionally signed) gives the fallback.
int NumberOr(const std::wstring& field, int fallback)
{
    // Ten characters, sign included, cannot overflow the long long; 4294967296 passes here and is
    // refused by the range check below.
    if (field.empty() || field.size() > 10) return fallback;
    size_t at = (field[0] == L'-' || field[0] == L'+') ? 1 : 0;
    if (at == field.size()) return fallback;
    long long value = 0;
    for (; at < field.size(); ++at) {
        if (field[at] < L'0' || field[at] > L'9') return fallback;
        value = value * 10 + (field[at] - L'0');
    }
    if (field[0] == L'-') value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return fallback;
    return int(value);
}
}

std::wstring SplitFirstField(std::wstring& Line)
{
    const size_t separator = Line.find(L';');
    std::wstring field(TrimmedIf(std::wstring_view(Line).substr(0, separator), IsBlank));
    // The last field has no separator and empties the line, so further calls give empty fields.
    Line.erase(0, separator == std::wstring::npos ? Line.size() : separator + 1);
    return field;
}

TMSSQLini::TMSSQLini(const std::wstring& _Nazev, std::wstring _Radek) : Nazev(_Nazev)
{
    // With "setup.exe;1;1;;10;0" the variant is a default one of type 1, has no Management Studio
    // installer and needs version 10.0.
    FileName = SplitFirstField(_Radek);
    Default = SplitFirstField(_Radek) == L"1";
    // A type beyond one byte is no known type: it must not wrap round to 0 (x86).
    const int typ = NumberOr(SplitFirstField(_Radek), 0);
    Typ = (typ < 0 || typ > 255) ? std::uint8_t(255) : std::uint8_t(typ);
    FileSQLManStudio = SplitFirstField(_Radek);
    WinVerMajor = NumberOr(SplitFirstField(_Radek), -1);
    WinVerMinor = NumberOr(SplitFirstField(_Radek), -1);
}

void TMSSQLini::Clear()
{
    FileName.clear();
    Nazev.clear();
    Default = false;
    Typ = 0;
}
