/*
 * Sets up a multi-line edit control and fills it from a list of lines.
 */
#include "ui/TextArea.h"

TTextArea::TTextArea(TWinControl* parent, std::wstring name)
    : TEdit(parent, std::move(name), ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
            WS_EX_CLIENTEDGE)
{
    // A limit of 0 asks for the most the control supports.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void TTextArea::SetLines(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? L"\r\n" : L"") + lines[i];
    SetText(text);
}
