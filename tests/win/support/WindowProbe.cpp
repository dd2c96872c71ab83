/*
 * Drives a modal window from inside its own message loop. While `show` blocks, a thread timer
 * looks for the window by class and hands it to the test's action, and a second timer closes a
 * window left open too long. The timer callbacks get no context pointer, so the class name and the
 * action are file-wide and calls must not be nested.
 */
#include "support/WindowProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Search {
    const wchar_t* windowClass;
    HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM data)
{
    auto search = reinterpret_cast<Search*>(data);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (IsWindowVisible(window) && std::wstring(name) == search->windowClass) {
        search->found = window;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

HWND FindThreadWindow(const wchar_t* windowClass)
{
    Search search{windowClass};
    EnumThreadWindows(GetCurrentThreadId(), MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

const wchar_t* probedClass = nullptr;
std::function<void(HWND)> pendingAction;

void CALLBACK ProbeTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = FindThreadWindow(probedClass);
    if (!window || !pendingAction) return;
    KillTimer(nullptr, id);
    // Taken out before the call, so the action runs once even if it pumps messages itself.
    auto action = std::move(pendingAction);
    pendingAction = nullptr;
    action(window);
}

void CALLBACK Watchdog(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (HWND window = FindThreadWindow(probedClass)) {
        // Posted, so this callback returns before the window starts to close.
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    ADD_FAILURE() << "the modal window was still open after 10 s";
}
}

void WhileWindowOpen(const wchar_t* windowClass, const std::function<void(HWND)>& act,
                     const std::function<void()>& show)
{
    probedClass = windowClass;
    pendingAction = act;
    UINT_PTR probe = SetTimer(nullptr, 0, 50, ProbeTimer);
    UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, Watchdog);
    show();
    KillTimer(nullptr, probe);
    KillTimer(nullptr, watchdog);
    pendingAction = nullptr;
}

HWND FindVisibleChild(HWND parent, const wchar_t* windowClass)
{
    Search search{windowClass};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
