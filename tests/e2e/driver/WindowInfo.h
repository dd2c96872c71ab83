#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

std::wstring ClassOf(HWND window);
// The name the form kit gave the window, if it is one of the kit's.
std::optional<std::wstring> KitNameOf(HWND window);
// The text as the window itself reports it (WM_GETTEXT, which also works for
// another process's edit controls); nothing when the window does not answer.
std::optional<std::wstring> TextOf(HWND window);
// The caption without asking the window, for matching top-level windows.
std::wstring CaptionOf(HWND window);

// Everything a test may want to know about one window, as a JSON object.
std::string Describe(HWND window);

// Top-level windows in z-order; an empty class or title matches any.
std::vector<HWND> TopLevelWindows(const std::wstring& className, const std::wstring& title);
// Every descendant, parents before their children.
std::vector<HWND> Descendants(HWND window);

// Whether a user could operate the window: it and all its ancestors are
// visible and enabled. Throws CommandError saying why not.
void RequireUsable(HWND window);
