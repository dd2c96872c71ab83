// The backup page: the previous installation archived before anything is replaced.
#include "base/ProcessState.h"
#include "log/InstallLog.h"
#include "wizard/FInstall.h"
#include "wizard/WizardRows.h"

namespace {
// Lays out the caption, file name and progress bar of the backup and shows them; the archiving
// itself is not started by the show handler.
const TControlRow rows[] = {
    {L"lblBackup", TControlKind::Label, L"tsZaloha", {64, 48, 720, 72}, TAlign::None, msgBackingUp},
    {L"lblFileName", TControlKind::Label, L"tsZaloha", {64, 84, 720, 108}, TAlign::None, msgFileNameLabel},
    {L"ProgressBackup", TControlKind::ProgressBar, L"tsZaloha", {64, 116, 720, 138}, TAlign::None, noCaptionKey},
};
}

std::span<const TControlRow> tsZalohaRows()
{
    return rows;
}

void TFInstall::tsZalohaShow()
{
    LogProcedure log(L"tsZalohaShow");
    // Cleared at each showing, because a stop requested earlier would otherwise still be set when
    // this backup begins.
    StopRequested = false;
    ShowButtons(tsZaloha, 0);
    Language();
    SetPageTitle(tsZaloha);
    ShowOnScreen();
    AktivujControl(tsZaloha);
}
