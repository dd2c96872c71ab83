#pragma once
#include "ui/FMessage.h"

#include <functional>
#include <string>
#include <vector>

// Runs `show` (which opens a modal box) and calls `act` once with the box as
// soon as it is visible; `act` inspects it and closes it.
void WhileModal(const std::function<void(TFMessage&)>& act, const std::function<void()>& show);

// Runs `show` and answers each modal box it opens with the next of the modal
// results, in order; returns the boxes' texts. A box beyond the results fails
// the test and is closed with mrCancel.
std::vector<std::wstring> AnswerEachModal(const std::vector<int>& results, const std::function<void()>& show);

// Posts a key press to a window, as the keyboard would deliver it.
void PressKey(HWND window, WPARAM key);
