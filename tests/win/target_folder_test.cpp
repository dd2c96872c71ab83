/*
 * Checks how CheckTargetFolder judges an install folder, using real folders and drives. The fields
 * left unset on a refusal show the order of its steps: the form of the path and the free space
 * come first, then adrInstall is set, then the folder is created, and the working temporary folder
 * is settled last. TargetFolderTest works in a scratch folder of its own, and
 * TargetFolderOnTestDrives adds a network share and a small drive whose free space can be used as
 * an exact limit.
 */
#include "base/TempFolder.h"
#include "base/text/Messages.h"
#include "setupdat/ScratchFolder.h"
#include "support/TestDrives.h"
#include "wizard/FolderSpace.h"
#include "wizard/TargetFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

namespace {
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WriteFile(const std::wstring& path)
{
    std::ofstream(path.c_str()) << "not a folder";
}

// More mebibytes than any drive has.
constexpr std::int64_t kHugeMinFree = std::int64_t(1) << 40;

class TargetFolderTest : public testing::Test {
protected:
    // The tests compare whole Czech messages, so the language must be set before each one.
    void SetUp() override { SetLanguageIndex(langCzech); }

    TScratchFolder scratch_{"norvik-target-"};
    const std::wstring systemTemp_ = TempFolderPath();
};

TEST_F(TargetFolderTest, CreatesTheFolderWithItsParentsAndKeepsTheSystemTemporaryFolder)
{
    const std::wstring folder = scratch_.Folder() + L"Účetnictví Norvik\\Fenna\\2026";
    // The second pass finds the folder made by the first and must give the same result, so an
    // existing target is no error.
    for (const char* run : {"made anew", "already there"}) {
        SCOPED_TRACE(run);
        const TTargetFolderCheck check = CheckTargetFolder(folder, 1, systemTemp_);
        EXPECT_TRUE(check.accepted);
        EXPECT_EQ(check.errorMessage, L"");
        EXPECT_EQ(check.adrInstall, folder);
        EXPECT_EQ(check.workingTempFolder, systemTemp_);
        EXPECT_TRUE(IsFolder(folder));
        // The system's temporary folder has room for 1 MB, so no Temp is made in the target.
        EXPECT_FALSE(IsFolder(folder + L"\\Temp"));
    }
}

TEST_F(TargetFolderTest, RefusesAFolderThatCannotBeCreated)
{
    // A plain file standing where a parent folder is needed makes the creation of anything below
    // it fail.
    WriteFile(scratch_.Folder() + L"soubor.txt");
    const std::wstring folders[] = {
        scratch_.Folder() + L"soubor.txt\\Norvik",  // under a file
        scratch_.Folder() + L"Norvik<1>",           // a name Windows does not allow
        scratch_.Folder() + L"Norvik\\a|b\\c",
        // Measured on drive C, but relative to whatever folder is current there.
        L"C:Norvik\\c:\\Norvik",
    };
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(testing::PrintToString(folder));
        const TTargetFolderCheck check = CheckTargetFolder(folder, 1, systemTemp_);
        EXPECT_FALSE(check.accepted);
        EXPECT_EQ(check.errorMessage, CannotCreateFolderMessage(folder));
        // Taken just before the folder was tried, as the wizard always did.
        EXPECT_EQ(check.adrInstall, folder);
        // Unset, because the check stops at the failed creation, before a temporary folder is
        // chosen.
        EXPECT_EQ(check.workingTempFolder, std::nullopt);
        EXPECT_FALSE(IsFolder(folder));
    }
    // The path relative to drive C must not leave even its first part behind in the current
    // folder.
    EXPECT_FALSE(IsFolder(L"C:Norvik"));
    // The loop compares with the message function itself; this literal pins the wording, which a
    // changed message text would otherwise slip past.
    EXPECT_EQ(CheckTargetFolder(folders[0], 1, systemTemp_).errorMessage,
              L"Nelze vytvořit cílovou složku \"" + folders[0] +
                  L"\".\n\rSpusťte instalaci pravou myší, volbou Spustit jako správce.");
}

TEST_F(TargetFolderTest, WithoutMinFreeAcceptsAnyFolderPathAndCreatesNothing)
{
    const std::wstring folders[] = {MissingDriveRoot() + L"Norvik", scratch_.Folder() + L"Norvik"};
    for (const std::wstring& folder : folders) {
        // With 0 or less there is no space to ask for, so even a folder on a missing drive is
        // accepted and the temporary folder stays unset.
        for (const std::int64_t minFree : {0, -1}) {
            SCOPED_TRACE(testing::PrintToString(folder) + " with MinFree " + std::to_string(minFree));
            const TTargetFolderCheck check = CheckTargetFolder(folder, minFree, systemTemp_);
            EXPECT_TRUE(check.accepted);
            EXPECT_EQ(check.errorMessage, L"");
            EXPECT_EQ(check.adrInstall, folder);
            EXPECT_EQ(check.workingTempFolder, std::nullopt);
            EXPECT_FALSE(IsFolder(folder));
        }
    }
}

TEST_F(TargetFolderTest, RefusesTooLittleSpaceBeforeCreatingAnything)
{
    const struct {
        const char* what;
        std::wstring folder;
        std::int64_t minFree;
    } cases[] = {
        {"more than the drive has", scratch_.Folder() + L"Norvik", kHugeMinFree},
        {"a drive that is not there", MissingDriveRoot() + L"Norvik", 1},
        {"a share that is not there", L"\\\\nikde\\sdileni\\Norvik", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTargetFolderCheck check = CheckTargetFolder(c.folder, c.minFree, systemTemp_);
        EXPECT_FALSE(check.accepted);
        EXPECT_EQ(check.errorMessage, NotEnoughSpaceMessage(c.minFree));
        // Still unset, unlike after a failed creation: the space is measured before the folder is
        // taken over.
        EXPECT_EQ(check.adrInstall, std::nullopt);
        EXPECT_EQ(check.workingTempFolder, std::nullopt);
        EXPECT_FALSE(IsFolder(c.folder));
    }
    // The number is kHugeMinFree written out: 1 shifted left by 40 is 1099511627776.
    EXPECT_EQ(CheckTargetFolder(scratch_.Folder() + L"Norvik", kHugeMinFree, systemTemp_).errorMessage,
              L"Nedostatek volného místa na disku.\n\rPožadované místo: 1099511627776 MB");
}

TEST_F(TargetFolderTest, RefusesATextThatIsNoFolderPath)
{
    // The text names neither a drive nor a share, so it is refused before adrInstall is set.
    const TTargetFolderCheck check = CheckTargetFolder(L"Norvik", 1, systemTemp_);
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(check.errorMessage, L"Instalační adresář není vyplněn správně\r(Norvik)");
    EXPECT_EQ(check.adrInstall, std::nullopt);
}

// A temporary folder on a drive that cannot be asked has no room at all.
TEST_F(TargetFolderTest, WorksInTheTargetsTempWhenTheTemporaryDriveIsShort)
{
    const std::wstring folder = scratch_.Folder() + L"Norvik";
    const TTargetFolderCheck check = CheckTargetFolder(folder, 1, MissingDriveRoot() + L"Temp\\");
    EXPECT_TRUE(check.accepted);
    EXPECT_EQ(check.errorMessage, L"");
    EXPECT_EQ(check.adrInstall, folder);
    // The fallback is the target's own Temp with a closing backslash, the same form as the path
    // passed in.
    EXPECT_EQ(check.workingTempFolder, folder + L"\\Temp\\");
    EXPECT_TRUE(IsFolder(folder + L"\\Temp"));
}

TEST_F(TargetFolderTest, RefusesWhenTheTargetsTempCannotBeCreatedButKeepsTheTarget)
{
    const std::wstring folder = scratch_.SubFolder(L"Norvik");
    // A file named Temp blocks the folder of that name, so the fallback cannot be made.
    // SubFolder's result ends in a backslash, hence the bare name.
    WriteFile(folder + L"Temp");
    const TTargetFolderCheck check = CheckTargetFolder(folder, 1, MissingDriveRoot() + L"Temp\\");
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(check.errorMessage, CannotCreateFolderMessage(folder));
    EXPECT_EQ(check.adrInstall, folder);
    // The path is already set when its creation fails, so a refused check can still carry a
    // working folder.
    EXPECT_EQ(check.workingTempFolder, folder + L"Temp\\");
    EXPECT_TRUE(IsFolder(folder));
}

// The name matters: the drives are mapped for the tests named *OnTestDrives.
class TargetFolderOnTestDrives : public TargetFolderTest {};

TEST_F(TargetFolderOnTestDrives, MeasuresAndCreatesANetworkFolderOnItsShare)
{
    const std::wstring folder = std::wstring(kTestShare) + L"Norvik\\Fenna";
    ASSERT_TRUE(IsFolder(kTestShare)) << "the test_drives fixture maps the share";
    // A refusal for lack of space shows that the share was measured, and the next line that
    // nothing was created on it.
    EXPECT_EQ(CheckTargetFolder(folder, kHugeMinFree, systemTemp_).errorMessage, NotEnoughSpaceMessage(kHugeMinFree));
    EXPECT_FALSE(IsFolder(folder));

    // Not there yet, so its space is that of the share.
    const TTargetFolderCheck check = CheckTargetFolder(folder, 1, systemTemp_);
    EXPECT_TRUE(check.accepted) << testing::PrintToString(check.errorMessage);
    EXPECT_TRUE(IsFolder(folder));
    // A temporary folder without a drive is measured on drive C for a network target.
    EXPECT_EQ(CheckTargetFolder(folder, 1, L"").workingTempFolder, L"");
    // The inner folder goes first, as RemoveDirectoryW removes only empty folders.
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW((std::wstring(kTestShare) + L"Norvik").c_str());
}

TEST_F(TargetFolderOnTestDrives, TheTargetNeedsAtLeastMinFree)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    const std::wstring folder = drive.root + L"Norvik";
    // An unknown size becomes -1, so the assertion below stops the test instead of letting it work
    // with a false limit.
    const std::int64_t free = FreeMebibytesNow(drive.root).value_or(-1);
    ASSERT_GT(free, 0);

    // The limit is inclusive: with 3 MB free, asking for 4 is refused and asking for 3 is
    // accepted.
    EXPECT_EQ(CheckTargetFolder(folder, free + 1, systemTemp_).errorMessage, NotEnoughSpaceMessage(free + 1));
    EXPECT_FALSE(IsFolder(folder));

    const TTargetFolderCheck exactly = CheckTargetFolder(folder, free, systemTemp_);
    EXPECT_TRUE(exactly.accepted) << testing::PrintToString(exactly.errorMessage);
    EXPECT_TRUE(IsFolder(folder));
    RemoveDirectoryW(folder.c_str());
}

TEST_F(TargetFolderOnTestDrives, TheTemporaryDriveNeedsMoreThanMinFree)
{
    const TSmallDrive drive = SmallDrive();
    if (drive.root.empty()) GTEST_SKIP() << drive.missingBecause;
    const std::wstring smallTemp = drive.root + L"Temp\\";
    const std::int64_t free = FreeMebibytesNow(drive.root).value_or(-1);
    // More than 1 is needed because free - 1 is passed as the minimum below, and a minimum of 0
    // would skip the measuring.
    ASSERT_GT(free, 1);

    const std::wstring roomy = scratch_.Folder() + L"Roomy";
    // Here the limit is exclusive: with 3 MB free on the small drive, a minimum of 2 keeps its
    // Temp, while a minimum of 3 moves the work into the target's Temp.
    EXPECT_EQ(CheckTargetFolder(roomy, free - 1, smallTemp).workingTempFolder, smallTemp);
    EXPECT_FALSE(IsFolder(roomy + L"\\Temp"));

    const std::wstring even = scratch_.Folder() + L"Even";
    EXPECT_EQ(CheckTargetFolder(even, free, smallTemp).workingTempFolder, even + L"\\Temp\\");
    EXPECT_TRUE(IsFolder(even + L"\\Temp"));
}

} // namespace
