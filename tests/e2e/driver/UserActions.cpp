/*
 * Operates windows through messages and simulated keyboard input. Most actions first check that
 * the window is visible and enabled. Messages whose answer matters are sent with a time limit,
 * while the others are posted and return before the window has handled them. Chords go through the
 * system's input instead, so they need the window in the foreground first. Failures are thrown as
 * CommandError.
 */
#include "UserActions.h"

#include "CommandLine.h"
#include "Json.h"
#include "MessagePump.h"
#include "WindowInfo.h"
#include "base/UnicodeConvert.h"

#include <commctrl.h>

#include <vector>

namespace {
constexpr UINT kAnswerTimeoutMs = 3000;
constexpr DWORD kForegroundTimeoutMs = 3000;

bool IsClass(HWND window, const wchar_t* className)
{
    // Windows treats class names without regard to case, so the comparison does too.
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
    // The return value only tells whether an answer came in time; the answer itself is in result
    // and may well be zero. A window the system considers hung is given up without waiting out the
    // limit.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result))
        throw CommandError("window " + JsonHandle(window) + " did not answer");
    return static_cast<LRESULT>(result);
}

// Tries names, then single letters and digits, then F1 to F24, then plain numbers. The order
// decides the unclear cases: "7" is the digit key, whose code is 0x37, while "07" is virtual key
// 7, and "F" alone is the letter.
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
    // For capital letters and digits the virtual-key code equals the character code.
    if (key.size() == 1 && ((key[0] >= L'A' && key[0] <= L'Z') || (key[0] >= L'0' && key[0] <= L'9')))
        return key[0];
    // A small letter must be raised first, since its character code belongs to another key: 'a' is
    // 0x61, which is VK_NUMPAD1.
    if (key.size() == 1 && key[0] >= L'a' && key[0] <= L'z') return key[0] - L'a' + L'A';
    // At most two digits follow the F, so stoi cannot overflow. "F5" gives VK_F1 + 4; "F25"
    // matches nothing further down and is refused.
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

UINT ModifierKey(const std::wstring& name)
{
    static const struct {
        const wchar_t* name;
        UINT code;
    } kModifiers[] = {{L"ctrl", VK_CONTROL}, {L"shift", VK_SHIFT}, {L"alt", VK_MENU}};
    for (const auto& entry : kModifiers)
        if (CompareStringOrdinal(name.c_str(), -1, entry.name, -1, TRUE) == CSTR_EQUAL) return entry.code;
    throw CommandError("unknown modifier \"" + Utf8FromWide(name) + "\" (ctrl, shift or alt)");
}

// "ctrl+shift+i" as the held modifiers and the key, in the order they are pressed.
std::vector<UINT> ChordKeys(const std::wstring& chord)
{
    std::vector<std::wstring> parts;
    for (size_t start = 0;;) {
        size_t plus = chord.find(L'+', start);
        // When no plus is left, npos - start is more than what remains, and substr stops at the
        // end of the text.
        parts.push_back(chord.substr(start, plus - start));
        if (plus == std::wstring::npos) break;
        start = plus + 1;
    }
    std::vector<UINT> keys;
    // Every part but the last must be a modifier. In "ctrl+" the last part is empty, which
    // VirtualKey refuses.
    for (size_t i = 0; i + 1 < parts.size(); ++i) keys.push_back(ModifierKey(parts[i]));
    keys.push_back(VirtualKey(parts.back()));
    return keys;
}

INPUT KeyInput(UINT code, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = WORD(code);
    input.ki.wScan = WORD(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void BringToForeground(HWND window)
{
    HWND root = GetAncestor(window, GA_ROOT);
    if (GetForegroundWindow() == root) return;
    SetForegroundWindow(root);
    // The outcome is polled instead of taken from SetForegroundWindow, because the change may be
    // refused or finish later.
    if (!WaitUntil([&] { return GetForegroundWindow() == root; }, kForegroundTimeoutMs))
        throw CommandError("window " + JsonHandle(root) + " did not come to the foreground");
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
    // WM_SETTEXT would change even a read-only edit, which a user cannot do. The class is checked
    // first because the same style bit means something else in other classes.
    if (IsClass(edit, WC_EDIT) && (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY))
        throw CommandError("window " + JsonHandle(edit) + " is read-only");
    // The system carries the text of WM_SETTEXT over to another process, so passing a local
    // pointer works.
    if (!Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())))
        throw CommandError("window " + JsonHandle(edit) + " refused the text");
}

void PressKey(HWND window, const std::wstring& key)
{
    UINT code = VirtualKey(key);
    RequireUsable(window);
    // The scan code belongs in bits 16 to 23 and the repeat count of 1 in the low word. The
    // release also sets bit 30 (key was down) and bit 31 (key going up): scan code 0x1C gives
    // 0x001C0001, then 0xC01C0001.
    LPARAM scan = LPARAM(MapVirtualKeyW(code, MAPVK_VK_TO_VSC)) << 16;
    Post(window, WM_KEYDOWN, code, scan | 1);
    Post(window, WM_KEYUP, code, scan | 1 | (1 << 30) | LPARAM(1u << 31));
}

void PressChord(HWND window, const std::wstring& chord)
{
    // Parsed before anything else, so a misspelt chord does not disturb the foreground.
    const std::vector<UINT> keys = ChordKeys(chord);
    RequireUsable(window);
    BringToForeground(window);
    // Pressed in order and released in reverse, so no modifier stays held.
    std::vector<INPUT> inputs;
    // "ctrl+i" becomes four events: ctrl down, i down, i up, ctrl up.
    for (UINT code : keys) inputs.push_back(KeyInput(code, false));
    for (auto code = keys.rbegin(); code != keys.rend(); ++code) inputs.push_back(KeyInput(*code, true));
    // A single call keeps other keyboard or mouse input from slipping in between the events.
    if (SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        throw CommandError("the system refused the key presses");
}

void Select(HWND list, unsigned long long index)
{
    RequireUsable(list);
    bool combo = IsClass(list, WC_COMBOBOX);
    if (!combo && !IsClass(list, WC_LISTBOX))
        throw CommandError("window " + JsonHandle(list) + " is neither a combo box nor a list box");
    UINT count = combo ? CB_GETCOUNT : LB_GETCOUNT;
    LRESULT items = Send(list, count, 0, 0);
    // A negative count is an error answer and must be tested before the cast, which would turn -1
    // into a huge number. With 3 items the valid indexes are 0 to 2.
    if (items < 0 || index >= static_cast<unsigned long long>(items))
        throw CommandError("window " + JsonHandle(list) + " has only " + std::to_string(items) + " items");
    Send(list, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(index), 0);
    // Setting the selection by message does not notify the parent, so the notification the control
    // would send after a user's choice is posted by hand: control id in the low word, notification
    // code in the high word.
    WORD notification = combo ? CBN_SELCHANGE : LBN_SELCHANGE;
    Post(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notification), reinterpret_cast<LPARAM>(list));
}

void Close(HWND window)
{
    Post(window, WM_CLOSE, 0, 0);
}
