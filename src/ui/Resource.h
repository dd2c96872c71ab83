#pragma once
#include <windows.h>

#include <optional>
#include <string>

// The bytes of a raw data (RCDATA) resource of the program; nothing when it is missing.
std::optional<std::string> ReadRawResource(const wchar_t* name);
// An icon made from an icon file kept as a raw data resource, at the given size.
HICON LoadIconFromRawResource(const wchar_t* name, int size);
