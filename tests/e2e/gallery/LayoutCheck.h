#pragma once
#include <string>
#include <vector>

class TFInstall;

// What is wrong with the layout of the wizard's active page as the window
// shows it now: a control below the button bar while the page does not
// scroll, a control outside the window or the window outside the work area,
// a caption that its control is too small for. One text per fault.
std::vector<std::wstring> LayoutFaults(const TFInstall& wizard);

// Whether the page stack shows its scroll bar.
bool PagesScroll(const TFInstall& wizard);
