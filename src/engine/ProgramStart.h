#pragma once
#include <string>

// The program that the shell runs for the file: for a program file, the file
// itself with its full path; empty when the shell finds none.
std::wstring FindExecutableFor(const std::wstring& file);

// Starts the program in a new process without waiting for it, its window
// hidden until it shows its own; false when it cannot be started.
bool StartProgram(const std::wstring& program);
