/*
 * Checks the rules that keep a package's DirInstall inside the target folder and out of the
 * installer's own folders. NormalizedDirInstall turns a written folder into a relative path with
 * backslashes or refuses it, and IsInInstallerFolder recognises the reserved places. The last
 * tests go through ReadDescription, which applies both rules, stores the normalised form and
 * throws on a refusal.
 */
#include "setupdat/RelativePath.h"
#include "setupdat/SetupDat.h"

#include "base/UnicodeConvert.h"
#include "support/DescribeSetupDat.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
struct FolderCase {
    const wchar_t* written;
    // An empty string is a valid result and means the target folder itself, so refusal needs the
    // separate nullptr.
    const wchar_t* normalised;  // nullptr: refused
};

// Every form a maker's description has been seen to use, and those that would leave the target.
const FolderCase folderCases[] = {
    {L"", L""},
    {L".", L""},
    {L".\\", L""},
    {L"\\", L""},
    {L"/", L""},
    {L"Data", L"Data"},
    {L"\\Data", L"Data"},
    {L"/Data", L"Data"},
    {L".\\Data", L"Data"},
    {L"./Data", L"Data"},
    {L".\\.\\Data", L"Data"},
    {L"\\.\\Data", L"Data"},
    {L"Data\\", L"Data"},
    {L"\\Data\\", L"Data"},
    {L"Data/Sub", L"Data\\Sub"},
    {L"Jazyky\\Angličtina", L"Jazyky\\Angličtina"},
    {L"%ProgramFiles%\\x", L"%ProgramFiles%\\x"},
    {L"..data", L"..data"},
    {L"..\\Outside", nullptr},
    {L"..", nullptr},
    {L"Data\\..\\..\\x", nullptr},
    {L"Data\\..", nullptr},
    {L"Data\\.\\Sub", nullptr},
    {L"\\\\server\\share", nullptr},
    {L"\\\\?\\C:\\x", nullptr},
    {L"//server/share", nullptr},
    {L"C:\\x", nullptr},
    {L"C:x", nullptr},
    {L"C:", nullptr},
    {L"Data\\\\Sub", nullptr},
    {L"Data\\\\", nullptr},
    {L".\\\\Data", nullptr},
    {L"Data.", nullptr},
    {L"Data ", nullptr},
    {L"Data. \\x", nullptr},
    {L"... \\x", nullptr},
    {L"CON", nullptr},
    {L"Data\\nul.txt", nullptr},
    {L"Data:stream", nullptr},
    {L"Da?a", nullptr},
    {L"Data\n", nullptr},
};

// Dots are dropped only at the front: ".\\.\\Data" gives "Data", but "Data\\.\\Sub" is refused.
// One leading separator is dropped as well, while two are refused because they begin a network or
// device path. "Data\\.." is refused too, although it would lead back to the target: no ".."
// segment is ever resolved.
TEST(NormalizedDirInstall, KeepsEveryPackageFolderInsideTheTarget)
{
    for (const FolderCase& c : folderCases) {
        const std::optional<std::wstring> normalised = NormalizedDirInstall(c.written);
        // PrintToString escapes control characters, so the case ending in a line break stays
        // readable in a failure message.
        if (c.normalised)
            EXPECT_EQ(normalised, std::wstring(c.normalised)) << testing::PrintToString(std::wstring(c.written));
        else
            EXPECT_EQ(normalised, std::nullopt) << testing::PrintToString(std::wstring(c.written));
    }
}

// Only the first segment decides, and it must match as a whole: "Data\\Backup\\x.zip" and
// "Backups\\x" are free. The forms with a tilde are there because Windows can give a long name a
// short alias, by which a path would reach the same folder unnoticed.
TEST(IsInInstallerFolder, TakesTheJournalAndTheBackupsInAnyCaseButNothingBesideThem)
{
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"NorvikInstall.rollback", true},
        {L"NorvikInstall.rollback\\kept\\0\\0", true},
        {L"norvikinstall.ROLLBACK/journal.txt", true},
        {L"NORVIK~1.ROL\\kept\\0\\0", true},
        {L"norvi~7s.rol/kept/0/0", true},
        {L"Backup", true},
        {L"BACKUP/x.zip", true},
        {L"backup\\Backup20260101120000.zip", true},
        {L"Backup\\", true},
        {L"Data\\Backup\\x.zip", false},
        {L"Help\\NorvikInstall.rollback", false},
        {L"Backups\\x", false},
        {L"Backup.zip", false},
        {L"NorvikInstall.rollback2\\x", false},
        {L"NorvikInstall\\rollback", false},
        {L"Data~1.ROLLBACK", false},
        {L"Data.rol", false},
        {L"", false},
    };
    for (auto [path, own] : cases) EXPECT_EQ(IsInInstallerFolder(path), own) << Utf8FromWide(path);
}

// The first package has no DirInstall and loads, so a refusal of the second shows what happens to
// packages already read. The folder goes into the XML unescaped; an argument must not contain
// markup characters such as < or &.
std::string DescriptionWithFolder(const std::string& dirInstall)
{
    return "<NorvikSetup><Main/><ZipFiles><ZipFile><FileName>First</FileName></ZipFile>"
           "<ZipFile><FileName>Data.zip</FileName><DirInstall>" +
           dirInstall + "</DirInstall></ZipFile></ZipFiles></NorvikSetup>";
}

TEST(ReadDescription, TakesAPackageFolderNormalised)
{
    TSetupDat setupDat(FixtureHooks());
    setupDat.ReadDescription(DescriptionWithFolder(".\\Data\\"));
    ASSERT_EQ(setupDat.ZipFiles.size(), 2u);
    EXPECT_EQ(setupDat.ZipFiles[1].DirInstall, L"Data");
}

TEST(ReadDescription, RefusesAPackageFolderOutsideTheTargetOrInTheInstallersOwn)
{
    // The first element names std::pair so that the type of the list can be deduced; the braces
    // after it convert to that type.
    for (auto [folder, cause] : {std::pair{"..\\Outside", "is not a folder inside the target folder"},
                                 {"C:\\Windows", "is not a folder inside the target folder"},
                                 {"\\\\server\\share", "is not a folder inside the target folder"},
                                 {"\\backup", "is a folder the installer keeps for itself"},
                                 {"NorvikInstall.rollback\\kept", "is a folder the installer keeps for itself"}}) {
        TSetupDat setupDat(FixtureHooks());
        try {
            setupDat.ReadDescription(DescriptionWithFolder(folder));
            ADD_FAILURE() << folder << " was taken";
        } catch (const std::runtime_error& error) {
            // The message quotes the folder as the description wrote it, not the normalised form:
            // "\\backup" is refused because it normalises to "backup", yet appears with its
            // backslash.
            EXPECT_EQ(std::string(error.what()), std::string("DirInstall of package Data.zip (") + folder + ") " + cause);
        }
        EXPECT_EQ(setupDat.ZipFiles.size(), 1u) << "the packages before it stay, as with other load failures";
    }
}
}
