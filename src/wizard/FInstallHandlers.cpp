// The bar's buttons, closing the window and the keyboard shortcuts.
#include "base/ProcessState.h"
#include "base/TextConvert.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "ui/ComboBox.h"
#include "ui/InputBox.h"
#include "ui/MessageDlg.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"
#include "ui/TabOrder.h"
#include "wizard/CloseQuery.h"
#include "wizard/FInstall.h"
#include "wizard/FSetupInfo.h"
#include "wizard/KeyCommand.h"

// A snapshot of what the page moves depend on. The results of steps, such as folderAccepted and
// variantLoaded, keep their defaults here, and btnNextClick fills them in after the step has run.
TWizardState TFInstall::FlowState() const
{
    TWizardState state;
    state.catalogueDownloaded = !DatsIniPath.empty();
    state.languageItem = Control<TRadioGroup>(L"rgbJazyk").ItemIndex();
    state.variantSelected = Control<TRadioGroup>(L"rgVerzeSW").ItemIndex() >= 0;
    state.installType = FInstallType;
    state.updateVerion = UpdateVerion;
    state.updateNVPR = UpdateNVPR;
    state.sqlChoice = SqlChoice();
    return state;
}

// Carries out a move in a fixed order. Unset optionals leave their field alone, so a stop request
// can be raised, cleared or kept. The language changes before the page does, the new page is
// active before the installation runs, and UkonceniInstall is set before Close because CloseQuery
// reads it.
void TFInstall::ApplyMove(const TPageMove& move)
{
    if (move.stopRequested) StopRequested = *move.stopRequested;
    if (move.language) SetLanguage(*move.language);
    if (move.setOfInstallTypeFiles) SetOfInstallTypeFiles = *move.setOfInstallTypeFiles;
    if (move.logEntry) LogAdd(move.logEntry);
    if (move.ukonceniInstall) UkonceniInstall = true;
    if (move.page) ActivatePage(*move.page);
    if (move.runInstall && hooks_.RunInstall) hooks_.RunInstall(*this);
    if (move.finishInstallation) FinishInstallation();
    if (move.closeWindow) Close();
}

// Works in two phases: NextStep names the work that leaving the page needs, and NextMove then
// decides from its result where to go. Both get the page of the click, even if the work has
// changed the active page meanwhile.
void TFInstall::btnNextClick()
{
    LogProcedure log(L"btnNextClick");
    const TWizardPage page = ActivePage();
    TWizardState state = FlowState();
    switch (NextStep(page, state)) {
    case TNextStep::None: break;
    case TNextStep::LoadVariant: state.variantLoaded = LoadChosenVariant(); break;
    case TNextStep::CheckFolder:
        ShowButtons(tsLicence, 0);
        state.folderAccepted = KontrolaAdresare();
        // The folder check may have run KontrolaVerze again, so the value in the earlier snapshot
        // can be out of date.
        state.updateVerion = UpdateVerion;
        break;
    case TNextStep::InstallSqlServer: state.sqlServerInstalled = InstallSqlServer(); break;
    case TNextStep::CommitDatabase:
    case TNextStep::CommitNetworkDatabase:
        // Without the hook the database counts as not accepted.
        state.databaseAccepted = hooks_.CommitDatabase && hooks_.CommitDatabase(*this, page);
        break;
    }
    ApplyMove(NextMove(page, state));
}

void TFInstall::btnPreviousClick()
{
    LogProcedure log(L"btnPreviousClick");
    // Going back does no work first, so the step results in the state are still at their defaults.
    ApplyMove(PreviousMove(ActivePage(), FlowState()));
}

void TFInstall::btnBackClick()
{
    LogProcedure log(L"btnBackClick");
    ApplyMove(BackMove(ActivePage(), FlowState()));
}

void TFInstall::btnStopClick()
{
    LogProcedure log(L"btnStopClick");
    // Only the flag is set here. A refusal writes false and so withdraws an earlier request,
    // unlike btnStopDownloadClick, where a refusal leaves the flag as it was.
    StopRequested = ShowQuestion(Text(msgStopInstallation));
}

void TFInstall::btnStopDownloadClick()
{
    LogProcedure log(L"btnStopDownloadClick");
    if (!ShowQuestion(Text(msgStopDownload))) return;
    StopRequested = true;
    ShowButtons(tsSQLInstall, 0);
}

void TFInstall::btnInstalovatClick()
{
    LogProcedure log(L"btnInstalovatClick");
    if (ActivePage() != tsSQLNet) return;
    // Commits and installs directly, without NextMove. The installation runs only when the commit
    // succeeds; if either hook is absent, it does not start.
    if (hooks_.CommitDatabase && hooks_.CommitDatabase(*this, tsSQLNet) && hooks_.RunInstall)
        hooks_.RunInstall(*this);
}

bool TFInstall::CloseQuery()
{
    const TWizardPage page = ActivePage();
    if (ClosesWithoutQuestion(UkonceniInstall, page)) return true;
    const TCloseAnswer answer = CloseAfterStopQuestion(page, ShowQuestion(Text(msgStopInstallation)));
    // The answer is kept as well as returned: once closing is allowed, UkonceniInstall is set for
    // the next call, which passes it to ClosesWithoutQuestion.
    StopRequested = answer.stopRequested;
    UkonceniInstall = answer.canClose;
    return answer.canClose;
}

void TFInstall::FormKeyDown(WORD& key, TShiftState shift)
{
    const TKeyPress press{key, (shift & ssShift) != 0, (shift & ssCtrl) != 0, (shift & ssAlt) != 0};
    const TKeyCommand command = KeyCommandFor(press, ActivePage());
    // Leaves before the log entry is made, so ordinary typing is not logged and its key goes on
    // unchanged. For a command, the zero written to key tells the caller that the press is used
    // up.
    if (command == TKeyCommand::None) return;
    LogProcedure log(L"FormKeyDown");
    key = 0;
    switch (command) {
    case TKeyCommand::PcInformation: ShowSetupInfo(this); break;
    case TKeyCommand::AddNetworkServer: AddServerName(L"cmbMSSQLNetList"); break;
    case TKeyCommand::AddLocalServer: AddServerName(L"cmbSQLServers"); break;
    case TKeyCommand::None: break;
    }
}

void TFInstall::AddServerName(const wchar_t* listName)
{
    const auto answer = InputBox(Text(msgNetworkSqlNameTitle), Text(msgServerNameLabel), L"");
    // A cancelled box gives no answer, and a name that AddsServerName turns down is dropped
    // without a message.
    if (!answer || !AddsServerName(*answer)) return;
    auto& list = Control<TComboBox>(listName);
    list.AddItem(*answer);
    // Relies on the new name being the last item: with three items after the addition, index 2 is
    // selected. The handler is then called by hand, so that the name is treated like one the user
    // picked.
    list.SetItemIndex(list.ItemCount() - 1);
    if (list.OnChange) list.OnChange();
}

void TFInstall::AktivujControl(TWizardPage page)
{
    LogProcedure log(L"AktivujControl");
    HWND target = nullptr;
    // A control that cannot be found and one that cannot take the focus end the same way: logged,
    // then replaced by the fallbacks below. A page without a named control reaches them with no
    // error.
    try {
        if (const wchar_t* name = FocusedControl(page)) {
            target = Controls().Get<TControl>(name).Handle();
            if (page == tsJazyk) {
                const auto& languages = Control<TRadioGroup>(L"rgbJazyk");
                // The focus goes to the chosen language's own button; with no choice made, the
                // group itself stays the target.
                if (languages.ItemIndex() >= 0) target = languages.Button(languages.ItemIndex()).Handle();
            }
            if (!IsWindowVisible(target) || !IsWindowEnabled(target))
                throw std::runtime_error("Cannot focus a disabled or invisible window");
        }
    } catch (...) {
        LogAddError(ExceptionMessage(std::current_exception()));
        target = nullptr;
    }
    // Never left where the page change put it: a button that the new page hid
    // hands the focus to the bar's panel, which shows nothing and takes no key.
    if (!target) target = FirstTabStop(Page(page));
    if (!target) target = FirstTabStop(*this);
    // The form's own window is the last resort, since SetFocus with null would leave no window
    // with the keyboard.
    SetFocus(target ? target : Handle());
}
