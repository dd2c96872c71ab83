// A package held while it is hashed and unpacked: others may read it, as the
// extraction's own handles do, but nobody may change, rename or delete it.
#include "base/Win32Error.h"
#include "engine/HeldPackage.h"
#include "setupdat/LocalFile.h"
#include "setupdat/ScratchFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {
class HeldPackageTest : public ::testing::Test {
protected:
    HeldPackageTest() { WriteFile(package, RandomBytes(2 * (1 << 20) + 5, 7)); }

    // CreateFileW as another program would; true when the system lets it.
    bool Opens(DWORD access, DWORD share) const
    {
        HANDLE file = CreateFileW(package.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }

    TScratchFolder scratch;
    std::wstring package = scratch.Folder() + L"Klient.zip";
};
}

TEST_F(HeldPackageTest, NobodyChangesRenamesOrDeletesItWhileItIsHeld)
{
    {
        THeldPackage held(package);
        EXPECT_TRUE(Opens(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE)) << "readers go on";
        EXPECT_FALSE(Opens(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));
        EXPECT_FALSE(DeleteFileW(package.c_str()));
        EXPECT_FALSE(MoveFileExW(package.c_str(), (package + L".old").c_str(), 0));
        const std::wstring planted = scratch.Folder() + L"planted.zip";
        WriteFile(planted, "PK planted");
        EXPECT_FALSE(MoveFileExW(planted.c_str(), package.c_str(), MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ(held.Sha256([] { return true; }), FileSha256(package));
    }
    EXPECT_TRUE(DeleteFileW(package.c_str())) << "let go with its holder";
}

TEST_F(HeldPackageTest, AFileStillBeingWrittenIsNotTakenAndAStopEndsTheHashing)
{
    HANDLE writer = CreateFileW(package.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_THROW(THeldPackage{package}, Win32Error);
    CloseHandle(writer);

    THeldPackage held(package);
    int pieces = 0;
    EXPECT_FALSE(held.Sha256([&] { return ++pieces < 1; }));
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(held.Sha256([] { return true; }), FileSha256(package)) << "a second hash starts from the start";
}
