#pragma once
#include "ui/Edit.h"

#include <string>
#include <vector>

// Several lines of text the user can read, select and copy but not change;
// without a border, on the background of its parent's colour unless given one.
class TMemo : public TEdit {
public:
    TMemo(TWinControl* parent, std::wstring name);

    // The edit control breaks lines only at "\r\n", so the lines are joined with it.
    void SetLines(const std::vector<std::wstring>& lines);
    int LineCount() const;
};
