#pragma once
#include <windows.h>

#include <string>

// What a user does to another program's windows. Each action first checks
// that a user could do it (visible, enabled) and throws CommandError if not.
// Messages that may open a modal box are posted, so the driver never waits
// for the box to close.

void Click(HWND button);
// Replaces the text of an edit, as typing it would.
void Type(HWND edit, const std::wstring& text);
// Posts a key press and release: a virtual-key number or a name such as
// RETURN, ESCAPE, TAB, SPACE, F1, A.
void PressKey(HWND window, const std::wstring& key);
// Presses a chord such as "ctrl+i", "ctrl+shift+i", "alt+b" or "f1" through
// the system's input, as a user's keyboard does, after bringing the window's
// top-level window to the foreground: the key goes to the control that has
// the focus there, and its receiver sees the modifiers in GetKeyState, which
// posted key messages do not set.
void PressChord(HWND window, const std::wstring& chord);
// Selects an item of a combo box or list box and tells its parent, as a
// user's choice would.
void Select(HWND list, unsigned long long index);
void Close(HWND window);
