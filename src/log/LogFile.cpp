/*
 * Joins the log lines into one text, converts it and writes it through a handle that closes
 * itself, also when an error is thrown.
 */
#include "log/LogFile.h"

#include "base/TextConvert.h"
#include "base/Win32Error.h"

#include <windows.h>

namespace {
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null, so that is the value that
    // must not be closed.
    ~FileHandle() { if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};
}

void WriteLogFile(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    // Converted before the file is opened, because CREATE_ALWAYS empties an existing file at once.
    const std::string bytes = ToAnsi(text);
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) ThrowLastError(path);
    size_t done = 0;
    // A write may take fewer bytes than asked, so the rest is offered again from where it stopped.
    // An empty log skips the loop and leaves an empty file.
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, DWORD(bytes.size() - done), &written, nullptr))
            ThrowLastError(path);
        done += written;
    }
}
