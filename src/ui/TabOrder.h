#pragma once
#include <windows.h>

class TWinControl;

// The keyboard's way through a form, in the order the controls were added:
// every visible, enabled control with a tab stop, where the radio buttons of
// one parent count as one stop, the checked one (a radio button that gets the
// focus is chosen on Windows, so Tab must not land on another).
// The stop after (or before) the window that has the focus, round from the
// last to the first; the first (or last) when the focus is outside the
// controls; nullptr when the form has no stop.
HWND NextTabStop(const TWinControl& root, HWND focus, bool backwards);
// The first stop inside `within`, nullptr when it has none.
HWND FirstTabStop(const TWinControl& within);
// The radio button of the same parent after (or before) `radio`, round, that
// the user can choose; nullptr when `radio` is no radio button of the kit.
HWND NextRadioButton(HWND radio, bool backwards);
