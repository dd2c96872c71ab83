#pragma once
#include <string>

// A program file's fixed version as VersionText writes it ("3.1.2.0045");
// empty when the file cannot be read or has no version information.
std::wstring FileVersionText(const std::wstring& file);
