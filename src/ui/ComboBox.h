#pragma once
#include "ui/FieldControl.h"

#include <functional>
#include <string>

enum class TComboStyle { DropDownList, DropDown };

// A drop-down list of texts: a fixed choice (DropDownList), or a field the
// user may also type into (DropDown). OnChange runs when the user picks an
// item or types; the program's own changes do not run it.
class TComboBox : public TFieldControl {
public:
    TComboBox(TWinControl* parent, std::wstring name, TComboStyle style = TComboStyle::DropDownList);

    void AddItem(const std::wstring& text);
    void ClearItems();
    int ItemCount() const;
    std::wstring Item(int index) const;
    // -1 when nothing is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::wstring Text() const;
    std::function<void()> OnChange;

    void HandleCommand(WORD code) override;
    void PlaceAt(const RECT& deviceRect) override;
};
