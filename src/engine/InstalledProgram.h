#pragma once
#include <string>

// Norvik.EXE in the target folder: what the shortcuts start.
std::wstring ShortcutTarget(const std::wstring& adrInstall);

// What starts the installed client: the shell's program for norvik.exe in the
// target folder; empty when the shell finds none.
std::wstring InstalledProgram(const std::wstring& adrInstall);

// Starts the installed client, saying so in the log (with an empty path when
// the shell found none). An elevated installer has the user's desktop shell
// start it, so that it runs with the user's own rights; otherwise, or where
// that shell cannot, the installer starts it itself. The log names the way.
// A client that cannot be started is passed over: the installer is ending anyway.
void StartInstalledProgram(const std::wstring& adrInstall);
