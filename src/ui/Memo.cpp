#include "ui/Memo.h"

TMemo::TMemo(TWinControl* parent, std::wstring name)
    // No tab stop: there is nothing to type, and the mouse still selects and copies.
    : TEdit(parent, std::move(name), ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0)
{
    SetColor(parent->Color());
}

void TMemo::SetLines(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? L"\r\n" : L"") + lines[i];
    SetText(text);
}

int TMemo::LineCount() const { return int(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0)); }
