/*
 * Holds the wizard's navigation rules as functions of the page and the state, without touching any
 * window. NextStep names the work a page needs before it may be left; the outcome comes back in
 * flags such as folderAccepted or databaseAccepted, from which NextMove builds the move.
 * PreviousMove and BackMove give the ways back. An empty TPageMove means that the wizard stays
 * where it is.
 */
#include "wizard/PageFlow.h"

#include "wizard/InstallKinds.h"

namespace {

TPageMove GoTo(TWizardPage page)
{
    TPageMove move;
    move.page = page;
    return move;
}

TPageMove RunInstall()
{
    TPageMove move;
    move.runInstall = true;
    return move;
}

TPageMove LeaveLanguagePage(const TWizardState& state)
{
    // PreviousMove repeats this test for tsLicence, so that the way back passes the same pages;
    // change both together.
    TPageMove move = GoTo(state.catalogueDownloaded ? tsVolbaSW : tsLicence);
    move.language = LanguageForRadioItem(state.languageItem);
    return move;
}

TPageMove LeaveFolderPage(const TWizardState& state)
{
    // A refused folder leaves the set of file kinds untouched too.
    if (!state.folderAccepted) return {};
    TPageMove move;
    move.setOfInstallTypeFiles = SetOfInstallTypeFiles(state.installType);
    // Either update flag skips the SQL pages and goes straight to the installation.
    if (state.updateVerion || state.updateNVPR) {
        move.logEntry = L"pgcInstall.ActivePage : tsLicence -> RunInstall";
        move.runInstall = true;
    } else {
        // The entry names tsSQL although the page is tsSQLVolba: the log keeps the program's wording.
        move.logEntry = L"pgcInstall.ActivePage : tsLicence -> tsSQL";
        move.page = tsSQLVolba;
    }
    return move;
}

TPageMove LeaveSqlChoicePage(TSqlChoice choice)
{
    switch (choice) {
    case TSqlChoice::ExistingLocal: return GoTo(tsSQL);
    case TSqlChoice::NewServer: return GoTo(tsSQLInstall);
    case TSqlChoice::Network: return GoTo(tsSQLNet);
    case TSqlChoice::None: break;
    }
    return {};
}

// Unlike CloseAfterRecovery, this asks for the installation to be finished and does not ask for
// the window to close.
TPageMove Finish()
{
    TPageMove move;
    move.finishInstallation = true;
    move.ukonceniInstall = true;
    return move;
}

TPageMove CloseAfterRecovery()
{
    TPageMove move;
    move.ukonceniInstall = true;
    move.closeWindow = true;
    return move;
}

TPageMove NextInPageOrder(TWizardPage page)
{
    // Adding 1 to the last page would give a value that is no page.
    if (int(page) + 1 >= WizardPageCount) return {};
    return GoTo(TWizardPage(int(page) + 1));
}

TPageMove StopDownloadAndGoTo(TWizardPage page)
{
    TPageMove move = GoTo(page);
    move.stopRequested = true;
    return move;
}

} // namespace

std::optional<std::uint8_t> LanguageForRadioItem(int item)
{
    // The range is checked before the conversion; an item of -1 gives no language, yet
    // LeaveLanguagePage still moves on.
    if (item < 0 || item >= LanguageCount) return std::nullopt;
    return LanguageFromRadioItem(item);
}

TNextStep NextStep(TWizardPage page, const TWizardState& state)
{
    switch (page) {
    case tsVolbaSW: return state.variantSelected ? TNextStep::LoadVariant : TNextStep::None;
    case tsLicence: return TNextStep::CheckFolder;
    case tsSQLInstall: return TNextStep::InstallSqlServer;
    case tsSQL: return TNextStep::CommitDatabase;
    case tsSQLNet: return TNextStep::CommitNetworkDatabase;
    default: return TNextStep::None;
    }
}

TPageMove NextMove(TWizardPage page, const TWizardState& state)
{
    switch (page) {
    case tsJazyk: return LeaveLanguagePage(state);
    // Both flags are needed: a variant that was chosen but not loaded keeps the page.
    case tsVolbaSW: return (state.variantSelected && state.variantLoaded) ? GoTo(tsLicence) : TPageMove{};
    case tsLicence: return LeaveFolderPage(state);
    case tsSQLVolba: return LeaveSqlChoicePage(state.sqlChoice);
    case tsSQLInstall: return state.sqlServerInstalled ? GoTo(tsSQL) : TPageMove{};
    case tsSQL:
    case tsSQLNet: return state.databaseAccepted ? RunInstall() : TPageMove{};
    case tsUkonceni: return Finish();
    case tsObnova: return CloseAfterRecovery();
    // Pages without a rule of their own, such as tsCopyFiles, follow the enumeration's order.
    default: return NextInPageOrder(page);
    }
}

TPageMove PreviousMove(TWizardPage page, const TWizardState& state)
{
    switch (page) {
    case tsLicence: return GoTo(state.catalogueDownloaded ? tsVolbaSW : tsJazyk);
    case tsVolbaSW: return GoTo(tsJazyk);
    case tsSQLVolba: return GoTo(tsLicence);
    case tsSQL:
    case tsSQLNet: return GoTo(tsSQLVolba);
    // Leaving this page also asks a running download to stop.
    case tsSQLInstall: return StopDownloadAndGoTo(tsSQLVolba);
    default: return {};
    }
}

TPageMove BackMove(TWizardPage page, const TWizardState& state)
{
    // These two pages have a previous page but no back move; elsewhere both functions agree.
    if (page == tsLicence || page == tsVolbaSW) return {};
    return PreviousMove(page, state);
}
