#pragma once

// Every window the form kit creates carries its name (the control's name in
// its form, or the form's class name) in this window property, as a
// global atom, so that test drivers and tools in other processes can find
// controls by name.
inline constexpr wchar_t kControlNameProperty[] = L"NorvikControlName";
