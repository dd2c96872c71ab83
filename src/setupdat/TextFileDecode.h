#pragma once
#include <string>
#include <string_view>

// The text of a file as a Windows program would take it: UTF-16 or UTF-8 by
// its byte order mark, UTF-8 when the bytes are valid UTF-8, and otherwise
// windows-1250, the code page of the Czech Windows the files are made on.
std::wstring DecodeTextFile(std::string_view bytes);
