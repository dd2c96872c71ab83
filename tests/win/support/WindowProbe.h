#pragma once
#include <windows.h>

#include <functional>

// Runs `show` (which opens a modal window of this thread and returns when it
// closes) and calls `act` once with that window as soon as it is visible: the
// first visible top-level window of this thread of class `windowClass`
// ("#32770" for the system's dialogs). A window still open after 10 s is
// closed and the test fails, instead of hanging.
void WhileWindowOpen(const wchar_t* windowClass, const std::function<void(HWND)>& act,
                     const std::function<void()>& show);

// The first visible child window of class `windowClass`, at any depth; nullptr when there is none.
HWND FindVisibleChild(HWND parent, const wchar_t* windowClass);
