#pragma once
#include "ui/FieldControl.h"

#include <functional>

// A one-line text field. OnChange runs on every change of its text, typed
// or set by the program.
class TEdit : public TFieldControl {
public:
    TEdit(TWinControl* parent, std::wstring name);

    std::wstring Text() const;
    void SetText(const std::wstring& text);
    void SetReadOnly(bool readOnly);
    std::function<void()> OnChange;

    void HandleCommand(WORD code) override;

protected:
    TEdit(TWinControl* parent, std::wstring name, DWORD style, DWORD exStyle);
};
