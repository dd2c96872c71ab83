/*
 * Converts through Windows code pages in two calls, one to measure and one to fill. Exception
 * texts take another route: narrow messages are read as UTF-8, not as the system's code page.
 */
#include "base/TextConvert.h"

#include "base/UnicodeConvert.h"
#include "base/Win32Error.h"

#include <windows.h>

namespace {
std::string Narrow(UINT codePage, const std::wstring& text)
{
    // Windows rejects a zero length as an error, so empty text is answered here.
    if (text.empty()) return {};
    // The length is passed explicitly, so the size counts no terminating null.
    int size = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}
}

std::wstring FromCodePage(unsigned codePage, std::string_view bytes)
{
    if (bytes.empty()) return {};
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring out(size_t(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), out.data(), size);
    return out;
}

std::string ToAnsi(const std::wstring& text) { return Narrow(CP_ACP, text); }
std::wstring FromAnsi(const std::string& bytes) { return FromCodePage(CP_ACP, bytes); }

std::wstring ExceptionMessage(const std::exception& error)
{
    // This type already holds its message as wide text, so nothing needs converting back.
    if (auto win32 = dynamic_cast<const Win32Error*>(&error)) return win32->Message();
    return WideFromUtf8(error.what());
}

std::wstring ExceptionMessage(const std::exception_ptr& error)
{
    try {
        // Rethrowing is the way to reach the exception's type; the pointer must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    } catch (...) {
        return L"Unknown error";
    }
}
