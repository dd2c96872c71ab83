#pragma once
#include "base/text/Messages.h"
#include "wizard/PageFlow.h"
#include "wizard/WizardPage.h"

#include <optional>

// What UpdateNextButton reads besides the page.
struct TNextButtonState {
    bool updateVerion = false;
    TSqlChoice sqlChoice = TSqlChoice::None;
    bool listHasSelection = false;  // the page's server or variant list has items and one is selected
};

enum class TNextEnabling {
    Enabled,
    Disabled,
    ByVersionCheck,  // the result of KontrolaVerze, run after the caption is set
    Unchanged,
};

struct TNextButton {
    std::optional<TMessageKey> caption;  // none: the caption stays
    TNextEnabling enabling = TNextEnabling::Unchanged;
    bool show = false;                   // made visible; false leaves visibility as it is
    // The width follows the caption whenever it is written; on tsSQLVolba it
    // is measured again even when the caption stayed.
    bool remeasureAlways = false;
};

// On tsSQLInstall, called from the page's show step, the form reloads the SQL
// Server variant list before it reads listHasSelection; other calls keep the list.
TNextButton UpdateNextButton(TWizardPage page, const TNextButtonState& state);
