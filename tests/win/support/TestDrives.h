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
