#pragma once
#include "ui/Control.h"
#include "ui/ControlTable.h"

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The controls built from a table of rows (ControlTable.h) inside a root
// control, found by name, with the bindings of their captions to the message
// table, so that a change of language re-captions them all.
class TControlSet {
public:
    // Checks the table (std::invalid_argument) and builds every row in
    // order, laid out once at the end, captions in the current language.
    TControlSet(TWinControl& root, std::span<const TControlRow> rows);

    // Throws std::out_of_range for a name that is not in the table or a control of another kind.
    template <typename T>
    T& Get(const std::wstring& name) const
    {
        auto found = controls_.find(name);
        T* control = found == controls_.end() ? nullptr : dynamic_cast<T*>(found->second);
        if (!control) throw std::out_of_range("no control of that kind is named so");
        return *control;
    }

    // Every control whose row names a message gets that message in the current language.
    void Recaption() const;

private:
    struct Binding {
        TControl* control;
        TMessageKey key;
    };

    std::map<std::wstring, TControl*> controls_;
    std::vector<Binding> bindings_;
};
