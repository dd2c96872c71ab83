#pragma once
#include <exception>
#include <string>
#include <string_view>

// The edges where UTF-16 text meets the system's 8-bit bytes; UTF-8 is in
// base/UnicodeConvert.h.
#ifdef _WIN32
// The system's default 8-bit code page (1250 under Czech settings).
std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& bytes);
// Bytes of any code page the system knows, such as its OEM one.
std::wstring FromCodePage(unsigned codePage, std::string_view bytes);
#endif

// The message of any exception, as text for the user and the log.
std::wstring ExceptionMessage(const std::exception& error);
// The same for any error, also one that is not a std::exception.
std::wstring ExceptionMessage(const std::exception_ptr& error);
