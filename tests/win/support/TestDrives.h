#pragma once
#include <optional>
#include <string>

// Drives that the ctest fixture test_drives (support/test_drives.py) maps into
// the test prefix for the tests named *OnTestDrives.

// A network share that Wine serves from a folder of the build.
inline constexpr wchar_t kTestShare[] = L"\\\\norviktest\\install\\";

// The root of a 4 MiB drive ("S:\"), or the reason why there is none:
// the fixture could not mount it, or did not run.
struct TSmallDrive {
    std::wstring root;
    std::string missingBecause;
};
TSmallDrive SmallDrive();

// The root of a drive letter that nothing is mapped to ("M:\").
std::wstring MissingDriveRoot();

// Takes every free byte of a drive and gives it back when it goes.
class TFilledDrive {
public:
    explicit TFilledDrive(const std::wstring& root);
    ~TFilledDrive();
    TFilledDrive(const TFilledDrive&) = delete;
    TFilledDrive& operator=(const TFilledDrive&) = delete;

private:
    std::wstring filler_;
};

// Free space of the drive or folder in whole mebibytes, as the system reports it.
std::optional<long long> FreeMebibytesNow(const std::wstring& folder);

// A folder on another volume than the folder it lies in, as a mounted folder
// or a junction to another drive gives (a move between them fails with
// ERROR_NOT_SAME_DEVICE): Wine keeps such a folder as a symbolic link into
// another file system, and its CreateSymbolicLinkW makes nothing, so the
// link is made by the system's ln. The link alone goes with the object.
class TMountedFolder {
public:
    // `path` does not exist yet; `mounted` is an existing folder of another volume.
    TMountedFolder(const std::wstring& path, const std::wstring& mounted);
    ~TMountedFolder();
    TMountedFolder(const TMountedFolder&) = delete;
    TMountedFolder& operator=(const TMountedFolder&) = delete;

private:
    std::wstring FPath;
    std::wstring FLink;  // the link's Unix path
};
