// A package held while it is hashed and unpacked: others may read it, as the
// extraction's own handles do, but nobody may change, rename or delete it.
#include "base/Win32Error.h"
#include "engine/HeldPackage.h"
#include "setupdat/LocalFile.h"
#include "setupdat/ScratchFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

namespace {
class HeldPackageTest : public ::testing::Test {
protected:
    // The size is 2 097 157 bytes, five more than two whole mebibytes, so the file does not end on
    // a round boundary.
    HeldPackageTest() { WriteFile(package, RandomBytes(2 * (1 << 20) + 5, 7)); }

    // CreateFileW as another program would; true when the system lets it.
    bool Opens(DWORD access, DWORD share) const
    {
        HANDLE file = CreateFileW(package.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }

    // Must stay declared before the package path, which is built from its folder during
    // initialisation.
    TScratchFolder scratch;
    std::wstring package = scratch.Folder() + L"Klient.zip";
};
}

TEST_F(HeldPackageTest, NobodyChangesRenamesOrDeletesItWhileItIsHeld)
{
    {
        THeldPackage held(package, [] { return true; });
        EXPECT_TRUE(Opens(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE)) << "readers go on";
        // This request shares everything, so a refusal can only come from what the holder's handle
        // does not share.
        EXPECT_FALSE(Opens(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));
        // Deleting and renaming both need delete access to the file, which the holder withholds
        // too.
        EXPECT_FALSE(DeleteFileW(package.c_str()));
        EXPECT_FALSE(MoveFileExW(package.c_str(), (package + L".old").c_str(), 0));
        const std::wstring planted = scratch.Folder() + L"planted.zip";
        WriteFile(planted, "PK planted");
        // Replacing the package by renaming another file over it would remove it just as a
        // deletion does, so this must fail as well.
        EXPECT_FALSE(MoveFileExW(planted.c_str(), package.c_str(), MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ(held.Sha256([] { return true; }), FileSha256(package));
    }
    EXPECT_TRUE(DeleteFileW(package.c_str())) << "let go with its holder";
}

TEST_F(HeldPackageTest, AFileStillBeingWrittenIsWaitedForAWhileAndAStopEndsTheWaitAndTheHashing)
{
    // The writer's handle shares reading and writing, yet the package cannot be held beside it,
    // because holding refuses other writers.
    const auto openWriter = [&] {
        return CreateFileW(package.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    };
    {
        // A writer that lets go a moment later: its last bytes are the ones held.
        HANDLE writer = openWriter();
        // Checked before the thread starts, since leaving the test with an unjoined thread would
        // end the process.
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        std::thread lettingGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            DWORD written = 0;
            WriteFile(writer, "PK last", 7, &written, nullptr);
            CloseHandle(writer);
        });
        int asked = 0;
        // The callback is asked during the wait and returns true to go on; the count proves that
        // the constructor really had to wait.
        THeldPackage held(package, [&] { return ++asked > 0; });
        lettingGo.join();
        EXPECT_GT(asked, 0);
        EXPECT_EQ(held.Sha256([] { return true; }), FileSha256(package));
        // The writer opened the existing file without truncating it, so its seven bytes replaced
        // the first seven.
        EXPECT_EQ(ReadFile(package).substr(0, 7), "PK last");
    }

    HANDLE writer = openWriter();
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const ULONGLONG started = GetTickCount64();
    EXPECT_THROW(THeldPackage(package, [] { return false; }), Win32Error);
    EXPECT_LT(GetTickCount64() - started, 1000u) << "a stop gives up at once";
    // Even when told to go on, the wait has an end of its own and then throws.
    EXPECT_THROW(THeldPackage(package, [] { return true; }), Win32Error) << "a writer that never lets go";
    CloseHandle(writer);

    THeldPackage held(package, [] { return true; });
    int pieces = 0;
    // The callback refuses at its first call (1 < 1 is false), so hashing gives no result and must
    // not ask again.
    EXPECT_FALSE(held.Sha256([&] { return ++pieces < 1; }));
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(held.Sha256([] { return true; }), FileSha256(package)) << "a second hash starts from the start";
}
