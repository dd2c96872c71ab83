#pragma once
#include <cstdint>
#include <string>

// Removes the first ";"-separated field and its separator from Line and
// returns the field without leading and trailing characters of codes up to 32.
// An empty line gives an empty field.
std::wstring SplitFirstField(std::wstring& Line);

// One SQL Server installation variant, a line of the "SQL" section of MSSQL.ini:
// installer; default; type; Management Studio installer; lowest major; lowest minor.
class TMSSQLini {
public:
    TMSSQLini() = default;
    TMSSQLini(const std::wstring& _Nazev, std::wstring _Radek);

    // Empties the names and resets the default mark and the type.
    void Clear();

    std::wstring Nazev;
    std::wstring FileName;
    std::wstring FileSQLManStudio;
    std::wstring ParamSQL;
    bool Default = false;
    std::uint8_t Typ = 0;    // 0: 32-bit Windows (x86), 1: 64-bit Windows (x64)
    int WinVerMajor = -1;    // -1: any version
    int WinVerMinor = -1;
};
