// The wizard's texts in the current language: captions, header title, database choices.
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"
#include "wizard/FInstall.h"
#include "wizard/InstallKinds.h"
#include "wizard/LanguageCaptions.h"

// The index must change first, because the calls after it fetch their texts by it. Language leaves
// out the header title and the Next button, so they are renewed separately, and the buttons are
// resized last, when their captions are final.
void TFInstall::SetLanguage(std::uint8_t index)
{
    SetLanguageIndex(index);
    Language();
    SetPageTitle(ActivePage());
    UpdateNextButton(ActivePage());
    ResizeButtons();
}

void TFInstall::Language()
{
    LogProcedure log(L"Language");
    Controls().Recaption();
    Control<TLabel>(L"Label1").SetCaption(FinishTitle(FInstallType));
    const TDatabaseChoiceItems choices = DatabaseChoiceItems(FInstallType);
    for (const wchar_t* group : {L"rgVolbaDB", L"rgVolbaDBNet"}) {
        auto& radioGroup = Control<TRadioGroup>(group);
        radioGroup.SetItems({choices.preset, choices.empty});
        // Item 0 is the preset database and item 1 the empty one. The selection is derived from
        // FInstallType, not from what was selected before.
        radioGroup.SetItemEnabled(0, choices.presetEnabled);
        radioGroup.SetItemIndex(choices.selected);
    }
    // Texts of another length may need other room.
    FitPages(ActivePage());
}

void TFInstall::SetPageTitle(TWizardPage page)
{
    // A page without a title of its own keeps the header text of the page before.
    if (auto title = PageTitle(page)) SetHeaderInfo(Text(*title));
}

void TFInstall::SetHeaderInfo(const std::wstring& text)
{
    for (const wchar_t* line : {L"lblObrazovkaInfov2", L"lblObrazovkaInfov3", L"lblObrazovkaInfov3Fenna"})
        Control<TLabel>(line).SetCaption(text);
}
