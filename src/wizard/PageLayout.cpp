// The pages laid out in the room the window has: at the design height as
// designed, lower with their rows closed up, and scrolled only when a page's
// content does not fit even then.
#include "ui/CheckBox.h"
#include "ui/Dpi.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/PageFit.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScrollBox.h"
#include "ui/TextMeasure.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

#include <algorithm>

namespace {
constexpr int kBottomSpace = 8;
constexpr int kMinimumGap = 4;
// Room that a check box or a radio button needs beyond its text.
constexpr int kButtonPadding = 4;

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
    return std::max(LineHeight(control), 13) + kButtonPadding;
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
        fit.minimumHeight = std::max(1, memo->LineCount()) * LineHeight(*memo) + kButtonPadding;
    } else if (auto panel = dynamic_cast<const TPanel*>(&control)) {
        if (int lineHeight; IsLineOfLabels(*panel, lineHeight)) fit.minimumHeight = lineHeight;
    }
    fit.minimumHeight = std::min(fit.minimumHeight, std::max(design.Height(), fit.neededHeight));
    return fit;
}
}

void TFInstall::SetDesignBounds(const wchar_t* control, const TRect& bounds)
{
    designBounds_[control] = bounds;
}

void TFInstall::FitPages(TWizardPage shown)
{
    auto& box = Control<TScrollBox>(L"sbInstall");
    RECT client;
    GetClientRect(box.Handle(), &client);
    // Rounded down, so that the page control scaled back is never taller than the box.
    const int available = int(client.bottom) * 96 / int(box.Dpi());
    int shownHeight = available;
    const std::vector<TControlRow> rows = WizardRows();
    for (int index = 0; index < WizardPageCount; ++index) {
        const TWizardPage page = TWizardPage(index);
        const std::wstring& pageName = Page(page).Name();
        std::vector<TControl*> controls;
        std::vector<TFitControl> fits;
        for (const TControlRow& row : rows) {
            if (row.parent == nullptr || pageName != row.parent || row.align != TAlign::None) continue;
            auto redesigned = designBounds_.find(row.name);
            TControl& control = Controls().Get<TControl>(row.name);
            controls.push_back(&control);
            fits.push_back(FitControl(control, redesigned != designBounds_.end() ? redesigned->second : row.bounds));
        }
        const TPageFit fit = FitPage(fits, available, kBottomSpace, kMinimumGap);
        for (size_t i = 0; i < controls.size(); ++i) {
            const TRect& r = fit.bounds[i];
            if (!(controls[i]->Bounds() == r)) controls[i]->SetBounds(r.left, r.top, r.Width(), r.Height());
        }
        if (page == shown) shownHeight = std::max(available, fit.height);
    }
    auto& pages = Control<TPageControl>(L"pgcInstall");
    if (pages.Height() != shownHeight) pages.SetBounds(0, 0, pages.Width(), shownHeight);
}
