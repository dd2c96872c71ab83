#pragma once
#include "ToolError.h"

#include "setupdat/ZipHandles.h"

#include <string>

// A libzip failure, with libzip's code for callers that tell causes apart.
class TZipError : public TToolError {
public:
    TZipError(const std::string& message, int zipCode) : TToolError(message), ZipCode(zipCode) {}
    int ZipCode;
};

// An open archive. Closing writes a new archive; an archive that is dropped
// without Close (reading, or a failure half way) leaves the disk as it was.
class TZipArchive {
public:
    enum class TMode { Read, CreateNew };

    TZipArchive(const std::wstring& path, TMode mode);

    zip_t* Handle() const { return FArchive.get(); }
    const std::wstring& Path() const { return FPath; }

    // Writes the archive; throws naming the file when libzip cannot.
    void Close();

    // The archive's last libzip error as an exception naming the file and what was being done.
    [[noreturn]] void ThrowLastError(const std::string& action) const;
    [[noreturn]] void ThrowError(const std::string& action, zip_error_t* error) const;

private:
    std::wstring FPath;
    TZipHandle FArchive;
};
