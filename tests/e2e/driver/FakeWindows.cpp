/*
 * Creates windows that record the keys they receive, and lets the driver read the record or
 * destroy the window. All of them share one window procedure, which files each chord under its
 * window handle. Keys arrive only while the creating thread dispatches messages. The global
 * containers have no lock, so the functions belong on that one thread.
 */
#include "FakeWindows.h"

#include "CommandLine.h"
#include "Json.h"
#include "base/Win32Error.h"
#include "ui/ControlName.h"

#include <map>
#include <set>

namespace {
std::set<HWND> g_fakeWindows;
// Registering a class name twice in one process fails, so the names already registered are
// remembered.
std::set<std::wstring> g_registeredClasses;
std::map<HWND, std::vector<std::wstring>> g_receivedKeys;

bool IsModifier(WPARAM key)
{
    switch (key) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
        return true;
    default:
        return false;
    }
}

std::wstring ChordText(WPARAM key)
{
    std::wstring text;
    // GetKeyState sets the high bit of a held key, which makes the result negative.
    if (GetKeyState(VK_CONTROL) < 0) text += L"ctrl+";
    if (GetKeyState(VK_MENU) < 0) text += L"alt+";
    if (GetKeyState(VK_SHIFT) < 0) text += L"shift+";
    // The virtual key codes of letters and digits equal their ASCII codes, so they convert
    // directly to a character.
    bool named = (key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9');
    return text + (named ? std::wstring(1, wchar_t(key)) : std::to_wstring(key));
}

LRESULT CALLBACK FakeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && !IsModifier(wParam)) {
        g_receivedKeys[window].push_back(ChordText(wParam));
        // Alt+key would otherwise look for a menu and beep.
        if (message == WM_SYSKEYDOWN) return 0;
    }
    // The last message a window gets. Windows can reuse a handle, so the old one must leave both
    // containers here, or a later window could inherit its keys.
    if (message == WM_NCDESTROY) {
        auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(RemovePropW(window, kControlNameProperty)));
        // The atom is zero if the window goes before it was given its name. Global atoms are
        // counted, so this delete matches the one add made at creation.
        if (atom) GlobalDeleteAtom(atom);
        g_fakeWindows.erase(window);
        g_receivedKeys.erase(window);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFakeClass(const std::wstring& className)
{
    if (g_registeredClasses.count(className)) return;
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = FakeWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className.c_str();
    if (!RegisterClassExW(&wc)) ThrowLastError(L"RegisterClassEx " + className);
    // Noted only after success, so a failed registration is tried again next time.
    g_registeredClasses.insert(className);
}
}

HWND CreateFakeWindow(const std::wstring& className, const std::wstring& title)
{
    if (className.empty()) throw CommandError("a fake window needs a class name");
    RegisterFakeClass(className);
    HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) ThrowLastError(L"CreateWindowEx " + className);
    // Named like a form of the kit, so that it passes for one to anything that looks.
    SetPropW(window, kControlNameProperty, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GlobalAddAtomW(className.c_str()))));
    g_fakeWindows.insert(window);
    return window;
}

namespace {
// Also refuses a fake window that is already destroyed, since its handle left the set with
// WM_NCDESTROY.
void RequireFake(HWND window)
{
    if (!g_fakeWindows.count(window))
        throw CommandError("window " + JsonHandle(window) + " is not a fake window of this driver");
}
}

void DestroyFakeWindow(HWND window)
{
    RequireFake(window);
    if (!DestroyWindow(window)) ThrowLastError(L"DestroyWindow");
}

std::vector<std::wstring> FakeWindowKeys(HWND window)
{
    RequireFake(window);
    // A window without keys has no entry yet; find avoids adding one merely by asking.
    auto found = g_receivedKeys.find(window);
    return found == g_receivedKeys.end() ? std::vector<std::wstring>{} : found->second;
}
