#pragma once
#include <string>
#include <vector>

// The program's arguments as Windows splits them, without the program itself.
std::vector<std::wstring> CommandLineArguments();
