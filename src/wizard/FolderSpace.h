#pragma once
#include <cstdint>
#include <string>

// The pure parts of KontrolaAdresare: the folder text, the space rules and
// the messages. MinFree and free space are whole mebibytes.

// The folder text without characters up to the blank at either end.
std::wstring TrimmedFolderText(const std::wstring& folderText);

// Free bytes available to the user as whole mebibytes, truncated.
std::int64_t FreeMebibytes(std::uint64_t bytesAvailable);

// Where the free space of a folder is asked: a network path (two leading
// backslashes) for itself, any other text for the drive of its drive part,
// drive A when it has none.
struct TSpaceQuery {
    bool networkPath = false;
    std::wstring path;  // the network path
    wchar_t drive = L'A';
};
TSpaceQuery TargetSpaceQuery(const std::wstring& folderText);

// The drive of the temporary folder; without a drive part, the target's
// drive, or C when the target was a network path.
wchar_t TempSpaceDrive(const std::wstring& tempFolder, const TSpaceQuery& target);

// A MinFree of 0 or less asks for no space and no folder test.
bool SpaceChecksApply(std::int64_t minFree);
// The target needs at least MinFree.
bool TargetHasRoom(std::int64_t targetFree, std::int64_t minFree);
// The temporary drive needs more than MinFree, else the target's "Temp" takes its place.
bool TempHasRoom(std::int64_t tempFree, std::int64_t minFree);
// The working temporary folder inside the target, ending in a backslash like the system's.
std::wstring TargetTempFolder(const std::wstring& targetFolder);

// The error texts, in the current language. Folder texts stand in them literally.
std::wstring InvalidFolderMessage(const std::wstring& folderText);
std::wstring NotEnoughSpaceMessage(std::int64_t minFree);
std::wstring CannotCreateFolderMessage(const std::wstring& folder);
