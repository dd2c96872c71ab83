#pragma once
#include "base/text/Messages.h"

#include <optional>

// The pages of pgcInstall. The values are the page order, on which Next falls
// back for pages without a rule of their own.
enum TWizardPage : int {
    tsJazyk = 0,
    tsLicence = 1,
    tsSQLVolba = 2,
    tsSQL = 3,
    tsSQLInstall = 4,
    tsZaloha = 5,
    tsCopyFiles = 6,
    tsUkonceni = 7,
    tsObnova = 8,
    tsSQLNet = 9,
    tsVolbaSW = 10,
};
inline constexpr int WizardPageCount = 11;

// The pages of the header pgcLogo.
enum THeaderPage : int { tsLogov2, tsLogov3, tsLogoV3Fenna };

// The header title of a page (SetPageTitle); none for pages that leave the header as it is.
std::optional<TMessageKey> PageTitle(TWizardPage page);

// The control that AktivujControl focuses on a page; nullptr when the page's first control takes the focus.
const wchar_t* FocusedControl(TWizardPage page);
