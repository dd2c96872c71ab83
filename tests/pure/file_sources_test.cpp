/*
 * Drives ObtainFile through the places a file can come from: a local folder, the program's folder,
 * a source folder and an HTTP server. The three sources are given in the order local path, package
 * source, SQL Server source, and the flag before them picks between the last two. Each test
 * compares the path that was filled in with the place expected, and where it matters also the
 * server's request log or the cause of the failure.
 */
#include "setupdat/FileSources.h"

#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"
#include "support/DownloadServers.h"

#include <gtest/gtest.h>

// Tests that must not download still run against the servers: were a file
// fetched by mistake, the request would show in the server's log.
class HttpObtainFile : public HttpDownload {
protected:
    // The path comes back without a trailing separator, so tests that need one add it themselves.
    std::wstring Folder(const char* name) const
    {
        std::filesystem::create_directories(Scratch.Path() / name);
        return WidePath(Scratch.Path() / name);
    }
};

TEST_F(HttpObtainFile, AFileInLocalPathIsUsedWithoutDownloading)
{
    const std::wstring local = Folder("local");
    WriteScratchFile(Scratch, "local/local-first.zip", "local");
    std::wstring path;
    ASSERT_TRUE(ObtainFile(L"local-first.zip", path, false, {local, Url(L"/files"), L""}, Hooks, Caller));
    EXPECT_EQ(path, JoinPath(local, L"local-first.zip"));
    EXPECT_TRUE(DownloadServers().Requests("local-first.zip").empty());
    EXPECT_TRUE(Positions.empty());
}

TEST_F(HttpObtainFile, WithoutLocalPathTheProgramsFolderIsLookedAtFirst)
{
    WriteScratchFile(Scratch, "program/beside.zip", "beside");
    std::wstring path;
    ASSERT_TRUE(ObtainFile(L"beside.zip", path, true, {L"", L"", Url(L"/files")}, Hooks, Caller));
    EXPECT_EQ(path, Hooks.programFolder() + L"beside.zip");
    EXPECT_TRUE(DownloadServers().Requests("beside.zip").empty());
}

TEST_F(HttpObtainFile, MSSQLChoosesTheSqlServerSource)
{
    // The two sources differ on purpose: only the third one has the file, so success with the flag
    // set proves that the flag was followed.
    const TFileSources sources{L"", Url(L"/missing"), Url(L"/files")};
    std::wstring path;
    ASSERT_TRUE(ObtainFile(L"sql-setup.exe", path, true, sources, Hooks, Caller));
    EXPECT_EQ(path, TempFolder + L"sql-setup.exe");
    EXPECT_TRUE(Bytes(path) == ServedBody());

    const TOutcome packageSource = ObtainFile(L"sql-setup.exe", path, false, sources, Hooks, Caller);
    EXPECT_FALSE(packageSource);
    EXPECT_NE(packageSource.Cause, L"") << "the package source answers 404";
}

TEST_F(HttpObtainFile, AFolderSourceWithoutTheFileFailsWithoutACause)
{
    const std::wstring source = Folder("source");
    std::wstring path;
    const TOutcome absent = ObtainFile(L"absent.zip", path, false, {L"", source, L""}, Hooks, Caller);
    EXPECT_FALSE(absent);
    // A missing file in a folder fails with an empty cause, unlike the 404 above, which has one.
    // The path is still filled in with the place that was tried.
    EXPECT_EQ(absent.Cause, L"");
    EXPECT_EQ(path, JoinPath(source, L"absent.zip"));
    // A copy is changed, so that Hooks keeps its own programFolder for the calls that follow.
    TSetupDatHooks emptied = Hooks;
    emptied.programFolder = nullptr;
    EXPECT_FALSE(ObtainFile(L"absent.zip", path, false, {L"", source, L""}, emptied, Caller))
        << "an emptied hook has its default";

    WriteScratchFile(Scratch, "source/present.zip", "present");
    // The source now ends with a separator, and the expected path is the same as without it: the
    // separator must not be doubled.
    EXPECT_TRUE(ObtainFile(L"present.zip", path, false, {L"", source + PathSeparator, L""}, Hooks, Caller));
    EXPECT_EQ(path, JoinPath(source, L"present.zip"));
}

TEST_F(HttpObtainFile, ALocalhostSourceIsAFolderAndNothingIsDownloaded)
{
    std::wstring path;
    // Although it looks like an address, this source is joined with the file name as a folder
    // would be, and the empty cause shows the failure of a folder and not of a download.
    const TOutcome viaLocalhost =
        ObtainFile(L"via-localhost.zip", path, false, {L"", L"http://localhost:8080/files", L""}, Hooks, Caller);
    EXPECT_FALSE(viaLocalhost);
    EXPECT_EQ(viaLocalhost.Cause, L"");
    EXPECT_EQ(path, JoinPath(L"http://localhost:8080/files", L"via-localhost.zip"));
}

class PackageSource : public HttpObtainFile, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(PackageSource, GetsExactlyOneSlashBeforeTheFileName)
{
    std::wstring path;
    const TOutcome obtained = ObtainFile(L"base.zip", path, false, {L"", Url(GetParam()), L""}, Hooks, Caller);
    ASSERT_TRUE(obtained) << Utf8FromWide(obtained.Cause);
    EXPECT_EQ(path, TempFolder + L"base.zip");
    EXPECT_TRUE(Bytes(path) == ServedBody());
}

// With or without the final slash, the request must be for /pkg/base.zip.
INSTANTIATE_TEST_SUITE_P(Http, PackageSource, testing::Values(L"/pkg", L"/pkg/"));
