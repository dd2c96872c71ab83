#include "wizard/FileVersion.h"
#include "wizard/FolderChecks.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {
// What the system's own version functions read from the file.
std::wstring SystemsFileVersion(const std::wstring& file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return L"";
    std::vector<BYTE> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof(*fixed))
        return L"";
    return VersionText(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                       LOWORD(fixed->dwFileVersionLS));
}

// The program reads versions of PE images only: a 32-bit Windows also holds
// 16-bit programs (NE images such as krnl386.exe, MZ but not PE) whose
// versions only the system's functions read.
bool IsOlderExecutable(const std::wstring& file)
{
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const auto readAt = [&](LONG offset, void* buffer, DWORD size) {
        DWORD read = 0;
        return SetFilePointer(handle, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
               ReadFile(handle, buffer, size, &read, nullptr) && read == size;
    };
    IMAGE_DOS_HEADER dos{};
    DWORD signature = 0;
    const bool executable = readAt(0, &dos, sizeof(dos)) && dos.e_magic == IMAGE_DOS_SIGNATURE;
    const bool pe = executable && dos.e_lfanew > 0 && readAt(dos.e_lfanew, &signature, sizeof(signature)) &&
                    signature == IMAGE_NT_SIGNATURE;
    CloseHandle(handle);
    return executable && !pe;
}

std::vector<std::wstring> ProgramFilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return files;
    do {
        const std::wstring name = entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.size() > 4 && !IsOlderExecutable(folder + name))
            files.push_back(folder + name);
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
    return files;
}

std::wstring WindowsFolder(const wchar_t* sub)
{
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows) + sub;
}

// Every PE program file and library of the test Windows, with and without
// version information, for both machine types, and files that are no program at all.
TEST(FileVersion, ReadsWhatTheSystemReadsFromEveryFileOfWindows)
{
    int withVersion = 0, compared = 0;
    for (const wchar_t* folder : {L"\\system32\\", L"\\syswow64\\", L"\\"}) {
        for (const std::wstring& file : ProgramFilesIn(WindowsFolder(folder))) {
            const std::wstring expected = SystemsFileVersion(file);
            EXPECT_EQ(FileVersionText(file), expected) << testing::PrintToString(file);
            withVersion += !expected.empty();
            ++compared;
        }
    }
    EXPECT_GT(withVersion, 100) << "of " << compared << " files";
    EXPECT_LT(withVersion, compared) << "some files have no version information";
}

TEST(FileVersion, IsEmptyForAFileThatCannotBeRead)
{
    EXPECT_EQ(FileVersionText(WindowsFolder(L"\\NoSuchProgram.exe")), L"");
    EXPECT_EQ(FileVersionText(WindowsFolder(L"\\system32")), L"");
}

} // namespace
