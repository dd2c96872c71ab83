#pragma once
#include "setupdat/ZipCentralDirectory.h"

#include <functional>
#include <string>
#include <string_view>

// The code page that Windows readers take for names without a UTF-8 mark:
// the system's OEM code page.
struct TOemCodePage {
    unsigned number = 0;
    std::function<std::wstring(std::string_view bytes)> decode;
};

// Code page 852, the OEM code page of Czech and Slovak Windows, from the
// program's own table: the native build's choice, and any build's without
// the system at hand.
const TOemCodePage& BuiltInOemCodePage();

// What made the name readable.
enum class TNameReading {
    Ascii,
    Utf8Flag,           // general purpose bit 11
    UnicodePathField,   // Info-ZIP's 0x7075 field, checked against the stored name
    UnixHostUtf8,       // made on Unix, valid UTF-8
    OemCodePage,
};

struct TEntryName {
    std::wstring text;
    TNameReading reading = TNameReading::Ascii;
};

// The name as Explorer, 7-Zip, WinRAR and Info-ZIP's unzip show it on Windows.
TEntryName ReadEntryName(const TStoredEntryName& stored, const TOemCodePage& oem);

// How a name was read, in a few words for the maker, e.g. "Unix host, UTF-8".
std::string NameReadingText(TNameReading reading, const TOemCodePage& oem);
