#pragma once
#include <windows.h>

#include <string>

enum class TShellWaitMode { Start, Wait };

// Starts a program through the shell's default action in a normal window. In
// the Wait mode it waits for the program, letting the window handle its
// messages every 50 ms, and returns its exit code, or 259 (still active) when
// the application ends meanwhile. -1 when the shell cannot start it; 0 when it
// started and the mode is Start.
long ShellExecuteWait(HWND window, const std::wstring& program, const std::wstring& parameters,
                      TShellWaitMode mode);
