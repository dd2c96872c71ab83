#pragma once
#include "wizard/WizardPage.h"

// FormCloseQuery in two steps: whether the window closes at once, and, when
// the stop question was asked instead, what its answer decides.
bool ClosesWithoutQuestion(bool ukonceniInstall, TWizardPage activePage);

struct TCloseAnswer {
    bool stopRequested = false;
    bool canClose = false;         // also the new value of UkonceniInstall
};
// During the copy a Yes only stops the copy; the run decides what follows.
TCloseAnswer CloseAfterStopQuestion(TWizardPage activePage, bool answeredYes);
