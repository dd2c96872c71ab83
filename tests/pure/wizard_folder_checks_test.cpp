/*
 * Checks the rules the wizard applies to a target folder: the form of its path, the version
 * already installed there, the free space and the messages about them. The functions get their
 * facts as arguments, such as a found installation or a number of mebibytes, so the tests need no
 * real folder or drive. The message language is shared state, and expected texts are Czech unless
 * a test switches to English.
 */
#include "base/text/Messages.h"
#include "wizard/FolderChecks.h"
#include "wizard/FolderSpace.h"
#include "wizard/MessageText.h"

#include <gtest/gtest.h>

namespace {

// Tests that compare message texts use this fixture. It puts Czech back after each of them, since
// a language left at English would fail the next test that expects a Czech text.
class FolderChecks : public testing::Test {
protected:
    void TearDown() override { SetLanguageIndex(langCzech); }
};

// A drive letter and colon are not enough: "c:" without the backslash is refused, as is a plain
// name.
TEST(KontrolaCesty, WantsADriveOrNetworkPrefix)
{
    EXPECT_FALSE(KontrolaCesty(L"c:"));
    EXPECT_TRUE(KontrolaCesty(L"c:\\"));
    EXPECT_TRUE(KontrolaCesty(L"d:\\anything"));
    EXPECT_TRUE(KontrolaCesty(L"\\\\server\\share\\dir"));
    EXPECT_FALSE(KontrolaCesty(L"Norvik"));
}

// Four digits are a minimum width, not a limit: build 1 becomes 0001, while 12345 keeps its five
// digits.
TEST(VersionText, PadsTheBuildToFourDigits)
{
    EXPECT_EQ(VersionText(3, 1, 2, 45), L"3.1.2.0045");
    EXPECT_EQ(VersionText(3, 1, 10, 1), L"3.1.10.0001");
    EXPECT_EQ(VersionText(0, 0, 0, 0), L"0.0.0.0000");
    EXPECT_EQ(VersionText(12, 0, 3, 12345), L"12.0.3.12345");
    EXPECT_EQ(VersionText(65535, 65535, 65535, 65535), L"65535.65535.65535.65535");
}

struct VersionCase {
    const char* folder;
    // Empty means there was no valid folder path to look in. A default TInstallFound means the
    // path was fine but held no installation.
    std::optional<TInstallFound> found;
    const wchar_t* verzeExe;
    bool passed;
    bool updateVerion;
    TVerdictColour colour;
    const wchar_t* errorText;    // in Czech
    const wchar_t* versionText;
};

TInstallFound Installed(const wchar_t* versionExe)
{
    return {true, L"Norvik", versionExe};
}

// A newer installation blocks the step, the same version passes in green, and an older or unknown
// one passes without colour. The comparison is by number: 10.0.0.0000 is newer than 9.9.9.9999,
// although as text it would sort before it.
TEST_F(FolderChecks, KontrolaVerzeComparesTheVersionsFieldByField)
{
    const VersionCase cases[] = {
        {"no folder path", std::nullopt, L"3.1.2.0045", false, false, TVerdictColour::Red,
         L"Instalační adresář není vyplněn správně", L""},
        {"no installation", TInstallFound{}, L"3.1.2.0045", true, false, TVerdictColour::None, L"", L""},
        {"same version", Installed(L"3.1.2.0045"), L"3.1.2.0045", true, true, TVerdictColour::Green,
         L"Zvolené umístění obsahuje stejnou verzi systému 3.1.2.0045 jako je v instalaci", L"Norvik  3.1.2.0045"},
        {"newer", Installed(L"3.1.10.0001"), L"3.1.2.0045", false, false, TVerdictColour::Red,
         L"Zvolené umístění obsahuje novější verzi systému Norvik než je v instalaci", L"Norvik  3.1.10.0001"},
        {"newer in the major number", Installed(L"10.0.0.0000"), L"9.9.9.9999", false, false, TVerdictColour::Red,
         L"Zvolené umístění obsahuje novější verzi systému Norvik než je v instalaci", L"Norvik  10.0.0.0000"},
        // As text the installed version would be the greater (2 > 1 at the fifth character) and block the update.
        {"older", Installed(L"3.1.2.0045"), L"3.1.10.0001", true, true, TVerdictColour::None, L"",
         L"Norvik  3.1.2.0045"},
        {"the same number written unpadded", Installed(L"3.1.2.0045"), L"3.1.2.45", true, true,
         TVerdictColour::Green, L"Zvolené umístění obsahuje stejnou verzi systému 3.1.2.0045 jako je v instalaci",
         L"Norvik  3.1.2.0045"},
        {"no version information", Installed(L""), L"3.1.2.0045", true, true, TVerdictColour::None, L"",
         L"Norvik  "},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.folder);
        const TVersionCheck check = KontrolaVerze(c.found, c.verzeExe);
        EXPECT_EQ(check.Passed(), c.passed);
        EXPECT_EQ(check.updateVerion, c.updateVerion);
        EXPECT_EQ(check.colour, c.colour);
        EXPECT_EQ(check.errorText, c.errorText);
        EXPECT_EQ(check.versionText, c.versionText);
        // The button bar is set whenever there was a path to examine, even if no installation was
        // found in it or the check failed.
        EXPECT_EQ(check.setsButtonBar, c.found.has_value());
    }
}

// Versions of a single field are enough here: 9 against 1 counts as newer.
TEST_F(FolderChecks, KontrolaVerzeNamesTheErrorItFound)
{
    EXPECT_EQ(KontrolaVerze(std::nullopt, L"1").errors, (TCheckErrors{ceErrPath}));
    EXPECT_EQ(KontrolaVerze(Installed(L"9"), L"1").errors, (TCheckErrors{ceErrVersion}));
}

TEST_F(FolderChecks, KontrolaVerzeSpeaksTheCurrentLanguage)
{
    SetLanguageIndex(langEnglish);
    EXPECT_EQ(KontrolaVerze(Installed(L"9"), L"1").errorText,
              L"The selected location contains a newer version of Norvik than in the installation");
}

// Tabs and line ends go along with the blanks, because their codes lie below that of the blank.
// Blanks inside the path stay, and a text of nothing but blanks becomes empty.
TEST(KontrolaAdresare, TrimsCharactersUpToTheBlankAtBothEnds)
{
    EXPECT_EQ(TrimmedFolderText(L" \t C:\\Norvik \r\n"), L"C:\\Norvik");
    EXPECT_EQ(TrimmedFolderText(L"C:\\Program Files\\Norvik"), L"C:\\Program Files\\Norvik");
    EXPECT_EQ(TrimmedFolderText(L"   "), L"");
}

// The division rounds down, so one byte less than a mebibyte counts as 0. The last case, 5 TiB and
// one byte, needs a byte count wider than 32 bits and gives 5242880.
TEST(KontrolaAdresare, FreeSpaceIsInWholeMebibytes)
{
    EXPECT_EQ(FreeMebibytes(0), 0);
    EXPECT_EQ(FreeMebibytes(1048575), 0);
    EXPECT_EQ(FreeMebibytes(1048576), 1);
    EXPECT_EQ(FreeMebibytes(5ull * 1024 * 1024 * 1024 * 1024 + 1), 5ll * 1024 * 1024);
}

// Only a letter and colon at the very start name the drive, in upper case. Otherwise the answer is
// A, even if a drive appears later in the text, as in "Norvik c:\x".
TEST(KontrolaAdresare, MeasuresANetworkPathItselfAndAnyOtherTextByItsDrive)
{
    const TSpaceQuery network = TargetSpaceQuery(L"\\\\server\\share\\dir");
    EXPECT_TRUE(network.networkPath);
    EXPECT_EQ(network.path, L"\\\\server\\share\\dir");

    const struct {
        const wchar_t* folder;
        wchar_t drive;
    } drives[] = {{L"d:\\anything", L'D'}, {L"C:\\Norvik", L'C'}, {L"Norvik c:\\x", L'A'}, {L"1:\\x c:\\y", L'A'}};
    for (const auto& d : drives) {
        const TSpaceQuery query = TargetSpaceQuery(d.folder);
        EXPECT_FALSE(query.networkPath);
        EXPECT_EQ(query.drive, d.drive);
    }
}

// The temporary folder's own drive comes first, then the drive of the target. When the target is a
// network path there is no letter to borrow, and C is used.
TEST(KontrolaAdresare, TheTemporaryDriveFallsBackOnTheTargets)
{
    const TSpaceQuery onD = TargetSpaceQuery(L"d:\\Norvik");
    const TSpaceQuery network = TargetSpaceQuery(L"\\\\server\\share\\dir");
    EXPECT_EQ(TempSpaceDrive(L"e:\\Temp\\", onD), L'E');
    EXPECT_EQ(TempSpaceDrive(L"", onD), L'D');
    EXPECT_EQ(TempSpaceDrive(L"", network), L'C');
    EXPECT_EQ(TempSpaceDrive(L"\\\\host\\temp\\", network), L'C');
}

// With 500 required, exactly 500 free is enough for the target but not for the temporary drive,
// which needs 501. A requirement of zero or less switches the checks off.
TEST(KontrolaAdresare, TheTargetNeedsMinFreeAndTheTemporaryDriveMore)
{
    EXPECT_FALSE(SpaceChecksApply(0));
    EXPECT_FALSE(SpaceChecksApply(-5));
    EXPECT_TRUE(SpaceChecksApply(1));

    EXPECT_TRUE(TargetHasRoom(500, 500));
    EXPECT_FALSE(TargetHasRoom(499, 500));
    EXPECT_TRUE(TempHasRoom(501, 500));
    EXPECT_FALSE(TempHasRoom(500, 500));

    // The result has one backslash before Temp, whether or not the folder already ends with one.
    EXPECT_EQ(TargetTempFolder(L"C:\\Norvik"), L"C:\\Norvik\\Temp\\");
    EXPECT_EQ(TargetTempFolder(L"C:\\Norvik\\"), L"C:\\Norvik\\Temp\\");
}

// A folder name may contain percent signs, so it must never act as a format itself. Here %s, %d,
// %n and %% all have to come out unchanged.
TEST_F(FolderChecks, FolderTextsWithPercentSignsStandLiterallyInTheMessages)
{
    const std::wstring folder = L"C:\\100%s\\%d%n%%";
    EXPECT_EQ(InvalidFolderMessage(folder), L"Instalační adresář není vyplněn správně\r(C:\\100%s\\%d%n%%)");
    EXPECT_EQ(CannotCreateFolderMessage(folder),
              L"Nelze vytvořit cílovou složku \"C:\\100%s\\%d%n%%\".\n\rSpusťte instalaci pravou myší, volbou "
              L"Spustit jako správce.");
    EXPECT_EQ(WithArgument(L"%s and %s", L"%s"), L"%s and %s");
}

TEST_F(FolderChecks, TheSpaceMessageNamesMinFree)
{
    SetLanguageIndex(langEnglish);
    EXPECT_EQ(NotEnoughSpaceMessage(1500), L"Not enought disk space\n\rRequired space: 1500 MB");
}

} // namespace
