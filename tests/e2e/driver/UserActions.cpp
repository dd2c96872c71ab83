#include "UserActions.h"

#include "CommandLine.h"
#include "Json.h"
#include "WindowInfo.h"
#include "base/UnicodeConvert.h"

#include <commctrl.h>

namespace {
constexpr UINT kAnswerTimeoutMs = 3000;

bool IsClass(HWND window, const wchar_t* className)
{
    return CompareStringOrdinal(ClassOf(window).c_str(), -1, className, -1, TRUE) == CSTR_EQUAL;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!PostMessageW(window, message, wParam, lParam))
        throw CommandError("cannot post to window " + JsonHandle(window));
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result))
        throw CommandError("window " + JsonHandle(window) + " did not answer");
    return static_cast<LRESULT>(result);
}

UINT VirtualKey(const std::wstring& key)
{
    static const struct {
        const wchar_t* name;
        UINT code;
    } kNames[] = {
        {L"RETURN", VK_RETURN}, {L"ENTER", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"TAB", VK_TAB},
        {L"SPACE", VK_SPACE},   {L"BACK", VK_BACK},    {L"DELETE", VK_DELETE}, {L"LEFT", VK_LEFT},
        {L"RIGHT", VK_RIGHT},   {L"UP", VK_UP},        {L"DOWN", VK_DOWN},     {L"HOME", VK_HOME},
        {L"END", VK_END},       {L"PRIOR", VK_PRIOR},  {L"NEXT", VK_NEXT},
    };
    for (const auto& entry : kNames)
        if (CompareStringOrdinal(key.c_str(), -1, entry.name, -1, TRUE) == CSTR_EQUAL) return entry.code;
    if (key.size() == 1 && ((key[0] >= L'A' && key[0] <= L'Z') || (key[0] >= L'0' && key[0] <= L'9')))
        return key[0];
    if (key.size() >= 2 && key.size() <= 3 && (key[0] == L'F' || key[0] == L'f') &&
        key.find_first_not_of(L"0123456789", 1) == std::wstring::npos) {
        int n = std::stoi(key.substr(1));
        if (n >= 1 && n <= 24) return VK_F1 + n - 1;
    }
    if (!key.empty() && key.size() <= 3 && key.find_first_not_of(L"0123456789") == std::wstring::npos) {
        int code = std::stoi(key);
        if (code > 0 && code < 256) return UINT(code);
    }
    throw CommandError("unknown key \"" + Utf8FromWide(key) + "\"");
}
}

void Click(HWND button)
{
    RequireUsable(button);
    Post(button, BM_CLICK, 0, 0);
}

void Type(HWND edit, const std::wstring& text)
{
    RequireUsable(edit);
    if (IsClass(edit, WC_EDIT) && (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY))
        throw CommandError("window " + JsonHandle(edit) + " is read-only");
    if (!Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())))
        throw CommandError("window " + JsonHandle(edit) + " refused the text");
}

void PressKey(HWND window, const std::wstring& key)
{
    UINT code = VirtualKey(key);
    RequireUsable(window);
    LPARAM scan = LPARAM(MapVirtualKeyW(code, MAPVK_VK_TO_VSC)) << 16;
    Post(window, WM_KEYDOWN, code, scan | 1);
    Post(window, WM_KEYUP, code, scan | 1 | (1 << 30) | LPARAM(1u << 31));
}

void Select(HWND list, unsigned long long index)
{
    RequireUsable(list);
    bool combo = IsClass(list, WC_COMBOBOX);
    if (!combo && !IsClass(list, WC_LISTBOX))
        throw CommandError("window " + JsonHandle(list) + " is neither a combo box nor a list box");
    UINT count = combo ? CB_GETCOUNT : LB_GETCOUNT;
    LRESULT items = Send(list, count, 0, 0);
    if (items < 0 || index >= static_cast<unsigned long long>(items))
        throw CommandError("window " + JsonHandle(list) + " has only " + std::to_string(items) + " items");
    Send(list, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(index), 0);
    WORD notification = combo ? CBN_SELCHANGE : LBN_SELCHANGE;
    Post(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notification), reinterpret_cast<LPARAM>(list));
}

void Close(HWND window)
{
    Post(window, WM_CLOSE, 0, 0);
}
