/*
 * Defines the wizard's bar of buttons: their names and captions, which of them a page shows, and
 * where they stand. ButtonsFor gives the set for a page and its state, and ShowsButton tests one
 * button against such a set. ArrangeButtonBar takes visibility and width as functions, so it
 * computes positions without touching a window.
 */
#include "wizard/ButtonBar.h"

namespace {
constexpr int ButtonMarginSide = 3;
constexpr int CaptionRoom = 50;

std::optional<TButtonVisible> IdentifierOf(TBarButton button)
{
    switch (button) {
    case TBarButton::btnUpdate: return btvUpdate;
    case TBarButton::btnInstalovat: return btvInstall;
    case TBarButton::btnPrevious: return btvPrevious;
    case TBarButton::btnOK: return btvOK;
    case TBarButton::btnStop: return btvStop;
    case TBarButton::btnNext: return btvNext;
    case TBarButton::btnStopDownload: return btvStopDownload;
    // This button has no identifier, so no set can name it, and ShowsButton is false for it even
    // with btvShowAll.
    case TBarButton::btnBack: break;
    }
    return std::nullopt;
}
}

const std::vector<TBarButtonDesign>& BarButtons()
{
    static const std::vector<TBarButtonDesign> buttons = {
        {TBarButton::btnUpdate, L"btnUpdate", L"Update", 130, std::nullopt},
        {TBarButton::btnNext, L"btnNext", L"Další", 130, std::nullopt},
        {TBarButton::btnInstalovat, L"btnInstalovat", L"Instalovat", 130, msgInstall},
        {TBarButton::btnStopDownload, L"btnStopDownload", L"Přerušit stahování", 173, std::nullopt},
        {TBarButton::btnOK, L"btnOK", L"OK", 100, msgOk},
        {TBarButton::btnBack, L"btnBack", L"Zpět", 100, msgBack},
        {TBarButton::btnStop, L"btnStop", L"Přerušit", 100, msgStop},
        {TBarButton::btnPrevious, L"btnPrevious", L"Předchozí", 130, msgPrevious},
    };
    return buttons;
}

bool ShowsButton(TButtonsVisible set, TBarButton button)
{
    const std::optional<TButtonVisible> identifier = IdentifierOf(button);
    return identifier && (set.Contains(*identifier) || set.Contains(btvShowAll));
}

TButtonsVisible ButtonsFor(TWizardPage page, int state)
{
    switch (page) {
    case tsJazyk:
    case tsUkonceni: return {btvNext};
    case tsVolbaSW:
    case tsLicence:
    case tsSQLVolba:
    case tsSQL:
    case tsSQLNet: return {btvPrevious, btvNext};
    // State 1 leaves only the button that stops the download; in other states the user can move
    // both ways.
    case tsSQLInstall: return state == 1 ? TButtonsVisible{btvStopDownload} : TButtonsVisible{btvPrevious, btvNext};
    case tsZaloha:
    case tsCopyFiles: return {btvStop};
    // No button is offered until the state becomes 1.
    case tsObnova: return state == 1 ? TButtonsVisible{btvNext} : TButtonsVisible{};
    }
    return {};
}

// The first button stands furthest right, and each later one to its left. btnPrevious is absent
// because it is docked at the left edge.
const std::vector<TBarButton>& RightDockOrder()
{
    static const std::vector<TBarButton> order = {
        TBarButton::btnUpdate, TBarButton::btnNext, TBarButton::btnInstalovat, TBarButton::btnStopDownload,
        TBarButton::btnOK,     TBarButton::btnBack, TBarButton::btnStop,
    };
    return order;
}

std::vector<TBarPlacement> ArrangeButtonBar(int barWidth, const std::function<bool(TBarButton)>& visible,
                                            const std::function<int(TBarButton)>& width)
{
    std::vector<TBarPlacement> placements;
    if (visible(TBarButton::btnPrevious))
        placements.push_back({TBarButton::btnPrevious, ButtonMarginSide, width(TBarButton::btnPrevious)});
    int right = barWidth;
    for (TBarButton button : RightDockOrder()) {
        // A hidden button takes no room, so the ones after it move up to the right.
        if (!visible(button)) continue;
        const int w = width(button);
        placements.push_back({button, right - ButtonMarginSide - w, w});
        // Each button uses its width and a margin on both sides. In a bar 500 wide, a first button
        // of 130 starts at 500 - 3 - 130 = 367 and leaves 364; a next one of 100 starts at 261 and
        // ends at 361, which makes a gap of 6.
        right -= w + 2 * ButtonMarginSide;
    }
    return placements;
}

int ButtonWidthFor(const std::wstring& caption, const TCaptionMeasure& measure)
{
    // The room covers both sides together: a caption measuring 80 gives a button 130 wide.
    return measure(caption) + CaptionRoom;
}

// These are control names, not TBarButton values: btnZnovuNacist is no button of this bar, while
// btnUpdate and btnStopDownload are left out.
const std::vector<const wchar_t*>& ResizedButtons()
{
    static const std::vector<const wchar_t*> names = {L"btnNext",  L"btnPrevious",   L"btnOK",         L"btnBack",
                                                      L"btnStop", L"btnInstalovat", L"btnZnovuNacist"};
    return names;
}
