#pragma once
#include <stdexcept>
#include <string>

// An exception carrying a Win32 error code and the system's text for it.
class Win32Error : public std::runtime_error {
public:
    Win32Error(const std::wstring& what, unsigned long code);
    unsigned long Code() const { return code_; }
    // The message as the user and the log see it.
    const std::wstring& Message() const { return message_; }

private:
    unsigned long code_;
    std::wstring message_;
};

// Throws Win32Error for GetLastError(), prefixed by what was being done.
[[noreturn]] void ThrowLastError(const std::wstring& what);

// The system's text for a Win32 error code, without the trailing line break.
std::wstring SystemErrorText(unsigned long code);
