/*
 * Fills a form with the caller's texts, runs it modally and reads the edit back only when it
 * closes with mrOk.
 */
#include "ui/InputBox.h"

#include "ui/FInputBox.h"

std::optional<std::wstring> InputBox(const std::wstring& caption, const std::wstring& prompt,
                                     const std::wstring& defaultText)
{
    TFInputBox box;
    box.SetCaption(caption);
    box.lblPrompt->SetCaption(prompt);
    box.edValue->SetText(defaultText);
    // Selects the whole proposal, so typing replaces it.
    SendMessageW(box.edValue->Handle(), EM_SETSEL, 0, -1);
    if (box.ShowModal() != mrOk) return std::nullopt;
    return box.edValue->Text();
}
