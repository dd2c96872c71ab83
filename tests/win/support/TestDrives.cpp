#include "support/TestDrives.h"

#include "base/UnicodeConvert.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
std::optional<std::string> FixtureFile(const std::string& folder, const char* name)
{
    std::ifstream file(folder + "/" + name);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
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
    return (long long)(available.QuadPart / 1048576);
}

TFilledDrive::TFilledDrive(const std::wstring& root) : filler_(root + L"filler.bin")
{
    HANDLE file = CreateFileW(filler_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string block(4096, 'x');
    DWORD written = 0;
    while (WriteFile(file, block.data(), DWORD(block.size()), &written, nullptr) && written == block.size()) {
    }
    CloseHandle(file);
}

TFilledDrive::~TFilledDrive() { DeleteFileW(filler_.c_str()); }
