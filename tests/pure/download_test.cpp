#include "setupdat/Download.h"

#include "base/UnicodeConvert.h"
#include "support/DownloadServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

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

TEST_F(HttpDownload, SavesTheBodyUnderTheLastPathSegmentAndTellsTheProgressToTheEnd)
{
    std::wstring saved;
    const TOutcome fetched = FetchFile(Url(L"/files/plain.zip"), TempFolder, saved, Caller);
    ASSERT_TRUE(fetched) << Utf8FromWide(fetched.Cause);
    EXPECT_EQ(fetched.Cause, L"");
    EXPECT_EQ(saved, TempFolder + L"plain.zip");
    EXPECT_TRUE(Bytes(saved) == ServedBody());
    EXPECT_EQ(DownloadServers().Requests("/files/plain.zip"), (Lines{"HEAD /files/plain.zip", "GET /files/plain.zip"}));
    ASSERT_FALSE(Positions.empty());
    EXPECT_EQ(Positions.back(), 100);
    EXPECT_TRUE(std::ranges::is_sorted(Positions));
}

TEST_F(HttpDownload, ACallerThatFollowsNothingIsStillAskedWhetherToStop)
{
    int asked = 0;
    TDownloadCallbacks quiet;
    quiet.ShouldStop = [&asked] {
        ++asked;
        return false;
    };
    std::wstring saved;
    EXPECT_TRUE(FetchFile(Url(L"/files/no-bar.zip"), TempFolder, saved, quiet));
    EXPECT_TRUE(Bytes(saved) == ServedBody());
    EXPECT_GT(asked, 1) << "asked during the transfer too, not only after its last byte";
    EXPECT_TRUE(FetchFile(Url(L"/files/no-callbacks.zip"), TempFolder, saved, {}));
    TDownloadCallbacks emptied = Caller;
    emptied.ShouldStop = nullptr;
    EXPECT_TRUE(FetchFile(Url(L"/files/emptied.zip"), TempFolder, saved, emptied)) << "an emptied stop never stops";
}

TEST_F(HttpDownload, ChunkedAnswerArrivesWithoutProgressWhileTheCallerKeepsWaiting)
{
    std::wstring saved;
    EXPECT_TRUE(FetchFile(Url(L"/chunked/chunked.bin"), TempFolder, saved, Caller));
    EXPECT_EQ(saved, TempFolder + L"chunked.bin");
    EXPECT_TRUE(Bytes(saved) == ServedBody());
    EXPECT_TRUE(Positions.empty());
    EXPECT_GT(WaitingCalls, 0);
}

TEST_F(HttpDownload, AStopRaisedWhileTheTransferRunsEndsItWithACause)
{
    OnProgress = [this] { Stop = true; };
    std::wstring saved;
    const TOutcome fetched = FetchFile(Url(L"/slow/stopped.bin"), TempFolder, saved, Caller);
    EXPECT_FALSE(fetched);
    EXPECT_NE(fetched.Cause, L"");
    EXPECT_EQ(saved, TempFolder + L"stopped.bin");
    EXPECT_EQ(Positions.size(), 1u) << "the transfer went on after the stop";
    EXPECT_TRUE(ScratchFiles().empty());
}

// The stall limit is the default minute here: only the stop can end the wait so soon.
TEST_F(HttpDownload, AStopWhileASilentServerHoldsTheHeadRequestEndsTheDownload)
{
    OnWaiting = [this] {
        if (!DownloadServers().Requests("stopped-head.bin").empty()) Stop = true;
    };
    std::wstring saved = L"unchanged";
    const TOutcome fetched = FetchFile(Url(L"/silent/stopped-head.bin"), TempFolder, saved, Caller);
    EXPECT_FALSE(fetched);
    EXPECT_EQ(saved, L"unchanged");
    EXPECT_EQ(DownloadServers().Requests("stopped-head.bin"), Lines{"HEAD /silent/stopped-head.bin"});
    EXPECT_NE(fetched.Cause, L"");
    EXPECT_FALSE(Contains(fetched.Cause, L"too slow")) << fetched.Cause;
}

TEST_F(HttpDownload, AStopAfterTheLastByteStillDiscardsTheFile)
{
    OnProgress = [this] {
        if (Positions.back() == 100) Stop = true;
    };
    std::wstring saved;
    EXPECT_FALSE(FetchFile(Url(L"/files/late-stop.zip"), TempFolder, saved, Caller));
    EXPECT_EQ(Positions.back(), 100);
    EXPECT_TRUE(ScratchFiles().empty());
}

TEST_F(HttpDownload, AnErrorInTheProgressComesOutAfterTheTransfer)
{
    OnProgress = [] { throw std::runtime_error("the window went away"); };
    std::wstring saved;
    EXPECT_THROW(FetchFile(Url(L"/slow/thrown.bin"), TempFolder, saved, Caller), std::runtime_error);
    EXPECT_TRUE(ScratchFiles().empty());
}

TEST_F(HttpDownload, AFullDiskFailsTheDownload)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs /dev/full";
#else
    std::filesystem::create_symlink("/dev/full", Scratch.Path() / "a" / "temp" / "full.zip");
    std::wstring saved;
    const TOutcome fetched = FetchFile(Url(L"/files/full.zip"), TempFolder, saved, Caller);
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(Contains(fetched.Cause, L"Cannot write file \"" + saved + L"\".")) << fetched.Cause;
#endif
}

TEST_F(HttpDownload, AnAddressThatIsNoWebAddressFailsWithoutACause)
{
    std::wstring saved = L"unchanged";
    const TOutcome fetched = FetchFile(L"http://localhost:8080/files/x.zip", TempFolder, saved, Caller);
    EXPECT_FALSE(fetched);
    EXPECT_EQ(fetched.Cause, L"");
    EXPECT_EQ(saved, L"unchanged");
    EXPECT_TRUE(Positions.empty());
}

TEST_F(HttpDownload, TheCauseOfAnErrorAnswerIsItsStatusLine)
{
    std::wstring saved;
    EXPECT_EQ(FetchFile(Url(L"/missing/status.zip"), TempFolder, saved, {}).Cause, L"HTTP/1.1 404 Not Found");
}

TEST_F(HttpDownload, OnlyHttpAndHttpsAreFetched)
{
    std::wstring saved;
    const TOutcome fetched = FetchFile(L"ftp://dl.norvik.lan/pub/x.zip", TempFolder, saved, {});
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(Contains(fetched.Cause, L"ftp")) << fetched.Cause;
}

TEST_F(HttpDownload, AServerCertificateNobodyTrustsIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "Wine's Schannel accepts any certificate";
#endif
    std::wstring saved;
    const TOutcome fetched = FetchFile(DownloadServers().TlsBase + L"/files/untrusted.zip", TempFolder, saved, {});
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(Contains(fetched.Cause, L"certificate")) << fetched.Cause;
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

TEST_P(FailingDownload, GivesItsCauseAndLeavesNoFile)
{
    const FailureCase& failure = GetParam();
    std::wstring saved = L"unchanged";
    const TOutcome fetched = FetchFile(Url(failure.path), TempFolder, saved, Caller, ShortStallLimit);
    EXPECT_FALSE(fetched);
    EXPECT_EQ(saved, failure.savedAs ? TempFolder + failure.savedAs : L"unchanged");
    EXPECT_TRUE(ScratchFiles().empty()) << testing::PrintToString(ScratchFiles());
    EXPECT_TRUE(Contains(fetched.Cause, failure.cause)) << fetched.Cause;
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
    EXPECT_FALSE(FetchFile(Url(L"/redirect/not-followed.zip"), TempFolder, saved, {}));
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
    const TOutcome fetched = FetchFile(address, TempFolder, saved, {});
    ASSERT_TRUE(fetched) << Utf8FromWide(fetched.Cause);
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
