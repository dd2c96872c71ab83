#pragma once
#include "base/text/Messages.h"
#include "ui/Align.h"

#include <optional>
#include <span>
#include <string>

enum class TControlKind {
    Panel, Label, Button, Edit, Memo, ComboBox, EditableComboBox, CheckBox, RadioButton, RadioGroup, ListBox,
    ProgressBar, Image, PageControl, TabSheet, ScrollBox
};

// A caption that the program sets itself (or none), not one from the message table.
inline constexpr std::optional<TMessageKey> noCaptionKey = std::nullopt;

// One control of a form described as data: what it is, where it sits and
// which message of the table is its caption.
struct TControlRow {
    const wchar_t* name;
    TControlKind kind;
    // nullptr for the form (or whatever the table is built into) itself.
    const wchar_t* parent;
    TRect bounds;  // design pixels, relative to the parent
    TAlign align;
    std::optional<TMessageKey> caption;
    TMargins margins{};  // space an aligned control keeps free around it
};

// Whether a table can be built: every name is new, every parent is a row
// above it that holds controls, and pages sit in page controls. Throws
// std::invalid_argument naming the first row that breaks a rule.
void CheckControlTable(std::span<const TControlRow> rows);

bool HoldsControls(TControlKind kind);
