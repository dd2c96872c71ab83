// The language page: the language of every text of the wizard.
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "ui/RadioGroup.h"
#include "wizard/FInstall.h"
#include "wizard/PageFlow.h"
#include "wizard/WizardRows.h"

namespace {
// The items are captioned in their own languages, never re-captioned.
const TControlRow rows[] = {
    {L"rgbJazyk", TControlKind::RadioGroup, L"tsJazyk", {64, 48, 464, 248}, TAlign::None, noCaptionKey},
};
}

std::span<const TControlRow> tsJazykRows()
{
    return rows;
}

void TFInstall::tsJazykShow()
{
    LogProcedure log(L"tsJazykShow");
    SetLanguage(LanguageIndex());
    ShowButtons(tsJazyk, 0);
    ShowLogos(false);
    ShowOnScreen();
    AktivujControl(tsJazyk);
}

void TFInstall::rgbJazykClick()
{
    if (auto language = LanguageForRadioItem(Control<TRadioGroup>(L"rgbJazyk").ItemIndex())) SetLanguage(*language);
}
