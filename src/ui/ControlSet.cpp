/*
 * Builds a tree of controls from a table and keeps them findable by name. Each row is created
 * inside its parent, given its geometry, then entered in the map, where later rows look up their
 * own parents. The containers own the controls; the set holds plain pointers, so it must not be
 * used after the root or its children are gone.
 */
#include "ui/ControlSet.h"

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutBatch.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/RadioGroup.h"
#include "ui/ScrollBox.h"

namespace {
TControl* Create(TWinControl& parent, const TControlRow& row)
{
    switch (row.kind) {
    case TControlKind::Panel: return parent.Add<TPanel>(row.name);
    case TControlKind::Label: return parent.Add<TLabel>(row.name);
    case TControlKind::Button: return parent.Add<TButton>(row.name);
    case TControlKind::Edit: return parent.Add<TEdit>(row.name);
    case TControlKind::Memo: return parent.Add<TMemo>(row.name);
    case TControlKind::ComboBox: return parent.Add<TComboBox>(row.name, TComboStyle::DropDownList);
    case TControlKind::EditableComboBox: return parent.Add<TComboBox>(row.name, TComboStyle::DropDown);
    case TControlKind::CheckBox: return parent.Add<TCheckBox>(row.name);
    case TControlKind::RadioButton: return parent.Add<TRadioButton>(row.name);
    case TControlKind::RadioGroup: return parent.Add<TRadioGroup>(row.name);
    case TControlKind::ListBox: return parent.Add<TListBox>(row.name);
    case TControlKind::ProgressBar: return parent.Add<TProgressBar>(row.name);
    case TControlKind::Image: return parent.Add<TImage>(row.name);
    case TControlKind::PageControl: return parent.Add<TPageControl>(row.name);
    case TControlKind::TabSheet: return parent.Add<TTabSheet>(row.name);
    case TControlKind::ScrollBox: return parent.Add<TScrollBox>(row.name);
    }
    // Reached only by a value outside the enumeration, since every kind returns above.
    throw std::invalid_argument("unknown kind of control");
}
}

TControlSet::TControlSet(TWinControl& root, std::span<const TControlRow> rows)
{
    // Checked before anything is created, so a table that breaks a rule leaves the root untouched.
    CheckControlTable(rows);
    // Each Add and geometry setter below asks for a realignment; the batch holds them back until
    // the constructor ends.
    TLayoutBatch batch(root);
    for (const TControlRow& row : rows) {
        // The check has made sure that a named parent stands in an earlier row and is a container.
        TWinControl& parent = row.parent ? Get<TWinControl>(row.parent) : root;
        TControl* control = Create(parent, row);
        control->SetBounds(row.bounds.left, row.bounds.top, row.bounds.Width(), row.bounds.Height());
        control->SetAlign(row.align);
        control->SetMargins(row.margins.left, row.margins.top, row.margins.right, row.margins.bottom);
        controls_[row.name] = control;
        if (row.caption) bindings_.push_back({control, *row.caption});
    }
    // Captions are set through the same path as a language change, still inside the batch.
    Recaption();
}

void TControlSet::Recaption() const
{
    for (const Binding& binding : bindings_) binding.control->SetCaption(Text(binding.key));
}
