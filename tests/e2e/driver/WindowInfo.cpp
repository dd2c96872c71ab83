/*
 * Finds windows, also those of other processes, and reports their state. What the system knows
 * itself, such as class, style and position, is read directly. What the window must tell, such as
 * its text, check state or list items, is asked by messages with a time limit, and a missing
 * answer becomes null or is left out instead of failing the whole description. The check for
 * usability, in contrast, throws at the first obstacle.
 */
#include "WindowInfo.h"

#include "CommandLine.h"
#include "Json.h"
#include "base/TextConvert.h"
#include "ui/ControlName.h"

#include <commctrl.h>

#include <algorithm>

namespace {
// Long enough for a busy installer, short enough that a hung one fails a test quickly.
constexpr UINT kAnswerTimeoutMs = 3000;
// Each item costs two messages, so a very long list is cut off here.
constexpr LRESULT kMaxListItems = 1000;

bool SameClass(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Empty means that no answer came, which callers must keep apart from an answer of zero.
std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

HWND ParentOf(HWND window)
{
    // GetParent would return the owner for an owned popup. GA_PARENT gives the real parent, which
    // is the desktop for a top-level window; turning that into null ends a walk up the tree.
    HWND parent = GetAncestor(window, GA_PARENT);
    return parent == GetDesktopWindow() ? nullptr : parent;
}

bool IsCheckable(HWND window)
{
    // The button types are numbers, not separate flags, so the masked value is compared as a
    // whole. Push buttons and group boxes share the class but have no check state.
    switch (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

// Combo boxes and list boxes answer the same questions under different message numbers and style
// bits; this table lets AddListState serve both.
struct ListMessages {
    UINT count, textLength, text, selected;
    LONG ownerDrawStyles, hasStringsStyle;
};
constexpr ListMessages kComboBox{CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL,
                                 CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, CBS_HASSTRINGS};
constexpr ListMessages kListBox{LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL,
                                LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE, LBS_HASSTRINGS};

void AddListState(JsonObject& json, HWND window, const ListMessages& list)
{
    LONG style = GetWindowLongW(window, GWL_STYLE);
    // An owner-drawn list without the has-strings style stores only the program's own item data,
    // so asking it for text would not return text. Such a list gets no "items" at all.
    bool hasText = !(style & list.ownerDrawStyles) || (style & list.hasStringsStyle);
    std::optional<LRESULT> count = Ask(window, list.count, 0, 0);
    if (hasText && count && *count >= 0) {
        std::vector<std::string> items;
        for (LRESULT i = 0; i < std::min(*count, kMaxListItems); ++i) {
            std::optional<LRESULT> length = Ask(window, list.textLength, i, 0);
            // The list may shrink or stop answering midway; the items read so far are kept.
            if (!length || *length < 0) break;
            // One more character for the terminating null that the control writes.
            std::wstring item(size_t(*length) + 1, L'\0');
            std::optional<LRESULT> copied = Ask(window, list.text, i, reinterpret_cast<LPARAM>(item.data()));
            // Cut to what was really copied. A failed copy leaves an empty item, so the later ones
            // keep their indexes.
            item.resize(copied && *copied >= 0 ? size_t(*copied) : 0);
            items.push_back(JsonString(item));
        }
        json.Add("items", JsonArray(items));
    }
    // A list with nothing selected answers -1, which is passed on; null means that it did not
    // answer.
    std::optional<LRESULT> selected = Ask(window, list.selected, 0, 0);
    json.Add("selected", selected ? JsonNumber(*selected) : "null");
}

// Holds references to the caller's strings, so it must not outlive the enumeration.
struct TopLevelSearch {
    const std::wstring& className;
    const std::wstring& title;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectMatchingTopLevel(HWND window, LPARAM lParam)
{
    auto& search = *reinterpret_cast<TopLevelSearch*>(lParam);
    // The class is compared without regard to case, the title exactly.
    if ((search.className.empty() || SameClass(ClassOf(window), search.className)) &&
        (search.title.empty() || CaptionOf(window) == search.title))
        search.found.push_back(window);
    // Returning TRUE keeps the enumeration going, so all matches are collected.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

std::optional<std::wstring> KitNameOf(HWND window)
{
    // The property holds a global atom, which can be looked up from any process, unlike a pointer
    // into the other program's memory.
    auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(GetPropW(window, kControlNameProperty)));
    if (!atom) return std::nullopt;
    wchar_t name[256] = L"";
    if (!GlobalGetAtomNameW(atom, name, 256)) return std::nullopt;
    return name;
}

std::optional<std::wstring> TextOf(HWND window)
{
    std::optional<LRESULT> length = Ask(window, WM_GETTEXTLENGTH, 0, 0);
    if (!length) return std::nullopt;
    // The length may grow between the two questions; a generous buffer keeps the whole text.
    std::wstring text(size_t(*length) + 256, L'\0');
    std::optional<LRESULT> copied = Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!copied) return std::nullopt;
    // Drops the spare room and keeps only the characters the window reports as copied.
    text.resize(size_t(*copied));
    return text;
}

std::wstring CaptionOf(HWND window)
{
    wchar_t caption[1024] = L"";
    // A longer caption is cut to 1023 characters, leaving room for the terminating null.
    InternalGetWindowText(window, caption, 1024);
    return caption;
}

std::string Describe(HWND window)
{
    RECT rect{}, client{};
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    // GetClientRect starts at 0,0 of the window itself. Mapping its two corners to the screen puts
    // it in the same coordinates as the window rectangle.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    std::wstring className = ClassOf(window);
    std::optional<std::wstring> name = KitNameOf(window);
    std::optional<std::wstring> text = TextOf(window);
    // Only a child window has a control id; others are reported with 0.
    bool child = GetWindowLongW(window, GWL_STYLE) & WS_CHILD;

    JsonObject json;
    json.Add("hwnd", JsonHandle(window))
        .Add("parent", JsonHandle(ParentOf(window)))
        .Add("owner", JsonHandle(GetWindow(window, GW_OWNER)))
        .Add("pid", JsonNumber(pid))
        .Add("class", JsonString(className))
        .Add("name", name ? JsonString(*name) : "null")
        .Add("text", text ? JsonString(*text) : "null")
        .Add("id", JsonNumber(child ? GetDlgCtrlID(window) : 0))
        .Add("visible", JsonBool(IsWindowVisible(window)))
        .Add("enabled", JsonBool(IsWindowEnabled(window)))
        .Add("rect", JsonRect(rect))
        .Add("client", JsonRect(client));
    if (SameClass(className, WC_BUTTON) && IsCheckable(window)) {
        std::optional<LRESULT> checked = Ask(window, BM_GETCHECK, 0, 0);
        json.Add("checked", checked ? JsonNumber(*checked) : "null");
    } else if (SameClass(className, WC_COMBOBOX)) {
        AddListState(json, window, kComboBox);
    } else if (SameClass(className, WC_LISTBOX)) {
        AddListState(json, window, kListBox);
    }
    return json.Text();
}

std::vector<HWND> TopLevelWindows(const std::wstring& className, const std::wstring& title)
{
    TopLevelSearch search{className, title, {}};
    // EnumWindows returns after the last callback, so a pointer to a local is enough.
    EnumWindows(CollectMatchingTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Descendants(HWND window)
{
    std::vector<HWND> found;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

void RequireUsable(HWND window)
{
    std::string handle = JsonHandle(window);
    if (!IsWindowVisible(window)) throw CommandError("window " + handle + " is not visible");
    // IsWindowVisible already takes the ancestors into account, but IsWindowEnabled looks only at
    // the window itself: a button in a disabled dialog still reports enabled. Hence the walk up,
    // and the error names the ancestor that is disabled.
    for (HWND w = window; w; w = ParentOf(w)) {
        if (!IsWindowEnabled(w))
            throw CommandError("window " + handle + " is disabled" +
                               (w == window ? std::string() : " (its ancestor " + JsonHandle(w) + " is)"));
    }
}
