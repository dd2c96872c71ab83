#pragma once
#include <optional>
#include <string>

// The Linux machine under the test prefix, as Wine lets a program reach it.

// Wine's own export: the Linux path of an existing Windows one; none elsewhere.
std::optional<std::wstring> UnixPath(const std::wstring& path);

// Starts a Linux program ("Z:\\bin\\ln"). Wine gives no process handle to wait
// on: the caller waits for what the program does.
bool StartLinuxProgram(const wchar_t* program, std::wstring commandLine);
