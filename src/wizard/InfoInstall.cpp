#include "wizard/InfoInstall.h"

#include "wizard/FileVersion.h"
#include "wizard/QuietDriveErrors.h"

#include <windows.h>

namespace {
std::wstring WithBackslash(const std::wstring& folder)
{
    return (!folder.empty() && folder.back() == L'\\') ? folder : folder + L'\\';
}

bool IsDotEntry(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Exists and is not empty, in one listing: a folder's own "." and ".." do not
// count, and a drive's root, which has neither, counts as soon as it holds anything.
bool IsFolderWithEntries(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileExW((WithBackslash(folder) + L'*').c_str(), FindExInfoBasic, &entry,
                                      FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
        found = !IsDotEntry(entry.cFileName);
    } while (!found && FindNextFileW(listing, &entry));
    FindClose(listing);
    return found;
}

// The file system compares names without regard to case, so this finds norvik.exe too.
bool IsFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}

TInfoInstall::TInfoInstall(std::wstring folder) : adresar_(std::move(folder))
{
    TQuietDriveErrors quiet;
    if (!IsFolderWithEntries(adresar_)) return;
    const std::wstring program = WithBackslash(adresar_) + L"NORVIK.EXE";
    if (!IsFile(program)) return;
    exists_ = true;
    version_ = L"Norvik";
    versionExe_ = FileVersionText(program);
}
