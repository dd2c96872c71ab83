/*
 * Gives tests drives and folders in special conditions: small, missing, full, or linked to another
 * place. SmallDrive only reads what a fixture left in the folder named by an environment variable,
 * while TFilledDrive and TMountedFolder set up their condition in the constructor and undo it in
 * the destructor. The Linux programs behind TMountedFolder cannot be waited for, so WaitUntil
 * watches for their effect on the file system.
 */
#include "support/TestDrives.h"

#include "base/UnicodeConvert.h"
#include "support/LinuxSide.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
std::optional<std::string> FixtureFile(const std::string& folder, const char* name)
{
    std::ifstream file(folder + "/" + name);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::wstring UnixPathOf(const std::wstring& path)
{
    const std::optional<std::wstring> unix = UnixPath(path);
    if (!unix) throw std::runtime_error("no Linux path for " + Utf8FromWide(path));
    return *unix;
}

bool WaitUntil(const std::wstring& path, bool exists)
{
    // 500 looks 10 ms apart, so it gives up after about five seconds.
    for (int tries = 0; tries < 500; ++tries) {
        if ((GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) == exists) return true;
        Sleep(10);
    }
    return false;
}
}

TSmallDrive SmallDrive()
{
    const char* folder = std::getenv("NORVIK_TEST_DRIVES");
    if (!folder) return {L"", "the test_drives fixture did not run (start the test through ctest)"};
    if (auto letter = FixtureFile(folder, "small-drive")) return {WideFromUtf8(*letter) + L"\\", ""};
    if (auto reason = FixtureFile(folder, "small-drive-skipped")) return {L"", *reason};
    return {L"", "the test_drives fixture left no small drive and no reason"};
}

std::wstring MissingDriveRoot()
{
    // With M: and N: in use this gives O:\; the result is empty when each letter from M to Y has a
    // root.
    for (wchar_t letter = L'M'; letter <= L'Y'; ++letter) {
        const std::wstring root{letter, L':', L'\\'};
        if (GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES) return root;
    }
    return L"";
}

std::optional<long long> FreeMebibytesNow(const std::wstring& folder)
{
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    // Rounds down, so one byte less than 5 MiB counts as 4. The figure is what the calling user
    // may still use, which a quota can make smaller than the free space.
    return (long long)(available.QuadPart / 1048576);
}

TFilledDrive::TFilledDrive(const std::wstring& root) : filler_(root + L"filler.bin")
{
    HANDLE file = CreateFileW(filler_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string block(4096, 'x');
    DWORD written = 0;
    // Ends when a block cannot be written in full, which is the expected result on a full drive.
    while (WriteFile(file, block.data(), DWORD(block.size()), &written, nullptr) && written == block.size()) {
    }
    CloseHandle(file);
}

TFilledDrive::~TFilledDrive() { DeleteFileW(filler_.c_str()); }

TMountedFolder::TMountedFolder(const std::wstring& path, const std::wstring& mounted) : FPath(path)
{
    const std::size_t name = path.find_last_of(L'\\');
    // UnixPath needs an existing path and the link is yet to be made, so only the parent is
    // translated and the last part appended. For C:\a\b, with C:\a at /p/a, this gives /p/a\b, and
    // the replacement below turns it into /p/a/b.
    FLink = UnixPathOf(path.substr(0, name)) + path.substr(name);
    std::replace(FLink.begin(), FLink.end(), L'\\', L'/');
    if (!StartLinuxProgram(L"Z:\\bin\\ln", L"ln -s \"" + UnixPathOf(mounted) + L"\" \"" + FLink + L"\"") ||
        !WaitUntil(FPath, true))
        throw std::runtime_error("ln made no link at " + Utf8FromWide(FPath));
}

TMountedFolder::~TMountedFolder()
{
    // Without -r, rm removes only the link and leaves the folder it points to alone. The wait
    // keeps a following test from still finding the path; its result is dropped, as a destructor
    // should not throw.
    if (StartLinuxProgram(L"Z:\\bin\\rm", L"rm \"" + FLink + L"\"")) WaitUntil(FPath, false);
}
