/*
 * Loads packed descriptions through TSetupDat::ReadSetupDat and checks what the object holds
 * afterwards, after failures as well as successes. The two parameterized suites feed in one
 * archive at a time: ContainerTest expects the same description from each, LoadFailureTest a
 * fragment of the cause. The single tests pin down what survives a failed load, a repeated load, a
 * missing file and Clear. No TSetupDat is shared between tests, so state passes only from call to
 * call within one test.
 */
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "setupdat/ContainerReader.h"
#include "setupdat/SetupDat.h"
#include "support/DescribeSetupDat.h"
#include "support/SetupDatFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using testing::HasSubstr;

namespace {
// GoogleTest accepts only letters, digits and underscores in the name of a parameterized case, so
// "aes256-stored.zip" becomes "aes256_stored_zip". Names must also be unique within a suite: two
// fixtures that differ only in punctuation would collide.
std::string TestName(std::string fixture)
{
    // The cast is needed because std::isalnum has undefined behaviour for a negative char, which a
    // non-ASCII letter can be.
    std::replace_if(fixture.begin(), fixture.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return fixture;
}
}

class ContainerTest : public testing::TestWithParam<const char*> {};

TEST_P(ContainerTest, LoadsTheDescription)
{
    TSetupDat setupDat(FixtureHooks());
    const TOutcome read = setupDat.ReadSetupDat(SetupDatFixture(GetParam()));
    EXPECT_TRUE(read) << Utf8FromWide(read.Cause);
    EXPECT_EQ(read.Cause, L"");
    EXPECT_TRUE(setupDat.LoadedSetupDat);
    // One expected text serves for all the archives, so neither the encryption, the storage method
    // nor the encoding of the XML may show in the loaded values.
    EXPECT_EQ(DescribeSetupDat(setupDat), ExpectedFixtureDescription());
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest,
                         testing::Values("traditional.zip", "aes128.zip", "aes256.zip", "aes256-stored.zip",
                                         "unencrypted.zip", "windows-1250.zip"),
                         [](const auto& info) { return TestName(info.param); });

struct SetupDatFailureCase {
    const char* fixture;
    // Only a fragment of the message, matched as a substring, so the wording around it may change
    // freely.
    const char* cause;
    bool mainRead;  // the failure comes after the values of Main were read
};

class LoadFailureTest : public testing::TestWithParam<SetupDatFailureCase> {};

TEST_P(LoadFailureTest, GivesTheCause)
{
    // The object is filled as if an earlier load had succeeded, because on a fresh one the checks
    // for empty LocalPath and false LoadedSetupDat would pass even if the failing load reset
    // nothing.
    TSetupDat setupDat(FixtureHooks());
    setupDat.LocalPath = L"from an earlier load";
    setupDat.DBNameFenna = L"not reset by Clear";
    setupDat.LoadedSetupDat = true;

    const TOutcome read = setupDat.ReadSetupDat(SetupDatFixture(GetParam().fixture));
    EXPECT_FALSE(read);
    EXPECT_FALSE(setupDat.LoadedSetupDat);
    EXPECT_EQ(setupDat.LocalPath, L"");
    // DBNameFenna shows how far the load came. Clear leaves it alone, but reading Main overwrites
    // it: after bad-xml.zip the old text is still there, after no-zipfiles.zip it is empty.
    EXPECT_EQ(setupDat.DBNameFenna, GetParam().mainRead ? L"" : L"not reset by Clear");
    EXPECT_THAT(read.Cause, HasSubstr(WideFromUtf8(GetParam().cause)));
}

INSTANTIATE_TEST_SUITE_P(Failures, LoadFailureTest, testing::Values(
    SetupDatFailureCase{"wrong-password.zip", "wrong password", false},
    SetupDatFailureCase{"wrong-password-passes-check.zip", "the password may be wrong or the entry damaged", false},
    SetupDatFailureCase{"aes-wrong-password.zip", "wrong password", false},
    SetupDatFailureCase{"aes-tampered.zip", "fails its checksum", false},
    SetupDatFailureCase{"missing-entry.zip", "entry setup.dat not found", false},
    SetupDatFailureCase{"strong-encryption.zip", "uses encryption method 65535, which cannot be read", false},
    SetupDatFailureCase{"not-a-zip.dat", "as a ZIP archive", false},
    SetupDatFailureCase{"bad-xml.zip", "XML error at line 5", false},
    SetupDatFailureCase{"unknown-encoding.zip", "the document's encoding x-norvik-9 is not known", false},
    SetupDatFailureCase{"no-zipfiles.zip", "element ZipFiles not found", true},
    SetupDatFailureCase{"bad-typinstalace.zip", "TypInstalace of package Broken: 'x' is not a valid integer value",
                        true}),
    [](const auto& info) { return TestName(info.param.fixture); });

// Unlike ReadSetupDat, this function reports failure by throwing. ADD_FAILURE is reached only if
// the call returned, so a silent success cannot pass.
TEST(ReadContainerEntry, AnEmptyPasswordForAnEncryptedEntrySaysSo)
{
    for (const char* fixture : {"traditional.zip", "aes256.zip"}) {
        try {
            ReadContainerEntry(SetupDatFixture(fixture), "setup.dat", "");
            ADD_FAILURE() << fixture << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("is encrypted and no password was given")) << fixture;
        }
    }
    // An empty password is an error only when the entry is encrypted; here the entry's text comes
    // back.
    EXPECT_THAT(ReadContainerEntry(SetupDatFixture("unencrypted.zip"), "setup.dat", ""), HasSubstr("<Main>"));
}

// A failed load is not rolled back. Main is read before ZipFiles is looked for, so the values of
// Main stay in the object although ReadSetupDat reports failure; callers have to go by the
// outcome, not by filled fields.
TEST(LoadSetupDat, KeepsTheMainValuesWhenZipFilesIsMissing)
{
    TSetupDat setupDat(FixtureHooks());
    EXPECT_FALSE(setupDat.ReadSetupDat(SetupDatFixture("no-zipfiles.zip")));
    EXPECT_EQ(setupDat.InstallLang, L"SK");
    EXPECT_EQ(setupDat.InstallPath, L"C:\\Norvik");
    EXPECT_EQ(setupDat.DBName, L"Účetní");
    EXPECT_EQ(setupDat.DefaultDBName(), L"Účetní");
    EXPECT_EQ(setupDat.MinDiskFree, 750);
    EXPECT_EQ(setupDat.WinVerzeMajor, 10);
    EXPECT_TRUE(setupDat.ZipFiles.empty()) << "a ZipFile outside ZipFiles is no package";
}

// Packages are appended one at a time as they are read. The bad number in package Broken ends the
// load, and the package before it remains in ZipFiles while Broken itself does not.
TEST(LoadSetupDat, KeepsPackagesAppendedBeforeABadTypInstalace)
{
    TSetupDat setupDat(FixtureHooks());
    EXPECT_FALSE(setupDat.ReadSetupDat(SetupDatFixture("bad-typinstalace.zip")));
    EXPECT_EQ(setupDat.InstallLang, L"EN") << "Main is read before ZipFiles whatever the document order";
    EXPECT_EQ(setupDat.TechSupport, L"podpora@norvik.cz");
    // ASSERT rather than EXPECT, since the next check indexes the vector.
    ASSERT_EQ(setupDat.ZipFiles.size(), 1u);
    EXPECT_EQ(DescribePackage(setupDat.ZipFiles[0]),
              L"FileName=Base TypeInstall=2 DirInstall= Jazyk=0 JazykKod= ForOnlyVersion=0");
}

// A missing file differs from the other failures: the cause is empty and the values of the earlier
// load stay, only LoadedSetupDat drops to false. The file must therefore be looked for before
// anything is cleared.
TEST(LoadSetupDat, AMissingFileChangesNothingAndHasNoCause)
{
    TSetupDat setupDat(FixtureHooks());
    ASSERT_TRUE(setupDat.ReadSetupDat(SetupDatFixture("traditional.zip")));
    std::wstring loaded = DescribeSetupDat(setupDat);

    TScratchFolder empty;
    const TOutcome read = setupDat.ReadSetupDat(empty.Folder() + L"setup.dat");
    EXPECT_FALSE(read);
    EXPECT_EQ(read.Cause, L"");
    EXPECT_FALSE(setupDat.LoadedSetupDat);
    EXPECT_EQ(DescribeSetupDat(setupDat), loaded);
}

TEST(LoadSetupDat, ASecondLoadReplacesTheFirst)
{
    TSetupDat setupDat(FixtureHooks());
    ASSERT_TRUE(setupDat.ReadSetupDat(SetupDatFixture("traditional.zip")));
    setupDat.SQLServerName = L"SERVER\\SQLEXPRESS";
    // The second load has to give the same description as a load into a fresh object, which
    // ContainerTest checks with this same archive.
    ASSERT_TRUE(setupDat.ReadSetupDat(SetupDatFixture("aes256.zip")));
    EXPECT_EQ(DescribeSetupDat(setupDat), ExpectedFixtureDescription());
}

TEST(LoadSetupDat, WithoutHooksTheDefaultsServe)
{
    // The key is the one hook set by hand; the others keep what a default TSetupDatHooks gives
    // them.
    TSetupDatHooks unsigned_;
    unsigned_.makerPublicKey = NoMakerKey;
    TSetupDat setupDat(unsigned_);
    EXPECT_TRUE(setupDat.ReadSetupDat(SetupDatFixture("traditional.zip")));
    // With the default lookup a variable expands to nothing, so only the part of the path after it
    // is left.
    EXPECT_EQ(setupDat.InstallPath, L"\\Norvik") << "no environment variable is defined";
    EXPECT_THAT(setupDat.ReadSetupDat(SetupDatFixture("bad-xml.zip")).Cause, HasSubstr(L"XML error"));

    TSetupDatHooks emptied = unsigned_;
    emptied.environmentVariable = nullptr;
    TSetupDat made(emptied);
    EXPECT_TRUE(made.ReadSetupDat(SetupDatFixture("traditional.zip"))) << "an emptied hook gets its default back";
}

// The program's own folder may have any name; Czech letters reach the ZIP
// library intact on both platforms.
TEST(LoadSetupDat, WithoutANameReadsSetupDatInTheProgramFolder)
{
    TScratchFolder scratch;
    std::wstring file = WriteScratchFile(scratch, NativePath(L"Příliš žluťoučký kůň/setup.dat"),
                                         SetupDatFixtureBytes("aes128.zip"));
    // Cutting the nine characters of "setup.dat" off the full path leaves the folder with its
    // trailing separator, the first of the two forms tried below.
    std::wstring folder = file.substr(0, file.size() - std::wstring(L"setup.dat").size());

    TSetupDatHooks hooks = FixtureHooks();
    hooks.programFolder = [folder] { return folder; };
    TSetupDat created(hooks);
    EXPECT_FALSE(created.LoadedSetupDat) << "creating the description reads nothing yet";
    EXPECT_TRUE(created.ReadSetupDat());
    EXPECT_EQ(DescribeSetupDat(created), ExpectedFixtureDescription());

    // The same folder without its last character, the separator.
    hooks.programFolder = [folder] { return folder.substr(0, folder.size() - 1); };
    TSetupDat later(hooks);
    EXPECT_TRUE(later.ReadSetupDat()) << "the separator is appended when the folder lacks it";
    EXPECT_TRUE(later.ReadSetupDat(file));
}

// Clear is narrower than its name suggests. InstallPathAlter, the database name, VerzeExe and
// WinVerzeMajor keep what traditional.zip gave them, so after Clear the object is not equal to a
// new one.
TEST(SetupDatClear, ResetsOnlyItsOwnValues)
{
    TSetupDat setupDat(FixtureHooks());
    ASSERT_TRUE(setupDat.ReadSetupDat(SetupDatFixture("traditional.zip")));
    setupDat.SQLServerName = L"SERVER";
    setupDat.Clear();
    EXPECT_FALSE(setupDat.LoadedSetupDat);
    // The joined text is empty only if each of the seven strings is. A failure prints what was
    // left over, but not which member held it.
    EXPECT_EQ(setupDat.LocalPath + setupDat.ZipPassword + setupDat.MSSQLInstall + setupDat.InstallServer +
                  setupDat.InstallLang + setupDat.InstallPath + setupDat.SQLServerName,
              L"");
    EXPECT_EQ(setupDat.MinDiskFree, 0);
    EXPECT_EQ(setupDat.TypInst, 0);
    EXPECT_FALSE(setupDat.OnlyVersion);
    EXPECT_TRUE(setupDat.ZipFiles.empty());
    EXPECT_EQ(setupDat.InstallPathAlter, L"C:\\Účetnictví\\Žluťoučký kůň");
    EXPECT_EQ(setupDat.DefaultDBName(), L"NorvikÚčetní");
    EXPECT_EQ(setupDat.VerzeExe, L"3.12.4.0125");
    EXPECT_EQ(setupDat.WinVerzeMajor, 6);
}
