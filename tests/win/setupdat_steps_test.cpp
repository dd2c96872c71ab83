/*
 * Runs the loading of the setup description and the downloads against the process-wide state they
 * work on: the log, the language and the stop flag. Run() carries out a step, closes any message
 * box it opens and keeps the box's text in Shown, while Entries() gives what was logged. The tests
 * compare the two, since some failures are only logged, some are also shown and some leave no
 * trace. Failures come from an address that is refused at once, successful transfers from local
 * servers.
 */
#include "base/ProcessState.h"
#include "base/TempFolder.h"
#include "base/text/Messages.h"
#include "log/InstallLog.h"
#include "setupdat/LocalFile.h"
#include "setupdat/SetupDat.h"
#include "support/DownloadServers.h"
#include "support/ModalProbe.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
// Keeps the positions in the order reported, so a test can check the whole sequence and not just
// the last value.
class TRecordingBar : public TProgressTarget {
public:
    void SetPosition(int percent) override { Positions.push_back(percent); }
    std::vector<int> Positions;
};

// The bar of a window whose stop button is pressed once the data flows.
class TStoppedBar : public TProgressTarget {
public:
    void SetPosition(int percent) override
    {
        // The 0 reported at the start of a download is passed over. The stop falls into a running
        // transfer, after the step has cleared the flag.
        if (percent > 0) StopRequested = true;
    }
};

// libcurl is built for http and https only, so an ftp address is a web
// address to the installer that fails at once, without a network.
constexpr wchar_t kRefusedAddress[] = L"ftp://dl.norvik.cz/pub/base.zip";

// The description's steps with the process-wide log in place; each test
// notes the boxes it had to close.
class SetupDatStepsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application().Initialize();
        SetLanguageIndex(langCzech);
        InstallLog = &log_;
        // Set beforehand so that a test can see a download clear it; a test that finds it false
        // knows that the step did it.
        StopRequested = true;
    }
    // Undoes the process-wide settings, as the log is a member and dies with the fixture, and
    // removes the file a test may have written.
    void TearDown() override
    {
        InstallLog = nullptr;
        StopRequested = false;
        if (!written_.empty()) DeleteFileW(written_.c_str());
    }

    // Runs the step, closing each box it shows and keeping its text.
    template <typename Step>
    auto Run(Step step)
    {
        decltype(step()) result{};
        WhileModal([this](TFMessage& box) {
            // Read before the box closes, because its label goes with it.
            Shown.push_back(box.lbZprava->Caption());
            box.SetModalResult(mrOk);
        }, [&] { result = step(); });
        return result;
    }

    // Remembers one path only, so a second call in a test would leave the first file behind in the
    // temp folder.
    std::wstring WriteFile(const std::wstring& name, const std::string& bytes)
    {
        written_ = TempFolderPath() + name;
        std::ofstream(written_.c_str(), std::ios::binary) << bytes;
        return written_;
    }

    // The log's entry lines, without the separators that follow each.
    std::vector<std::wstring> Entries() const
    {
        std::vector<std::wstring> entries;
        // Entries stand at the even indexes 0, 2, 4 and their separators at the odd ones.
        for (size_t i = 0; i < log_.Log().size(); i += 2) entries.push_back(log_.Log()[i]);
        return entries;
    }

    // Texts of the boxes in the order they appeared.
    std::vector<std::wstring> Shown;
    TSetupDat setupDat;

private:
    TInstallLog log_;
    std::wstring written_;
};

// The length is compared first, since the subtraction would wrap around for a text shorter than
// the ending.
bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}

TEST_F(SetupDatStepsTest, AnUnreadableDescriptionShowsTheLoadErrorThenLogsTheCause)
{
    const std::wstring file = WriteFile(L"norvik-steps-setup.dat", "not a ZIP archive");
    EXPECT_FALSE(Run([&] { return setupDat.LoadSetupDat(file); }));
    // One box only, with the general text; the cause goes to the log alone.
    EXPECT_EQ(Shown, std::vector<std::wstring>{txtSetupDatReadError});
    const std::vector<std::wstring> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The box's text is logged first, as an error, and the cause follows as an entry of its own.
    EXPECT_TRUE(EndsWith(entries[0], std::wstring(txtSetupDatReadError) + L" !!!")) << entries[0];
    EXPECT_NE(entries[1].find(L"ZIP"), std::wstring::npos) << entries[1];
}

// A missing file is told apart from a damaged one: the result is false in both cases, but here
// there is neither a box nor a log entry.
TEST_F(SetupDatStepsTest, AMissingDescriptionSaysNothing)
{
    EXPECT_FALSE(Run([&] { return setupDat.LoadSetupDat(TempFolderPath() + L"norvik-steps-absent.dat"); }));
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SetupDatStepsTest, ADownloadClearsTheStopAndStartsTheBarAtZero)
{
    TRecordingBar bar;
    std::wstring saved = L"unchanged";
    // The last argument asks for failures to be reported, and still nothing is shown or logged for
    // this address.
    EXPECT_FALSE(Run([&] { return setupDat.DownloadFile(L"http://localhost/pkg/base.zip", saved, &bar, true); }));
    EXPECT_FALSE(StopRequested);
    // Exactly one position: the bar is reset before the address is turned down, and nothing
    // follows.
    EXPECT_EQ(bar.Positions, std::vector<int>{0});
    // A failed download leaves the caller's path as it was.
    EXPECT_EQ(saved, L"unchanged");
    EXPECT_TRUE(Shown.empty()) << "an address that is no web address fails silently";
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SetupDatStepsTest, AFailedDownloadIsLoggedInTheCurrentLanguage)
{
    SetLanguageIndex(langEnglish);
    std::wstring saved;
    // With the last argument false the failure is only logged, and the stop flag stays cleared, so
    // the run can go on. The null bar shows that progress is optional.
    EXPECT_FALSE(Run([&] { return setupDat.DownloadFile(kRefusedAddress, saved, nullptr, false); }));
    EXPECT_TRUE(Shown.empty());
    EXPECT_FALSE(StopRequested);
    const std::vector<std::wstring> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find(L"!!! Error downloading Microsoft SQL: "), std::wstring::npos) << entries[0];
    EXPECT_NE(entries[0].find(L"ftp"), std::wstring::npos) << entries[0];
}

// The same failure as above but with reporting on: now it opens a box, sets the stop flag and is
// logged twice.
TEST_F(SetupDatStepsTest, AFailedDownloadToBeReportedIsShownAndStopsTheRun)
{
    std::wstring saved;
    EXPECT_FALSE(Run([&] { return setupDat.DownloadFile(kRefusedAddress, saved, nullptr, true); }));
    EXPECT_TRUE(StopRequested);
    ASSERT_EQ(Shown.size(), 1u);
    // The box's text is this lead with the address, followed by the cause.
    const std::wstring lead = txtDownloadErrorPrefix + std::wstring(kRefusedAddress) + txtDownloadErrorSeparator;
    ASSERT_TRUE(Shown[0].starts_with(lead)) << Shown[0];
    // The cause is taken from the box and looked for in the log, so the test does not depend on
    // the library's wording.
    const std::wstring cause = Shown[0].substr(lead.size());
    const std::vector<std::wstring> entries = Entries();
    ASSERT_EQ(entries.size(), 2u) << "the log's own entry, then the box's";
    EXPECT_TRUE(EndsWith(entries[0], Text(msgDownloadError) + cause + L" !!!")) << entries[0];
    EXPECT_TRUE(EndsWith(entries[1], Shown[0] + L" !!!")) << entries[1];
}

TEST_F(SetupDatStepsTest, AWebSourceDownloadsAsDownloadFileDoes)
{
    // The server has no trailing slash; joined with the file name it must give exactly
    // kRefusedAddress, which the box then shows.
    setupDat.InstallServer = L"ftp://dl.norvik.cz/pub";
    std::wstring path;
    EXPECT_FALSE(Run([&] { return setupDat.StahniSoubor(L"base.zip", path, nullptr, true, false); }));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Shown[0].starts_with(txtDownloadErrorPrefix + std::wstring(kRefusedAddress))) << Shown[0];
    EXPECT_TRUE(StopRequested);
}

// Tests named *OverHttp get the loopback download servers.
using SetupDatStepsOverHttp = SetupDatStepsTest;

TEST_F(SetupDatStepsOverHttp, EveryResumptionIsLoggedWithWhereTheDownloadContinues)
{
    SetLanguageIndex(langEnglish);
    // The connection is cut twice, after each 70000 bytes, so the download goes on from 70000 and
    // then from 140000.
    const std::wstring resumed = DownloadServers().Base + L"/resume/logged.bin?cuts=2&every=70000";
    // Without a validator the client cannot tell that the file is still the same, so it starts
    // over instead of joining two parts.
    const std::wstring restarted = DownloadServers().Base + L"/resume/restarted.bin?cuts=1&every=70000&validator=none";
    std::wstring saved;
    EXPECT_TRUE(Run([&] { return setupDat.DownloadFile(resumed, saved, nullptr, true); }));
    // Compared inside EXPECT_TRUE, so a mismatch does not print the whole body.
    EXPECT_TRUE(ReadFileBytes(saved) == ServedBody());
    DeleteFileW(saved.c_str());
    EXPECT_TRUE(Run([&] { return setupDat.DownloadFile(restarted, saved, nullptr, true); }));
    DeleteFileW(saved.c_str());
    EXPECT_TRUE(Shown.empty());
    const std::vector<std::wstring> entries = Entries();
    // Two resumptions of the first file and one restart of the second; the successful downloads
    // add no entries.
    ASSERT_EQ(entries.size(), 3u);
    const std::wstring continues = L"The connection broke, the download continues from byte ";
    EXPECT_NE(entries[0].find(continues + L"70000: " + resumed + L" ("), std::wstring::npos) << entries[0];
    EXPECT_NE(entries[1].find(continues + L"140000: " + resumed + L" ("), std::wstring::npos) << entries[1];
    EXPECT_NE(entries[2].find(L"the file is downloaded again from its start: " + restarted + L" ("), std::wstring::npos)
        << entries[2];
}

// The transfer is cut by the user's stop, which needs no error box; the log
// keeps the cause, and the stop is no failure of the run.
TEST_F(SetupDatStepsOverHttp, TheUsersOwnStopIsLoggedButNotShownAsAnError)
{
    TStoppedBar bar;
    // Process-wide, so it is cleared first; otherwise a failure left by an earlier test would
    // spoil the check below.
    RunFailed = false;
    std::wstring saved;
    EXPECT_FALSE(Run([&] {
        return setupDat.DownloadFile(DownloadServers().Base + L"/slow/stopped-by-user.bin", saved, &bar, true);
    }));
    EXPECT_TRUE(Shown.empty());
    // Set by the bar and left in place, so the rest of the run can see that the user stopped it.
    EXPECT_TRUE(StopRequested);
    EXPECT_FALSE(RunFailed);
    const std::vector<std::wstring> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The text is looked up in the current language, which SetUp made Czech.
    EXPECT_NE(entries[0].find(Text(msgDownloadError)), std::wstring::npos) << entries[0];
}
