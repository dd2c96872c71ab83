#pragma once
#include "ui/Edit.h"

#include <string>
#include <vector>

// Several lines of text in a framed box with a vertical scroll bar: the user
// types into it (Enter starts a new line), or reads it when it is read-only.
// It holds as much text as memory allows, not the edit control's 32K default.
class TTextArea : public TEdit {
public:
    TTextArea(TWinControl* parent, std::wstring name);

    // The edit control breaks lines only at "\r\n", so the lines are joined with it.
    void SetLines(const std::vector<std::wstring>& lines);
};
