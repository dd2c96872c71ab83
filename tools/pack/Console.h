#pragma once
#include <string>
#include <string_view>

// Everything the tool prints is UTF-8, on Windows too, so that its output
// reads the same in a log, a pipe or a test, whatever the console's code page.
void PrintLine(std::string_view text);

// One problem on standard error, prefixed with the tool's name.
void PrintProblem(std::string_view text);

// Text of the installer's code (wide) for printing.
std::string Printable(const std::wstring& text);
