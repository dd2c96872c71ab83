// The install run with the real service steps: an update stops the folder's
// running services before the backup and starts them again at its end; a
// first installation leaves them alone.
#include "base/ProcessState.h"
#include "base/text/Messages.h"
#include "engine/InstallRun.h"
#include "log/InstallLog.h"
#include "services/ImagePath.h"
#include "services/LocalServices.h"
#include "services/ServiceSteps.h"
#include "setupdat/ScratchFolder.h"
#include "setupdat/SetupDat.h"
#include "support/PackageRun.h"
#include "support/RegisteredService.h"
#include "support/TestFiles.h"
#include "ui/Edit.h"
#include "wizard/FInstall.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Runs the whole installation with real registered services under the product's names. Each entry
// of LocalServices() is registered with its program in the target folder and started, so both
// tests begin with all of them running.
class LocalServicesInRunWithPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper returns only from the helper; the wrapper ends SetUp
        // too.
        ASSERT_NO_FATAL_FAILURE(BeginPackageRun(setupDat, log, form, scratch));
        setupDat.ZipFiles = {{L"lang-en.zip", tiFenna}};
        form.Controls().Get<TEdit>(L"edDir").SetText(form.AdrInstall);
        form.SetInstallType(tiPradel);
        form.SetOfInstallTypeFiles = {tiFenna, tiFennaUpdate, tiPradel};
        // Both tests run over a folder that already holds a program, so only the update flag tells
        // them apart.
        WriteFile(form.AdrInstall + L"\\Norvik.exe", "previous client");
        for (const TLocalService& service : LocalServices()) {
            const std::wstring program = PathInFolder(form.AdrInstall, service.ImageInTarget);
            services.push_back(std::make_unique<TRegisteredService>(service.ServiceName, program, program));
            services.back()->Start();
        }
    }
    void TearDown() override { EndPackageRun(); }

    // Index of the first log line containing the text, or npos. Comparing two indexes compares the
    // order in which the steps were logged.
    std::size_t FirstLine(const std::wstring& text) const
    {
        for (std::size_t i = 0; i < log.Log().size(); ++i)
            if (log.Log()[i].find(text) != std::wstring::npos) return i;
        return std::wstring::npos;
    }

    bool AllRunning() const
    {
        for (const auto& service : services)
            if (service->State() != SERVICE_RUNNING) return false;
        return true;
    }

    TScratchFolder scratch{"norvik-run-services-"};
    TSetupDat setupDat;
    TInstallLog log;
    TFInstall form{{}, {}};
    // Declared last and so destroyed first: the services go before the scratch folder that holds
    // their programs.
    std::vector<std::unique_ptr<TRegisteredService>> services;
};

TEST_F(LocalServicesInRunWithPackages, UpdateStopsThemBeforeTheBackupAndStartsThemAtTheEnd)
{
    form.UpdateVerion = true;
    form.UpdateNVPR = false;

    EXPECT_EQ(RunInstall(form, LocalServiceSteps()), TRunOutcome::Completed);

    EXPECT_TRUE(AllRunning());
    // The stop steps set these flags for the services they stopped, and the start steps act on
    // them.
    EXPECT_TRUE(form.Zemmet_SluzbaBezela && form.qServer_SluzbaBezela && form.Kelso_SluzbaBezela);
    const std::size_t lastStop = FirstLine(L"procedura KelsoCheckniAZastavLokalniService");
    const std::size_t backup = FirstLine(L"procedura BackUpPreviousNorvik");
    const std::size_t copy = FirstLine(L"procedura CopyFiles");
    const std::size_t firstStart = FirstLine(L"procedura ZemmetCheckniASpustLokalniService");
    // npos is the largest index and would pass as the later side of a comparison, so these two
    // must be found before they serve as upper limits. With firstStart found, copy < firstStart
    // also proves that the copy step was logged.
    ASSERT_NE(lastStop, std::wstring::npos);
    ASSERT_NE(firstStart, std::wstring::npos);
    EXPECT_LT(FirstLine(L"procedura ZemmetCheckniAZastavLokalniService"), lastStop);
    EXPECT_LT(lastStop, backup);
    EXPECT_LT(copy, firstStart);
    EXPECT_LT(firstStart, FirstLine(L"procedura KelsoCheckniASpustLokalniService"));
    // The log marks its error entries with these exclamation marks.
    EXPECT_EQ(FirstLine(L" !!! "), std::wstring::npos);
}

TEST_F(LocalServicesInRunWithPackages, InstallThatIsNoUpdateTouchesNone)
{
    form.UpdateVerion = false;
    form.UpdateNVPR = false;

    EXPECT_EQ(RunInstall(form, LocalServiceSteps()), TRunOutcome::Completed);

    EXPECT_TRUE(AllRunning());
    EXPECT_FALSE(form.Zemmet_SluzbaBezela || form.qServer_SluzbaBezela || form.Kelso_SluzbaBezela);
    // This part is common to the names of all stop and start steps, so its absence shows that none
    // of them was entered.
    EXPECT_EQ(FirstLine(L"LokalniService"), std::wstring::npos);
}
}
