/*
 * Checks a control table in one pass, remembering the kind of each name so far; a parent must
 * therefore stand above its children.
 */
#include "ui/ControlTable.h"

#include "base/UnicodeConvert.h"

#include <map>
#include <stdexcept>

namespace {
[[noreturn]] void Refuse(const TControlRow& row, const std::string& why)
{
    throw std::invalid_argument("control " + Utf8FromWide(row.name ? row.name : L"(no name)") + ": " + why);
}
}

bool HoldsControls(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Panel:
    case TControlKind::PageControl:
    case TControlKind::TabSheet:
    case TControlKind::ScrollBox:
        return true;
    default:
        return false;
    }
}

void CheckControlTable(std::span<const TControlRow> rows)
{
    std::map<std::wstring, TControlKind> seen;
    for (const TControlRow& row : rows) {
        if (!row.name || !*row.name) Refuse(row, "has no name");
        if (seen.count(row.name)) Refuse(row, "is named twice");
        // The count test comes first because indexing the map with an unknown name would insert
        // it.
        const bool inPageControl = row.parent && seen.count(row.parent) && seen[row.parent] == TControlKind::PageControl;
        if (row.parent) {
            if (!seen.count(row.parent)) Refuse(row, "its parent is not a row above it");
            if (!HoldsControls(seen[row.parent])) Refuse(row, "its parent cannot hold controls");
        }
        // Refuses both mismatches: a page in a panel or without a parent (true against false), and
        // a label directly in a page control (false against true).
        if ((row.kind == TControlKind::TabSheet) != inPageControl)
            Refuse(row, "pages, and only pages, belong in a page control");
        seen[row.name] = row.kind;
    }
}
