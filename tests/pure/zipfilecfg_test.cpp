/*
 * Checks how a package record is interpreted, filtered and turned into an archive name. A number
 * becomes an install kind; the kind, a set of kinds and the run's languages decide whether the
 * package takes part. The tests work on plain values and touch no files.
 */
#include "setupdat/ZipFileCFG.h"

#include <gtest/gtest.h>

TEST(TypeInstallFromInteger, KeepsOneToFourAndMapsEverythingElseToFenna)
{
    EXPECT_EQ(TypeInstallFromInteger(1), tiFennaUpdate);
    EXPECT_EQ(TypeInstallFromInteger(2), tiPradel);
    EXPECT_EQ(TypeInstallFromInteger(3), tiPradelUpdate);
    EXPECT_EQ(TypeInstallFromInteger(4), tiNorvikDemo);
    // Zero counts as out of range too, so tiFenna is the fallback for it as for the rest. The
    // smallest int is written as a subtraction because 2147483648 does not fit in an int.
    for (int other : {0, -1, 5, 255, 256, -2147483647 - 1, 2147483647})
        EXPECT_EQ(TypeInstallFromInteger(other), tiFenna) << other;
}

TEST(TTypeInstallSet, HoldsKindsIndependently)
{
    TTypeInstallSet set{tiPradel, tiNorvikDemo};
    EXPECT_TRUE(set.Contains(tiPradel));
    EXPECT_TRUE(set.Contains(tiNorvikDemo));
    EXPECT_FALSE(set.Contains(tiFenna));
    set.Exclude(tiPradel);
    set.Include(tiFennaUpdate);
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(set, (TTypeInstallSet{tiFennaUpdate, tiNorvikDemo}));
    EXPECT_FALSE(set.Contains(static_cast<TTypeInstall>(12)));
    EXPECT_TRUE(TTypeInstallSet().Empty());
}

TEST(TZipFileCFG, ClearRestoresTheValuesOfANewRecord)
{
    // Starts with a non-default value in each field, so one that Clear skipped would show.
    TZipFileCFG package{L"Base.zip", tiNorvikDemo, L"Data", true, L"EN", true};
    package.Clear();
    EXPECT_EQ(package.FileName, L"");
    EXPECT_EQ(package.TypeInstall, tiFenna);
    EXPECT_EQ(package.DirInstall, L"");
    EXPECT_FALSE(package.Jazyk);
    EXPECT_EQ(package.JazykKod, L"");
    EXPECT_FALSE(package.ForOnlyVersion);
}

struct SelectionCase {
    TTypeInstall packageKind;
    // When set, the package's kind must equal the install type; being in the set of kinds is not
    // enough.
    bool forOnlyVersion;
    // Ties the package to a language. While it is false, jazykKod is ignored.
    bool jazyk;
    const wchar_t* jazykKod;
    TTypeInstall installType;
    bool selected;
};

class PackageSelectionTest : public testing::TestWithParam<SelectionCase> {};

// The wizard's set for a Pradel update; the run takes English and Slovak packs.
TEST_P(PackageSelectionTest, NeedsTheKindTheVersionAndTheLanguage)
{
    const SelectionCase& c = GetParam();
    TZipFileCFG package{L"P", c.packageKind, L"", c.jazyk, c.jazykKod, c.forOnlyVersion};
    // tiNorvikDemo is not in the set, so that package is refused even when the install type is
    // tiNorvikDemo.
    TTypeInstallSet setOfInstallTypeFiles{tiPradel, tiPradelUpdate};
    EXPECT_EQ(IsPackageSelected(package, setOfInstallTypeFiles, c.installType, {L"EN", L"SK"}), c.selected);
}

// Language codes match by exact case, so en fails where EN passes, and a language pack with an
// empty code is refused. The last two rows differ just in the install type: the package bound to
// its version passes for tiPradelUpdate and fails for tiPradel.
INSTANTIATE_TEST_SUITE_P(Cases, PackageSelectionTest, testing::Values(
    SelectionCase{tiPradel, false, false, L"", tiPradelUpdate, true},
    SelectionCase{tiPradelUpdate, false, false, L"", tiPradelUpdate, true},
    SelectionCase{tiFenna, false, false, L"", tiPradelUpdate, false},
    SelectionCase{tiNorvikDemo, false, false, L"", tiNorvikDemo, false},
    SelectionCase{tiPradel, true, false, L"", tiPradelUpdate, false},
    SelectionCase{tiPradelUpdate, true, false, L"", tiPradelUpdate, true},
    SelectionCase{tiPradel, false, true, L"EN", tiPradelUpdate, true},
    SelectionCase{tiPradel, false, true, L"en", tiPradelUpdate, false},
    SelectionCase{tiPradel, false, true, L"DE", tiPradelUpdate, false},
    SelectionCase{tiPradel, false, true, L"", tiPradelUpdate, false},
    SelectionCase{tiPradel, false, false, L"DE", tiPradelUpdate, true},
    SelectionCase{tiPradelUpdate, true, true, L"SK", tiPradelUpdate, true},
    SelectionCase{tiPradelUpdate, true, true, L"SK", tiPradel, false}));

struct ArchiveNameCase {
    const wchar_t* fileName;
    const wchar_t* archiveName;
};

class PackageArchiveNameTest : public testing::TestWithParam<ArchiveNameCase> {};

TEST_P(PackageArchiveNameTest, AddsZipOnlyWhenTheNameHasNoExtension)
{
    TZipFileCFG package;
    package.FileName = GetParam().fileName;
    EXPECT_EQ(PackageArchiveName(package), GetParam().archiveName);
}

// The extension is looked for in the last path part: the dot in Verze 3.1 does not count, so Base
// in that folder gains .zip. The closing dot of Base. does count, and the name stays as it is.
INSTANTIATE_TEST_SUITE_P(Cases, PackageArchiveNameTest, testing::Values(
    ArchiveNameCase{L"Base", L"Base.zip"},
    ArchiveNameCase{L"Base.zip", L"Base.zip"},
    ArchiveNameCase{L"Base.ZIP", L"Base.ZIP"},
    ArchiveNameCase{L"Data.7z", L"Data.7z"},
    ArchiveNameCase{L"Base.", L"Base."},
    ArchiveNameCase{L"Verze 3.1\\Base", L"Verze 3.1\\Base.zip"},
    ArchiveNameCase{L"Verze 3.1/Base", L"Verze 3.1/Base.zip"},
    ArchiveNameCase{L"Verze 3.1/Base.zip", L"Verze 3.1/Base.zip"},
    ArchiveNameCase{L"C:Base", L"C:Base.zip"}));
