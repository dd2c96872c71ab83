#pragma once
#include <windows.h>

// While it lives, a drive without a medium (an empty card reader, drive A:)
// answers a query with an error instead of the system's "insert a disk" box:
// the folder checks ask drives the user merely typed.
class TQuietDriveErrors {
public:
    TQuietDriveErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_); }
    ~TQuietDriveErrors() { SetThreadErrorMode(previous_, nullptr); }
    TQuietDriveErrors(const TQuietDriveErrors&) = delete;
    TQuietDriveErrors& operator=(const TQuietDriveErrors&) = delete;

private:
    DWORD previous_ = 0;
};
