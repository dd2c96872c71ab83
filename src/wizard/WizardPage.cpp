/*
 * Maps each wizard page to its header title and to the name of the control that gets the focus.
 */
#include "wizard/WizardPage.h"

std::optional<TMessageKey> PageTitle(TWizardPage page)
{
    // Without a default label the compiler can warn when a new page lacks a title. All present
    // pages have a case, so the final return serves only values outside the enumerators.
    switch (page) {
    case tsJazyk: return msgPageLanguage;
    case tsVolbaSW: return msgPageVersion;
    case tsLicence: return msgPageInstallation;
    case tsSQLVolba: return msgPageConfigureSqlServer;
    case tsSQL: return msgPageSqlSettings;
    case tsSQLNet: return msgPageSqlNetwork;
    case tsSQLInstall: return msgPageSqlInstallation;
    case tsZaloha: return msgPageBackup;
    case tsCopyFiles: return msgPageCopyFiles;
    case tsUkonceni: return msgPageFinish;
    case tsObnova: return msgPageRestore;
    }
    return std::nullopt;
}

const wchar_t* FocusedControl(TWizardPage page)
{
    switch (page) {
    case tsJazyk: return L"rgbJazyk";
    case tsLicence: return L"edDir";
    case tsSQLInstall: return L"cmbMSSQLInstallINI";
    case tsSQL: return L"cmbSQLServers";
    case tsSQLNet: return L"cmbMSSQLNetList";
    case tsZaloha:
    case tsCopyFiles: return L"btnStop";
    case tsUkonceni: return L"btnNext";
    // tsSQLVolba, tsObnova and tsVolbaSW end here.
    default: return nullptr;
    }
}
