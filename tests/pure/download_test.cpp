/*
 * Runs FetchFile against test servers that can cut, stall, shorten or change a file, and checks
 * the outcome, the saved name, the bytes, the progress and the requests the server recorded. A
 * download asks with HEAD first, which settles the file name, then with GET, and after a break
 * resumes within the given limits. The HttpDownload fixture lends its Caller callbacks; tests hook
 * OnProgress and OnWaiting to raise Stop at a chosen moment. Parameterized tables cover failures,
 * names sent by the server and resumptions. Failed downloads are also checked for leftover files.
 */
#include "setupdat/Download.h"

#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "support/DownloadServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

// Percent-encodes each byte that is not a letter or digit, so that the quotes, semicolons and
// equals signs of a header value survive inside a query: "; " becomes "%3B%20".
std::wstring QueryValue(const std::string& text)
{
    std::wstring out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += wchar_t(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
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
    // Positions are percentages: they have to end at 100 and may repeat on the way, but not go
    // back.
    EXPECT_EQ(Positions.back(), 100);
    EXPECT_TRUE(std::ranges::is_sorted(Positions));
}

TEST_F(HttpDownload, ACallerThatFollowsNothingIsStillAskedWhetherToStop)
{
    // Only ShouldStop is set here. The other callbacks are empty, and the download has to get
    // along without them.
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
    // A copy of the full set with just the stop taken out, the reverse of the case above: an empty
    // ShouldStop counts as "go on".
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
    // A chunked answer announces no length, so there is nothing to work a percentage out from. The
    // caller hears of the transfer through the waiting calls instead.
    EXPECT_TRUE(Positions.empty());
    EXPECT_GT(WaitingCalls, 0);
}

TEST_F(HttpDownload, AStopRaisedWhileTheTransferRunsEndsItWithACause)
{
    // The stop is raised at the first reported position, so a second position would mean that the
    // transfer ran on.
    OnProgress = [this] { Stop = true; };
    std::wstring saved;
    const TOutcome fetched = FetchFile(Url(L"/slow/stopped.bin"), TempFolder, saved, Caller);
    EXPECT_FALSE(fetched);
    EXPECT_NE(fetched.Cause, L"");
    // The name is handed out before the body arrives, so it is set although the file itself is
    // gone.
    EXPECT_EQ(saved, TempFolder + L"stopped.bin");
    EXPECT_EQ(Positions.size(), 1u) << "the transfer went on after the stop";
    EXPECT_TRUE(ScratchFiles().empty());
}

// The stall limit is the default minute here: only the stop can end the wait so soon.
TEST_F(HttpDownload, AStopWhileASilentServerHoldsTheHeadRequestEndsTheDownload)
{
    // Waits until the server has recorded the HEAD; an earlier stop would end the download before
    // the silence this test is about.
    OnWaiting = [this] {
        if (!DownloadServers().Requests("stopped-head.bin").empty()) Stop = true;
    };
    std::wstring saved = L"unchanged";
    const TOutcome fetched = FetchFile(Url(L"/silent/stopped-head.bin"), TempFolder, saved, Caller);
    EXPECT_FALSE(fetched);
    // The caller's string is left alone as long as no answer to the HEAD has settled a name.
    EXPECT_EQ(saved, L"unchanged");
    EXPECT_EQ(DownloadServers().Requests("stopped-head.bin"), Lines{"HEAD /silent/stopped-head.bin"});
    EXPECT_NE(fetched.Cause, L"");
    EXPECT_FALSE(Contains(fetched.Cause, L"too slow")) << fetched.Cause;
}

TEST_F(HttpDownload, AStopAfterTheLastByteStillDiscardsTheFile)
{
    // All bytes have arrived by now, yet the stop still turns the result into a failure and
    // removes the complete file.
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
    // The exception thrown inside a progress call reaches the caller of FetchFile with its own
    // type, and by then the partial file has been removed.
    EXPECT_THROW(FetchFile(Url(L"/slow/thrown.bin"), TempFolder, saved, Caller), std::runtime_error);
    EXPECT_TRUE(ScratchFiles().empty());
}

TEST_F(HttpDownload, AFullDiskFailsTheDownload)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs /dev/full";
#else
    // The link bears the name the download will choose. Opening /dev/full works, but every write
    // to it fails for lack of space, so this reaches the write error and not the failure to create
    // a file.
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
    // This address is turned down before anything is fetched. The empty cause is part of the
    // contract: code that shows a cause must be ready for a failure without one.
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
    // Unlike the address rejected above, this one fails with a cause, and the cause names the
    // scheme.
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

// Instead of the minute a real download waits for a silent server, and the
// second before a resumption.
const TDownloadLimits QuickLimits{std::chrono::seconds{2},
                                  {.inARow = 2, .inAll = 6, .firstPause = std::chrono::milliseconds{20}}};

// One way for a download to fail. The cause is a fragment to look for, since the full text may
// hold more around it.
struct FailureCase {
    const wchar_t* path;
    const wchar_t* savedAs;  // nullptr: the HEAD request failed before a name was known
    const wchar_t* cause;
};

class FailingDownload : public HttpDownload, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingDownload, GivesItsCauseAndLeavesNoFile)
{
    // The string starts with a marker value, so a row without a name can show that FetchFile left
    // it untouched.
    const FailureCase& failure = GetParam();
    std::wstring saved = L"unchanged";
    const TOutcome fetched = FetchFile(Url(failure.path), TempFolder, saved, Caller, QuickLimits);
    EXPECT_FALSE(fetched);
    // An empty savedAs is not the same as nullptr: "/files/" has no last segment, so the saved
    // name is the temporary folder itself, which cannot be created as a file.
    EXPECT_EQ(saved, failure.savedAs ? TempFolder + failure.savedAs : L"unchanged");
    EXPECT_TRUE(ScratchFiles().empty()) << testing::PrintToString(ScratchFiles());
    EXPECT_TRUE(Contains(fetched.Cause, failure.cause)) << fetched.Cause;
}

// The totals follow from QuickLimits: always-short gets 70,000 bytes before the break and 10,000
// from each of six resumptions, so it stops at 130,000 of 300,000. The limit of two in a row does
// not end it earlier, because each resumption brings bytes. The first two rows already fail at the
// HEAD and therefore have no name.
INSTANTIATE_TEST_SUITE_P(Http, FailingDownload, testing::Values(
    FailureCase{L"/missing/absent.zip", nullptr, L"404"},
    FailureCase{L"/redirect/moved.zip", nullptr, L"302"},
    FailureCase{L"/get-fails/broken.zip", L"broken.zip", L"500"},
    FailureCase{L"/cut/cut.zip", L"cut.zip", L"150000 bytes remaining"},
    FailureCase{L"/files/", L"", L"Cannot create file"},
    // A server that takes the request and then says nothing.
    FailureCase{L"/silent/silent.zip", nullptr, L"too slow"},
    FailureCase{L"/stalls/stalls.zip", L"stalls.zip", L"too slow"},
    // Every answer to a resumption is a complete 206 of 10,000 bytes: six resumptions after the break.
    FailureCase{L"/resume/always-short.bin?cuts=1&every=70000&short=10000", L"always-short.bin", L"130000 / 300000"},
    // A first answer that is a short 206 of a file the server promises nothing about.
    FailureCase{L"/resume/short-unresumable.bin?first=206&short=10000&validator=none", L"short-unresumable.bin",
                L"10000 / 300000"}));

TEST_F(HttpDownload, ARedirectIsNotFollowed)
{
    std::wstring saved;
    EXPECT_FALSE(FetchFile(Url(L"/redirect/not-followed.zip"), TempFolder, saved, {}));
    // The 302 to the HEAD is itself the failure, so no GET is sent for this address.
    EXPECT_EQ(DownloadServers().Requests("not-followed.zip"), Lines{"HEAD /redirect/not-followed.zip"});
}

// The disposition travels in the query and comes back as the server's header; the segment is the
// last part of the address, used when the header gives no usable name.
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
    // The list must hold this one file and nothing else, so a second copy or a leftover partial
    // file fails the test too.
    EXPECT_EQ(ScratchFiles(), Lines{"a/temp/" + Utf8FromWide(naming.savedAs)});
    EXPECT_TRUE(Bytes(saved) == ServedBody());
}

// Of a path in the header only the last part counts, with either slash and also with backslashes
// doubled by quoting. ".." and the device name NUL are no file names, so those rows fall back to
// the segment of the address.
INSTANTIATE_TEST_SUITE_P(Http, ServerNamedDownload, testing::Values(
    NamingCase{"attachment; filename=\"setup_v2.dat\"", L"dats", L"setup_v2.dat"},
    NamingCase{"attachment; filename=setup_v3.dat", L"dats", L"setup_v3.dat"},
    NamingCase{"attachment; filename=\"../../x.dll\"", L"escape", L"x.dll"},
    NamingCase{"attachment; filename=\"C:\\Windows\\x.dll\"", L"drive", L"x.dll"},
    NamingCase{"attachment; filename=\"C:\\\\Windows\\\\system32\\\\y.dll\"", L"escaped", L"y.dll"},
    NamingCase{"attachment; filename=\"..\"", L"dots.bin", L"dots.bin"},
    NamingCase{"attachment; filename=\"NUL\"", L"device.bin", L"device.bin"}));

// One download with breaks. In the query, cuts is the number of GETs that are broken off and every
// the bytes sent before each break.
struct ResumeCase {
    const char* name;
    const wchar_t* query;
    std::vector<long long> askedFrom;  // of each resumption; 0: started over
    long long served;                  // body bytes the server sent in all
    bool newFile;                      // the file changed meanwhile: the result is the new one
};

class ResumedDownload : public HttpDownload, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumedDownload, ArrivesWholeAndAsksOnlyForWhatIsMissingOfTheSameFile)
{
    const ResumeCase& resume = GetParam();
    std::wstring saved;
    const std::wstring address = Url(L"/resume/" + WideFromUtf8(resume.name) + L"?" + resume.query);
    const TOutcome fetched = FetchFile(address, TempFolder, saved, Caller, QuickLimits);
    ASSERT_TRUE(fetched) << Utf8FromWide(fetched.Cause);
    std::string expected = ServedBody();
    // The new version of the file is the old one reversed: the same length, but a result pieced
    // together from both versions would not match.
    if (resume.newFile) std::ranges::reverse(expected);
    EXPECT_TRUE(Bytes(saved) == expected);
    EXPECT_EQ(ScratchFiles(), Lines{"a/temp/" + std::string(resume.name)});
    // Counts bytes sent twice as well. weak.bin starts over after two breaks: 70,000 + 70,000 +
    // 300,000 = 440,000. changed.bin loses only its first piece: 70,000 + 300,000 = 370,000.
    // no-ranges.bin does ask from 70,000, but is sent the file from its start each time and so
    // also comes to 440,000.
    EXPECT_EQ(DownloadServers().Served(resume.name), resume.served);
    std::vector<long long> askedFrom;
    for (const TResumption& resumption : Resumptions) {
        askedFrom.push_back(resumption.From);
        // Resumptions are numbered from 1, over the whole download.
        EXPECT_EQ(resumption.Number, int(askedFrom.size()));
        EXPECT_NE(resumption.Cause, L"");
    }
    EXPECT_EQ(askedFrom, resume.askedFrom);
    ASSERT_FALSE(Positions.empty());
    EXPECT_EQ(std::ranges::max(Positions), 100) << "a file that starts over is counted from its start";
    // A total equal to the file's size means that nothing was sent twice, and only then must the
    // bar not go back. After a fresh start it may drop, which is why the check above takes the
    // highest position and not the order.
    if (resume.served == static_cast<long long>(ServedSize)) {
        EXPECT_TRUE(std::ranges::is_sorted(Positions)) << "the bar continues where it was";
    }
}

// The server breaks the connection after 70,000 bytes of each of its first GETs.
INSTANTIATE_TEST_SUITE_P(Http, ResumedDownload, testing::Values(
    ResumeCase{"etag.bin", L"cuts=3&every=70000", {70000, 140000, 210000}, 300000, false},
    ResumeCase{"modified.bin", L"cuts=3&every=70000&validator=date", {70000, 140000, 210000}, 300000, false},
    // If-Range names the old file; the server sends the new one whole.
    ResumeCase{"changed.bin", L"cuts=1&every=70000&changes=1", {70000}, 370000, true},
    ResumeCase{"weak.bin", L"cuts=2&every=70000&validator=weak", {0, 0}, 440000, false},
    ResumeCase{"unpromised.bin", L"cuts=2&every=70000&validator=none", {0, 0}, 440000, false},
    ResumeCase{"no-ranges.bin", L"cuts=2&every=70000&ranges=0", {70000, 70000}, 440000, false},
    // The first resumption is answered by a complete 206 of only 10,000 bytes.
    ResumeCase{"short-rest.bin", L"cuts=1&every=70000&short=10000&shorts=1", {70000, 80000}, 300000, false},
    // A first answer that is a complete 206 of the first 10,000 bytes.
    ResumeCase{"short-first.bin", L"first=206&short=10000&shorts=1", {10000}, 300000, false}),
    [](const testing::TestParamInfo<ResumeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "no-ranges.bin" becomes "norangesbin". Two rows that differ only in punctuation would
        // end up with the same name, which it rejects.
        std::string name = info.param.name;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(HttpDownload, AStopDuringThePauseBeforeAResumptionEndsTheDownload)
{
    // A recorded resumption means that the break has happened and the pause before the next
    // request is on, so the stop falls into that pause.
    OnWaiting = [this] {
        if (!Resumptions.empty()) Stop = true;
    };
    // Only the pause is lengthened, to leave ample time for the stop; the other limits keep their
    // defaults.
    const TDownloadLimits patient{DownloadStallLimit, {.firstPause = std::chrono::seconds{20}}};
    std::wstring saved;
    const TOutcome fetched =
        FetchFile(Url(L"/resume/paused.bin?cuts=9&every=70000"), TempFolder, saved, Caller, patient);
    EXPECT_FALSE(fetched);
    EXPECT_NE(fetched.Cause, L"") << "the cause of the break";
    EXPECT_EQ(Resumptions.size(), 1u);
    // No second GET: the announced resumption was not carried out.
    EXPECT_EQ(DownloadServers().Requests("paused.bin"), (Lines{"HEAD /resume/paused.bin?cuts=9&every=70000",
                                                                "GET /resume/paused.bin?cuts=9&every=70000"}));
    EXPECT_TRUE(ScratchFiles().empty());
}

TEST_F(HttpDownload, ABreakAfterTheLastResumptionFailsWithItsCauseAndLeavesNoFile)
{
    // More cuts than any resumption could outlast. Each GET still brings 10,000 bytes, so the
    // limit in all ends the download, not the one in a row: seven GETs, six of them resumptions,
    // reach 70,000 of 300,000 bytes.
    std::wstring saved;
    const TOutcome fetched = FetchFile(Url(L"/resume/gives-up.bin?cuts=99&every=10000"), TempFolder, saved, Caller,
                                       QuickLimits);
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(Contains(fetched.Cause, L"bytes remaining")) << fetched.Cause;
    EXPECT_EQ(int(Resumptions.size()), QuickLimits.resume.inAll);
    EXPECT_TRUE(ScratchFiles().empty());
}

TEST_F(HttpDownload, AFileThatGrowsBeyondItsKnownLengthFailsAndIsNotAskedForAgain)
{
    std::wstring saved;
    const TOutcome fetched = FetchFile(Url(L"/resume/longer.bin?cuts=1&every=70000&extra=5000"), TempFolder, saved,
                                       Caller, QuickLimits);
    EXPECT_FALSE(fetched);
    // The cause is this message followed by "received / expected", so its language does not matter
    // here.
    const std::wstring prefix = Text(msgDownloadWrongLength);
    // An ASSERT, because the number is cut out behind the prefix next, and other text there would
    // make the parsing throw.
    ASSERT_TRUE(fetched.Cause.starts_with(prefix) && fetched.Cause.ends_with(L" / 300000")) << fetched.Cause;
    // Counted up to the piece that went beyond the file's end.
    const long long received = std::stoll(fetched.Cause.substr(prefix.size()));
    EXPECT_GT(received, 300000);
    // The server adds 5,000 bytes to the 300,000. How far the count gets depends on the size of
    // the piece that crosses the end, hence a range and not one number.
    EXPECT_LE(received, 305000);
    EXPECT_EQ(Resumptions.size(), 1u) << "only the break is resumed";
    EXPECT_TRUE(ScratchFiles().empty());
}
