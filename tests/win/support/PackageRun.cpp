/*
 * Puts the global state that a package run reads into a known condition and clears it afterwards.
 * BeginPackageRun stores the addresses of the caller's description and log, so both objects must
 * live until EndPackageRun has set the pointers back to null.
 */
#include "support/PackageRun.h"

#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "support/TestFiles.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

void BeginPackageRun(TSetupDat& setupDat, TInstallLog& log, TFInstall& form, const TScratchFolder& scratch)
{
    // A failed ASSERT returns from this function only: nothing below is set, and the calling test
    // goes on unless it checks for the fatal failure itself.
    ASSERT_FALSE(PackageFixtureFolder().empty()) << "NORVIK_PACKAGE_FIXTURES names the folder of make_package_fixtures.py";
    SetLanguageIndex(langCzech);
    SetupDat = &setupDat;
    InstallLog = &log;
    StopRequested = false;
    RunFailed = false;
    setupDat.LocalPath = PackageFixtureFolder();
    setupDat.InstallServer = scratch.SubFolder(L"server");
    setupDat.ZipPassword = kPackageFixturePassword;
    form.AdrInstall = scratch.Folder() + L"Norvik";
}

void EndPackageRun()
{
    SetupDat = nullptr;
    InstallLog = nullptr;
    StopRequested = false;
    RunFailed = false;
}
