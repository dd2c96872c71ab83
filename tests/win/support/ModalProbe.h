#pragma once
#include "ui/FMessage.h"

#include <functional>

// Runs `show` (which opens a modal box) and calls `act` once with the box as
// soon as it is visible; `act` inspects it and closes it.
void WhileModal(const std::function<void(TFMessage&)>& act, const std::function<void()>& show);

// Posts a key press to a window, as the keyboard would deliver it.
void PressKey(HWND window, WPARAM key);
