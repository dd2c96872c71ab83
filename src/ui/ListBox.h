#pragma once
#include "ui/FieldControl.h"

#include <functional>
#include <string>

// A list of texts of which the user selects one. OnChange runs when the
// user changes the selection.
class TListBox : public TFieldControl {
public:
    TListBox(TWinControl* parent, std::wstring name);

    void AddItem(const std::wstring& text);
    void ClearItems();
    int ItemCount() const;
    std::wstring Item(int index) const;
    // -1 when nothing is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::function<void()> OnChange;

    void HandleCommand(WORD code) override;
};
