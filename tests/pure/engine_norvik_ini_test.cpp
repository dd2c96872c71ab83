/*
 * Compares the generated configuration text with a full copy of the expected file, line by line.
 * Lines cuts the copy at its line breaks, and NorvikIniLines returns a list of the same shape for
 * a given server and database, so a difference is reported under its line number. A second test
 * passes empty names and looks at three lines by index, and those indexes must move with any line
 * added above them.
 */
#include "engine/NorvikIniText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// The file as an administrator sees it, with the server and the database that
// the wizard chose; one line of text per line of the file.
const wchar_t kExpected[] = LR"ini(
;------------------------------------------------------------------
;--- Toto je konfigurační soubor systému Norvik Pradel/Fenna
;--- Musí ležet ve stejném adresáři jako Norvik.exe
;--- řádky začínající středníkem jsou ignorovány
;------------------------------------------------------------------
;--- This is the configuration file of Norvik Pradel/Fenna
;--- It must be in the same directory as Norvik.exe
;------------------------------------------------------------------



;------------------------------------------------------------------
;--- Pro nastavení používaného protokolu lze použít prefixy:
;---    tcp:  -> TCP/IP
;---    np:   -> Named Pipes
;---    lpc:  -> Shared memory (jen pro lokální připojení)
;--- Prefix MUSÍ být malými písmeny a bez jakýchkoli mezer!
;--- Bez prefixu se pro nalezení vhodného protokolu používá
;--- automatika, která zkouší postupně různé protokoly
;---
;--- Pokud chceme protokolu TCP/IP vnutit jiný port, na kterém
;--- SQL Server komunikuje, pak takto:
;--- Server=tcp:JmenoServeruNeboIpAdresaServeru,CisloPortu
;------------------------------------------------------------------
;--- It is possible to use these prefixes for setting of communication protocol:
;---    tcp:  -> TCP/IP
;---    np:   -> Named Pipes
;---    lpc:  -> Shared memory (for local server only)
;--- Prefix MUST be written lower-case letters without any spaces!
;---
;--- For setting other communication port for TCP/IP protocol:
;--- Server=tcp:ServerNameOrIPAddress,PortNumber
;------------------------------------------------------------------
[SQLServer]
Server=SRV-ÚČTÁRNA\SQLEXPRESS

;------------------------------------------------------------------
;--- Název systémové databáze této instalace Norvik Pradel/Fenna
;------------------------------------------------------------------
;--- Name of the system database of this Norvik Pradel/Fenna installation
;------------------------------------------------------------------
SystemDB=NorvikŽluťoučký

;------------------------------------------------------------------
;--- Způsob přihlašování
;--- 0=jméno uživatele(default),1=jméno počítače,2=Windows Autentikace,3=bez jména
;------------------------------------------------------------------
;--- Login mode
;--- 0=user name(default),1=computer name,2=Windows Authentication,3=without name
;------------------------------------------------------------------
LoginMode=2

;------------------------------------------------------------------
;--- Třídění pro nově vzniklé databáze (i po exportu/importu)
;--- Platí pro MS SQL Server 2000 a vyšší (implicitní je Czech_CI_AS)
;------------------------------------------------------------------
;--- Default collation for new databases (even after export/import)
;--- It is valid for MS SQL Server 2000 and higher (default is Czech_CI_AS)
;------------------------------------------------------------------
;Collate=Czech_CI_AS

;------------------------------------------------------------------)ini";

// Splits the copy into lines without their line breaks. Blank lines come back as empty strings and
// so keep their place in the count, and the last line is returned although no line break follows
// it. The text must not be empty, as its first character is skipped unread.
std::vector<std::wstring> Lines(const wchar_t* text)
{
    std::wistringstream stream(text + 1);  // past the line break that opens the literal
    std::vector<std::wstring> lines;
    for (std::wstring line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}
}

TEST(NorvikIniText, HoldsTheChosenServerAndDatabaseAmongTheFixedLinesWordForWord)
{
    const std::vector<std::wstring> expected = Lines(kExpected);
    // Guards the copy itself: a line lost or added while editing the literal is reported here,
    // before the generated text is blamed for it.
    ASSERT_EQ(expected.size(), 62u);
    // The backslash is doubled because this is an ordinary literal; in the raw literal of
    // kExpected it stands once.
    const std::vector<std::wstring> actual = NorvikIniLines(L"SRV-ÚČTÁRNA\\SQLEXPRESS", L"NorvikŽluťoučký");
    // Ends the test on a different count, since the loop reads actual at every index of expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

TEST(NorvikIniText, EmptyNamesLeaveTheirKeysWithoutAValue)
{
    const std::vector<std::wstring> lines = NorvikIniLines(L"", L"");
    EXPECT_EQ(lines[34], L"Server=");
    EXPECT_EQ(lines[41], L"SystemDB=");
    EXPECT_EQ(lines[50], L"LoginMode=2");
}
