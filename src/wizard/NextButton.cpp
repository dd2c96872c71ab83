/*
 * Decides the caption, enabling and visibility of the Next button for a page and returns them as
 * data for the form to apply.
 */
#include "wizard/NextButton.h"

namespace {

TNextButton Shown(TMessageKey caption, bool enabled = true)
{
    return {caption, enabled ? TNextEnabling::Enabled : TNextEnabling::Disabled, true, false};
}

// No choice gives no caption, so the button keeps the one it has.
std::optional<TMessageKey> SqlChoiceCaption(TSqlChoice choice)
{
    switch (choice) {
    case TSqlChoice::ExistingLocal: return msgSelectSqlServer;
    case TSqlChoice::NewServer: return msgSqlServerInstallation;
    case TSqlChoice::Network: return msgSearchSqlServer;
    case TSqlChoice::None: break;
    }
    return std::nullopt;
}

} // namespace

TNextButton UpdateNextButton(TWizardPage page, const TNextButtonState& state)
{
    switch (page) {
    case tsJazyk:
    case tsVolbaSW: return Shown(msgNext);
    case tsLicence:
        // The version check decides the enabling here, and show stays false, so this page does not
        // make a hidden button visible.
        return {state.updateVerion ? msgUpdateVersion : msgConfigureSqlServer, TNextEnabling::ByVersionCheck, false,
                false};
    case tsSQLVolba: return {SqlChoiceCaption(state.sqlChoice), TNextEnabling::Enabled, true, true};
    case tsSQL:
    // Without a selected list entry the button is shown but disabled.
    case tsSQLNet: return Shown(msgInstallNorvik, state.listHasSelection);
    case tsSQLInstall: return Shown(msgInstallSqlServer, state.listHasSelection);
    case tsUkonceni:
    case tsObnova: return Shown(msgFinish);
    // For the remaining pages the defaults leave caption, enabling and visibility alone.
    default: return {};
    }
}
