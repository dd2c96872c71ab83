/*
 * Works on plain values alone, so closing can be decided without a form or a dialog.
 */
#include "wizard/CloseQuery.h"

bool ClosesWithoutQuestion(bool ukonceniInstall, TWizardPage activePage)
{
    return ukonceniInstall || activePage == tsObnova;
}

TCloseAnswer CloseAfterStopQuestion(TWizardPage activePage, bool answeredYes)
{
    return {answeredYes, answeredYes && activePage != tsCopyFiles};
}
