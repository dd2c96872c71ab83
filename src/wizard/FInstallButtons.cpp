// The button bar: which buttons show, and the Next button's caption, width and state.
#include "base/TextConvert.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Dpi.h"
#include "ui/TextMeasure.h"
#include "wizard/FInstall.h"
#include "wizard/NextButton.h"

namespace {
// Errors of the bar are the log's business only: the wizard goes on with what it reached.
template <typename Step>
void Logged(Step step)
{
    try {
        step();
    } catch (...) {
        LogAddError(ExceptionMessage(std::current_exception()));
    }
}

int DesignWidthOf(const TButton& button, const std::wstring& caption)
{
    return ButtonWidthFor(caption, [&](const std::wstring& text) {
        // The text is measured in the pixels of the button's own scaling and converted back to
        // design pixels. At 144 dpi a text 120 pixels wide counts as 80, and ButtonWidthFor makes
        // that 130.
        return Unscale(TextMeasure(button.FontHandle()).Width(text), button.Dpi());
    });
}

void SetWidth(TButton& button, int width)
{
    button.SetBounds(button.Bounds().left, button.Bounds().top, width, button.Height());
}

bool HasSelection(const TComboBox& list)
{
    return list.ItemCount() > 0 && list.ItemIndex() >= 0;
}
}

TButton& TFInstall::BarButton(TBarButton button) const
{
    for (const TBarButtonDesign& design : BarButtons())
        if (design.button == button) return Control<TButton>(design.name);
    // Within a Logged step this ends up as a log entry, and the rest of that step is skipped.
    throw std::out_of_range("no such button in the bar");
}

void TFInstall::VisibleButton(TButtonsVisible set)
{
    LogProcedure log(L"VisibleButton");
    Logged([&] {
        // Everything is hidden before anything is shown, so the result depends on the set alone
        // and not on the previous page.
        for (const TBarButtonDesign& design : BarButtons()) BarButton(design.button).SetVisible(false);
        for (const TBarButtonDesign& design : BarButtons())
            if (ShowsButton(set, design.button)) BarButton(design.button).SetVisible(true);
    });
    // Pending messages, clicks among them, are handled here, so other handlers may run before this
    // method returns.
    Application().ProcessMessages();
}

void TFInstall::ShowButtons(TWizardPage page, int state, bool fromPageShow)
{
    LogProcedure log(L"ShowButtons");
    // VisibleButton catches errors of its own loops, so the title and the Next button are still
    // set after one. An error in another step skips the steps after it.
    Logged([&] {
        if (page == tsSQLNet) rgVolbaDBNetClick();
        VisibleButton(ButtonsFor(page, state));
        SetPageTitle(page);
        UpdateNextButton(page, fromPageShow);
    });
    Application().ProcessMessages();
}

void TFInstall::UpdateNextButton(TWizardPage page, bool fromPageShow)
{
    // The list has to be refilled before its selection is read below.
    if (page == tsSQLInstall && fromPageShow) GetMSSQLInstallINI();
    TNextButtonState state;
    state.updateVerion = UpdateVerion;
    state.sqlChoice = SqlChoice();
    if (page == tsSQL) state.listHasSelection = HasSelection(Control<TComboBox>(L"cmbSQLServers"));
    if (page == tsSQLNet) state.listHasSelection = HasSelection(Control<TComboBox>(L"cmbMSSQLNetList"));
    if (page == tsSQLInstall) state.listHasSelection = HasSelection(Control<TComboBox>(L"cmbMSSQLInstallINI"));
    const TNextButton rule = ::UpdateNextButton(page, state);

    auto& next = Control<TButton>(L"btnNext");
    // The caption is set first because the width is measured from it. An unchanged caption is
    // measured again only if the rule asks for that.
    if (rule.caption && next.Caption() != Text(*rule.caption)) {
        next.SetCaption(Text(*rule.caption));
        SetWidth(next, DesignWidthOf(next, next.Caption()));
    } else if (rule.remeasureAlways) {
        SetWidth(next, DesignWidthOf(next, next.Caption()));
    }
    switch (rule.enabling) {
    case TNextEnabling::Enabled: next.SetEnabled(true); break;
    case TNextEnabling::Disabled: next.SetEnabled(false); break;
    case TNextEnabling::ByVersionCheck: next.SetEnabled(KontrolaVerze()); break;
    case TNextEnabling::Unchanged: break;
    }
    // This can only show the button; hiding it is left to VisibleButton, which therefore has to
    // run first.
    if (rule.show) next.SetVisible(true);
}

void TFInstall::ResizeButtons()
{
    for (const wchar_t* name : ResizedButtons()) {
        auto& button = Control<TButton>(name);
        SetWidth(button, DesignWidthOf(button, button.Caption()));
    }
}
