#pragma once
#include "base/text/Messages.h"
#include "wizard/EnumSet.h"
#include "wizard/WizardPage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The identifiers by which the bar's visible buttons are set as a whole.
// btvShowAll is no button: it shows every button that has an identifier.
enum TButtonVisible : int {
    btvUpdate,
    btvInstall,
    btvPrevious,
    btvOK,
    btvStop,
    btvNext,
    btvShowAll,
    btvStopDownload,
};
using TButtonsVisible = TEnumSet<TButtonVisible, 8>;

// The buttons of the bar pnlOvladani.
enum class TBarButton { btnUpdate, btnNext, btnInstalovat, btnStopDownload, btnOK, btnBack, btnStop, btnPrevious };

struct TBarButtonDesign {
    TBarButton button;
    const wchar_t* name;
    const wchar_t* designCaption;
    int designWidth;
    std::optional<TMessageKey> caption;  // none: kept in every language, or set per page (btnNext)
};
const std::vector<TBarButtonDesign>& BarButtons();

// VisibleButton: whether the set shows the button. btnBack has no identifier
// and is never shown.
bool ShowsButton(TButtonsVisible set, TBarButton button);

// ShowButtons: the set of a page in a state; state 1 means a download or
// installation is running on tsSQLInstall, the recovery has finished on tsObnova.
// On tsSQLNet the form re-evaluates the database choice before it applies the set,
// and on every page it then sets the title and the Next button (UpdateNextButton),
// which shows Next where that table says so, whatever the set holds.
TButtonsVisible ButtonsFor(TWizardPage page, int state);

// Right-docked buttons from the right edge inwards; btnPrevious alone docks at the left edge.
const std::vector<TBarButton>& RightDockOrder();

// Where the visible buttons stand in a bar of the given width: hidden buttons
// take no room, so the visible ones close up towards their edge.
struct TBarPlacement {
    TBarButton button;
    int left = 0;
    int width = 0;
};
std::vector<TBarPlacement> ArrangeButtonBar(int barWidth, const std::function<bool(TBarButton)>& visible,
                                            const std::function<int(TBarButton)>& width);

// Width of a caption drawn in a button's font, as the screen measures it.
using TCaptionMeasure = std::function<int(const std::wstring& caption)>;

// ButtonWidthFor: the caption's width and 50 pixels of room.
int ButtonWidthFor(const std::wstring& caption, const TCaptionMeasure& measure);

// ResizeButtons: the controls sized from their own captions after a change of
// language. btnStopDownload and btnUpdate keep their design widths.
const std::vector<const wchar_t*>& ResizedButtons();
