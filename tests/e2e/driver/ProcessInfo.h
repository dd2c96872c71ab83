#pragma once
#include <windows.h>

#include <string>

// The running process of that id and the one that started it, as a JSON
// object: "pid", "program", "parent" and "parent_program" (empty when the
// parent has ended). Throws CommandError when no process of that id runs.
std::string DescribeProcess(DWORD processId);
