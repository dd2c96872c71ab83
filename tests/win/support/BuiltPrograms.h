#pragma once
#include <string>

// A program built with the tests, beside the test executable.
std::wstring BuiltProgram(const wchar_t* name);
