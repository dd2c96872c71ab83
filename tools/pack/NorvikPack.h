#pragma once
#include <string>
#include <vector>

// The whole tool behind its entry point: the arguments after the program's
// name in, the exit code out (0 done, 1 failed or problems found, 2 wrong usage).
int RunNorvikPack(const std::vector<std::wstring>& arguments);
