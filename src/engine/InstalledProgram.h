#pragma once
#include <string>

// Norvik.EXE in the target folder: what the shortcuts start.
std::wstring ShortcutTarget(const std::wstring& adrInstall);

// What starts the installed client: the shell's program for norvik.exe in the
// target folder; empty when the shell finds none.
std::wstring InstalledProgram(const std::wstring& adrInstall);
