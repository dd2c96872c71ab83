#include "setupdat/Download.h"

#include "app/ProcessState.h"
#include "app/UnicodeConvert.h"
#include "app/text/Messages.h"
#include "support/DownloadServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using Lines = std::vector<std::string>;

std::wstring QueryValue(const std::string& text)
{
    std::wstring out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += wchar_t(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += WideFromUtf8(escaped);
        }
    }
    return out;
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace

TEST_F(HttpDownload, SavesTheBodyUnderTheLastPathSegmentAndDrivesTheBarToTheEnd)
{
    std::wstring saved;
    ASSERT_TRUE(DownloadFile(Url(L"/files/plain.zip"), saved, &Bar, true, Hooks)) << testing::PrintToString(Logged);
    EXPECT_EQ(saved, TempFolder + L"plain.zip");
    EXPECT_TRUE(Bytes(saved) == ServedBody());
    EXPECT_EQ(DownloadServers().Requests("/files/plain.zip"), (Lines{"HEAD /files/plain.zip", "GET /files/plain.zip"}));
    ASSERT_FALSE(Bar.Positions.empty());
    EXPECT_EQ(Bar.Positions.front(), 0);
    EXPECT_EQ(Bar.Positions.back(), 100);
    EXPECT_TRUE(std::ranges::is_sorted(Bar.Positions));
    EXPECT_GT(MessagesProcessed, 0);
    EXPECT_TRUE(Logged.empty());
    EXPECT_TRUE(Shown.empty());
    EXPECT_FALSE(StopRequested);
}

TEST_F(HttpDownload, WithoutABarTheWindowIsNotAskedToHandleMessages)
{
    std::wstring saved;
    ASSERT_TRUE(DownloadFile(Url(L"/files/no-bar.zip"), saved, nullptr, true, Hooks)) << testing::PrintToString(Logged);
    EXPECT_TRUE(Bytes(saved) == ServedBody());
    EXPECT_EQ(MessagesProcessed, 0);
}

TEST_F(HttpDownload, ChunkedAnswerArrivesWhileTheBarStaysAtZeroAndTheWindowStaysAlive)
{
    std::wstring saved;
    ASSERT_TRUE(DownloadFile(Url(L"/chunked/chunked.bin"), saved, &Bar, true, Hooks)) << testing::PrintToString(Logged);
    EXPECT_EQ(saved, TempFolder + L"chunked.bin");
    EXPECT_TRUE(Bytes(saved) == ServedBody());
    EXPECT_EQ(Bar.Positions, std::vector<int>{0});
    EXPECT_GT(MessagesProcessed, 0);
}

TEST_F(HttpDownload, AStopRaisedWhileTheWindowHandlesMessagesEndsTheDownload)
{
    int processedAtStop = 0;
    OnProcessMessages = [&] {
        if (Bar.Positions.back() > 0 && !StopRequested) {
            StopRequested = true;
            processedAtStop = MessagesProcessed;
        }
    };
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(Url(L"/slow/stopped.bin"), saved, &Bar, true, Hooks));
    EXPECT_EQ(saved, TempFolder + L"stopped.bin");
    EXPECT_EQ(MessagesProcessed, processedAtStop) << "the transfer went on after the stop";
    EXPECT_TRUE(ScratchFiles().empty());
    EXPECT_TRUE(StopRequested);
    ASSERT_EQ(Logged.size(), 1u);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Shown[0].starts_with(txtDownloadErrorPrefix + Url(L"/slow/stopped.bin") + txtDownloadErrorSeparator));
}

// The stall limit is the default minute here: only the stop can end the wait so soon.
TEST_F(HttpDownload, AStopWhileASilentServerHoldsTheHeadRequestEndsTheDownload)
{
    OnProcessMessages = [] {
        if (!DownloadServers().Requests("stopped-head.bin").empty()) StopRequested = true;
    };
    std::wstring saved = L"unchanged";
    EXPECT_FALSE(DownloadFile(Url(L"/silent/stopped-head.bin"), saved, &Bar, true, Hooks));
    EXPECT_EQ(saved, L"unchanged");
    EXPECT_EQ(DownloadServers().Requests("stopped-head.bin"), Lines{"HEAD /silent/stopped-head.bin"});
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_FALSE(Contains(Logged[0], L"too slow")) << Logged[0];
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(StopRequested);
}

TEST_F(HttpDownload, AStopAfterTheLastByteStillDiscardsTheFile)
{
    OnProcessMessages = [this] {
        if (Bar.Positions.back() == 100) StopRequested = true;
    };
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(Url(L"/files/late-stop.zip"), saved, &Bar, false, Hooks));
    EXPECT_EQ(Bar.Positions.back(), 100);
    EXPECT_TRUE(ScratchFiles().empty());
    EXPECT_TRUE(StopRequested);
}

TEST_F(HttpDownload, AFullDiskFailsTheDownload)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs /dev/full";
#else
    std::filesystem::create_symlink("/dev/full", Scratch.Path() / "a" / "temp" / "full.zip");
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(Url(L"/files/full.zip"), saved, &Bar, false, Hooks));
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_TRUE(Contains(Logged[0], L"Cannot write file \"" + saved + L"\".")) << Logged[0];
#endif
}

TEST_F(HttpDownload, AnAddressThatIsNoWebAddressFailsSilently)
{
    StopRequested = true;
    std::wstring saved = L"unchanged";
    EXPECT_FALSE(DownloadFile(L"http://localhost:8080/files/x.zip", saved, &Bar, true, Hooks));
    EXPECT_EQ(saved, L"unchanged");
    EXPECT_EQ(Bar.Positions, std::vector<int>{0});
    EXPECT_FALSE(StopRequested);
    EXPECT_TRUE(Logged.empty());
    EXPECT_TRUE(Shown.empty());
}

TEST_F(HttpDownload, AFailureNotToBeReportedIsLoggedButNotShown)
{
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(Url(L"/missing/quiet.zip"), saved, &Bar, false, Hooks));
    EXPECT_EQ(Logged.size(), 1u);
    EXPECT_TRUE(Shown.empty());
    EXPECT_FALSE(StopRequested);
}

TEST_F(HttpDownload, TheLogSpeaksTheCurrentLanguage)
{
    SetLanguageIndex(langEnglish);
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(Url(L"/missing/english.zip"), saved, nullptr, false, Hooks));
    SetLanguageIndex(langCzech);
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_EQ(Logged[0], L"Error downloading Microsoft SQL: HTTP/1.1 404 Not Found");
}

TEST_F(HttpDownload, OnlyHttpAndHttpsAreFetched)
{
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(L"ftp://dl.norvik.lan/pub/x.zip", saved, nullptr, false, Hooks));
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_TRUE(Contains(Logged[0], L"ftp")) << Logged[0];
}

TEST_F(HttpDownload, AServerCertificateNobodyTrustsIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "Wine's Schannel accepts any certificate";
#endif
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(DownloadServers().TlsBase + L"/files/untrusted.zip", saved, nullptr, false, Hooks));
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_TRUE(Contains(Logged[0], L"certificate")) << Logged[0];
    EXPECT_TRUE(ScratchFiles().empty());
}

// Instead of the minute a real download waits for a silent server.
constexpr std::chrono::seconds ShortStallLimit{2};

struct FailureCase {
    const wchar_t* path;
    const wchar_t* savedAs;  // nullptr: the HEAD request failed before a name was known
    const wchar_t* cause;
};

class FailingDownload : public HttpDownload, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingDownload, IsLoggedShownAndLeavesNoFile)
{
    const FailureCase& failure = GetParam();
    const std::wstring address = Url(failure.path);
    std::wstring saved = L"unchanged";
    EXPECT_FALSE(DownloadFile(address, saved, &Bar, true, Hooks, ShortStallLimit));
    EXPECT_EQ(saved, failure.savedAs ? TempFolder + failure.savedAs : L"unchanged");
    EXPECT_TRUE(ScratchFiles().empty()) << testing::PrintToString(ScratchFiles());
    EXPECT_TRUE(StopRequested);
    ASSERT_EQ(Logged.size(), 1u);
    const std::wstring prefix = Text(msgDownloadError);
    ASSERT_TRUE(Logged[0].starts_with(prefix)) << Logged[0];
    const std::wstring cause = Logged[0].substr(prefix.size());
    EXPECT_TRUE(Contains(cause, failure.cause)) << cause;
    EXPECT_EQ(Shown, std::vector<std::wstring>{txtDownloadErrorPrefix + address + txtDownloadErrorSeparator + cause});
}

INSTANTIATE_TEST_SUITE_P(Http, FailingDownload, testing::Values(
    FailureCase{L"/missing/absent.zip", nullptr, L"404"},
    FailureCase{L"/redirect/moved.zip", nullptr, L"302"},
    FailureCase{L"/get-fails/broken.zip", L"broken.zip", L"500"},
    FailureCase{L"/cut/cut.zip", L"cut.zip", L"150000 bytes remaining"},
    FailureCase{L"/files/", L"", L"Cannot create file"},
    // A server that takes the request and then says nothing.
    FailureCase{L"/silent/silent.zip", nullptr, L"too slow"},
    FailureCase{L"/stalls/stalls.zip", L"stalls.zip", L"too slow"}));

TEST_F(HttpDownload, ARedirectIsNotFollowed)
{
    std::wstring saved;
    EXPECT_FALSE(DownloadFile(Url(L"/redirect/not-followed.zip"), saved, nullptr, false, Hooks));
    EXPECT_EQ(DownloadServers().Requests("not-followed.zip"), Lines{"HEAD /redirect/not-followed.zip"});
}

struct NamingCase {
    const char* disposition;
    const wchar_t* segment;
    const wchar_t* savedAs;
};

class ServerNamedDownload : public HttpDownload, public testing::WithParamInterface<NamingCase> {};

TEST_P(ServerNamedDownload, LandsInsideTheTemporaryFolder)
{
    const NamingCase& naming = GetParam();
    std::wstring saved;
    const std::wstring address = Url(L"/cd/" + std::wstring(naming.segment) + L"?cd=" + QueryValue(naming.disposition));
    ASSERT_TRUE(DownloadFile(address, saved, nullptr, true, Hooks)) << testing::PrintToString(Logged);
    EXPECT_EQ(saved, TempFolder + naming.savedAs);
    EXPECT_EQ(ScratchFiles(), Lines{"a/temp/" + Utf8FromWide(naming.savedAs)});
    EXPECT_TRUE(Bytes(saved) == ServedBody());
}

INSTANTIATE_TEST_SUITE_P(Http, ServerNamedDownload, testing::Values(
    NamingCase{"attachment; filename=\"setup_v2.dat\"", L"dats", L"setup_v2.dat"},
    NamingCase{"attachment; filename=setup_v3.dat", L"dats", L"setup_v3.dat"},
    NamingCase{"attachment; filename=\"../../x.dll\"", L"escape", L"x.dll"},
    NamingCase{"attachment; filename=\"C:\\Windows\\x.dll\"", L"drive", L"x.dll"},
    NamingCase{"attachment; filename=\"C:\\\\Windows\\\\system32\\\\y.dll\"", L"escaped", L"y.dll"},
    NamingCase{"attachment; filename=\"..\"", L"dots.bin", L"dots.bin"},
    NamingCase{"attachment; filename=\"NUL\"", L"device.bin", L"device.bin"}));
