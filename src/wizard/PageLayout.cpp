// The pages laid out in the room the window has: at the design height as
// designed, lower with their rows closed up, and scrolled only when a page's
// content does not fit even then.
#include "ui/CheckBox.h"
#include "ui/Dpi.h"
#include "ui/Label.h"
#include "ui/LayoutBatch.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/PageFit.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScrollBox.h"
#include "ui/TextMeasure.h"
#include "wizard/FInstall.h"
#include "wizard/HeaderHeight.h"
#include "wizard/WizardRows.h"

#include <algorithm>

namespace {
constexpr int kDesignPageWidth = 764;
constexpr int kDesignHeaderHeight = 115;
constexpr int kBottomSpace = 8;
constexpr int kMinimumGap = 4;
// The square of a check box or a radio button.
constexpr int kButtonGlyph = 13;

int DesignPixelsUp(int devicePixels, UINT dpi)
{
    return (devicePixels * 96 + int(dpi) - 1) / int(dpi);
}

int LineHeight(const TControl& control)
{
    return DesignPixelsUp(TextMeasure(control.FontHandle()).LineHeight(), control.Dpi());
}

int ButtonLineHeight(const TControl& control)
{
    return std::max(LineHeight(control), kButtonGlyph);
}

// The label's text in its designed width.
int TextHeight(const TLabel& label, const TRect& design)
{
    if (!label.WordWrap()) return LineHeight(label);
    const UINT dpi = label.Dpi();
    return DesignPixelsUp(int(TextMeasure(label.FontHandle()).Wrapped(label.Caption(), Scale(design.Width(), dpi)).bottom),
                          dpi);
}

// A row of a caption and its value: as high as its highest line.
bool IsLineOfLabels(const TPanel& panel, int& lineHeight)
{
    lineHeight = 0;
    for (auto& child : panel.Children()) {
        if (!dynamic_cast<const TLabel*>(child.get()) || child->Align() == TAlign::None) return false;
        lineHeight = std::max(lineHeight, LineHeight(*child));
    }
    return !panel.Children().empty();
}

TFitControl FitControl(const TControl& control, const TRect& design)
{
    TFitControl fit{design, 0, design.Height()};
    if (auto label = dynamic_cast<const TLabel*>(&control)) {
        // A label the program fills later keeps its room for that text.
        if (label->Caption().empty()) return fit;
        fit.neededHeight = TextHeight(*label, design);
        fit.minimumHeight = fit.neededHeight;
    } else if (dynamic_cast<const TCheckBox*>(&control) || dynamic_cast<const TRadioButton*>(&control)) {
        fit.minimumHeight = ButtonLineHeight(control);
    } else if (auto group = dynamic_cast<const TRadioGroup*>(&control); group && group->ItemCount() > 0) {
        fit.minimumHeight = group->ItemCount() * ButtonLineHeight(group->Button(0));
    } else if (auto memo = dynamic_cast<const TMemo*>(&control)) {
        fit.minimumHeight = std::max(1, memo->LineCount()) * LineHeight(*memo);
    } else if (auto panel = dynamic_cast<const TPanel*>(&control)) {
        if (int lineHeight; IsLineOfLabels(*panel, lineHeight)) fit.minimumHeight = lineHeight;
    }
    fit.minimumHeight = std::min(fit.minimumHeight, std::max(design.Height(), fit.neededHeight));
    return fit;
}
}

void TFInstall::ApplyDpi()
{
    TForm::ApplyDpi();
    FitPages(ActivePage());
}

int TFInstall::PageIndex(const std::wstring& name) const
{
    for (int page = 0; page < WizardPageCount; ++page)
        if (Page(TWizardPage(page)).Name() == name) return page;
    return -1;
}

void TFInstall::SetDesignBounds(const wchar_t* control, const TRect& bounds)
{
    for (auto& [name, designed] : designBounds_)
        if (name == control) {
            designed = bounds;
            return;
        }
    designBounds_.emplace_back(control, bounds);
}

// Pages narrower than designed (a window wider than the screen is cut to its
// width) take their controls' places and widths in proportion.
void TFInstall::FitPages(TWizardPage shown)
{
    RECT client;
    GetClientRect(Handle(), &client);
    const UINT dpi = Dpi();
    // Rounded down, so that what is scaled back is never larger than the window.
    const int clientWidth = int(client.right) * 96 / int(dpi);
    const int clientHeight = int(client.bottom) * 96 / int(dpi);

    std::vector<std::vector<TControl*>> controls(WizardPageCount);
    std::vector<std::vector<TFitControl>> fits(WizardPageCount);
    int tallest = 0;
    for (const TControlRow& row : WizardRows()) {
        if (row.parent == nullptr || row.align != TAlign::None) continue;
        TRect design = row.bounds;
        for (const auto& [name, designed] : designBounds_)
            if (name == row.name) design = designed;
        if (clientWidth < kDesignPageWidth) {
            design.left = design.left * clientWidth / kDesignPageWidth;
            design.right = design.right * clientWidth / kDesignPageWidth;
        }
        TControl& control = Controls().Get<TControl>(row.name);
        const int page = PageIndex(row.parent);
        if (page < 0) {
            // Inside a panel of a page: only as narrow as the panel.
            if (!(control.Bounds() == design)) control.SetBounds(design.left, design.top, design.Width(), design.Height());
            continue;
        }
        controls[size_t(page)].push_back(&control);
        fits[size_t(page)].push_back(FitControl(control, design));
    }
    for (const auto& page : fits) tallest = std::max(tallest, FitPage(page, 0, kBottomSpace, kMinimumGap).height);

    auto& header = Control<TPageControl>(L"pgcLogo");
    auto& box = Control<TScrollBox>(L"sbInstall");
    const int bar = Control<TPanel>(L"pnlOvladani").Height();
    const int headerMargins = header.Margins().top + header.Margins().bottom;
    int headerHeight = FittedHeaderHeight(clientHeight - headerMargins - kDesignHeaderHeight - bar, tallest);
    int available = 0;
    // Scaled, the parts of the window may round to a pixel or two less than the sum: then the header gives those too.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (header.Height() != headerHeight) {
            TLayoutBatch batch(*this);
            header.SetBounds(0, 0, header.Width(), headerHeight);
            for (const wchar_t* logo : {L"Image1", L"imgNvPradel", L"Image3"})
                Controls().Get<TControl>(logo).SetBounds(0, 0, LogoWidth(headerHeight), headerHeight);
        }
        RECT area;
        GetClientRect(box.Handle(), &area);
        available = int(area.bottom) * 96 / int(dpi);
        const int lower = FittedHeaderHeight(available + headerHeight - kDesignHeaderHeight, tallest);
        if (lower >= headerHeight) break;
        headerHeight = lower;
    }

    int shownHeight = available;
    for (int page = 0; page < WizardPageCount; ++page) {
        const TPageFit fit = FitPage(fits[size_t(page)], available, kBottomSpace, kMinimumGap);
        for (size_t i = 0; i < controls[size_t(page)].size(); ++i) {
            const TRect& r = fit.bounds[i];
            TControl& control = *controls[size_t(page)][i];
            if (!(control.Bounds() == r)) control.SetBounds(r.left, r.top, r.Width(), r.Height());
        }
        if (page == int(shown)) shownHeight = std::max(available, fit.height);
    }
    auto& pages = Control<TPageControl>(L"pgcInstall");
    if (pages.Height() != shownHeight) pages.SetBounds(0, 0, pages.Width(), shownHeight);
}
