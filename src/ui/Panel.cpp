/*
 * Builds a panel as a window of the kit that starts out in its parent's colour.
 */
#include "ui/Panel.h"

TPanel::TPanel(TWinControl* parent, std::wstring name) : TWinControl(parent, std::move(name))
{
    SetColor(parent->Color());
    CreateKitWindow(L"TPanel", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0), 0,
                    parent->Handle());
}
