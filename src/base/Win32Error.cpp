/*
 * Turns Win32 error codes into readable text and exceptions. The exception keeps its message
 * twice, as UTF-8 for what() and as wide text for Message().
 */
#include "base/Win32Error.h"

#include "base/UnicodeConvert.h"

#include <windows.h>

std::wstring SystemErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // No arguments are supplied, so placeholders such as %1 must be left as they are.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // A code without a system text still gives a message, such as "Error 12345".
    std::wstring text = length ? std::wstring(buffer, length) : L"Error " + std::to_wstring(code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

Win32Error::Win32Error(const std::wstring& what, unsigned long code)
    : std::runtime_error(Utf8FromWide(what + L": " + SystemErrorText(code))),
      code_(code),
      message_(what + L": " + SystemErrorText(code))
{
}

void ThrowLastError(const std::wstring& what)
{
    // Call this straight after the failure, before another call can replace the error code.
    throw Win32Error(what, GetLastError());
}
