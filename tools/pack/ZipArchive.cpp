/*
 * Turns libzip failures into TZipError exceptions that start with the archive's path.
 */
#include "ZipArchive.h"

#include "setupdat/NativePath.h"
#include "setupdat/ZipEntryReader.h"

TZipArchive::TZipArchive(const std::wstring& path, TMode mode) : FPath(path)
{
    // ZIP_TRUNCATE ignores an existing file's entries, but the file itself is replaced only by a
    // successful zip_close.
    const int flags = mode == TMode::Read ? ZIP_RDONLY | ZIP_CHECKCONS : ZIP_CREATE | ZIP_TRUNCATE;
    int code = 0;
    FArchive.reset(zip_open(Utf8Path(path).c_str(), flags, &code));
    if (!FArchive) {
        const char* action = mode == TMode::Read ? "cannot open it as a ZIP archive" : "cannot create the archive";
        throw TZipError(Utf8Path(path) + ": " + action + ": " + ZipErrorText(code), code);
    }
}

void TZipArchive::Close()
{
    if (zip_close(FArchive.get()) < 0) ThrowLastError("cannot write the archive");
    // A successful zip_close has already freed the handle, so ownership is dropped without freeing
    // it again; after a failure it stays owned.
    FArchive.release();
}

void TZipArchive::ThrowLastError(const std::string& action) const
{
    ThrowError(action, zip_get_error(FArchive.get()));
}

void TZipArchive::ThrowError(const std::string& action, zip_error_t* error) const
{
    throw TZipError(Utf8Path(FPath) + ": " + action + ": " + zip_error_strerror(error), zip_error_code_zip(error));
}
