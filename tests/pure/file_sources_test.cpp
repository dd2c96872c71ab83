#include "setupdat/FileSources.h"

#include "base/ProcessState.h"
#include "setupdat/LocalFile.h"
#include "support/DownloadServers.h"

#include <gtest/gtest.h>

// Tests that must not download still run against the servers: were a file
// fetched by mistake, the request would show in the server's log.
class HttpStahniSoubor : public HttpDownload {
protected:
    std::wstring Folder(const char* name) const
    {
        std::filesystem::create_directories(Scratch.Path() / name);
        return WidePath(Scratch.Path() / name);
    }
};

TEST_F(HttpStahniSoubor, AFileInLocalPathIsUsedWithoutDownloading)
{
    const std::wstring local = Folder("local");
    WriteScratchFile(Scratch, "local/local-first.zip", "local");
    std::wstring path;
    ASSERT_TRUE(StahniSoubor(L"local-first.zip", path, &Bar, true, false, {local, Url(L"/files"), L""}, Hooks));
    EXPECT_EQ(path, JoinPath(local, L"local-first.zip"));
    EXPECT_TRUE(DownloadServers().Requests("local-first.zip").empty());
    EXPECT_TRUE(Bar.Positions.empty());
}

TEST_F(HttpStahniSoubor, WithoutLocalPathTheProgramsFolderIsLookedAtFirst)
{
    WriteScratchFile(Scratch, "program/beside.zip", "beside");
    std::wstring path;
    ASSERT_TRUE(StahniSoubor(L"beside.zip", path, nullptr, true, true, {L"", L"", Url(L"/files")}, Hooks));
    EXPECT_EQ(path, Hooks.programFolder() + L"beside.zip");
    EXPECT_TRUE(DownloadServers().Requests("beside.zip").empty());
}

TEST_F(HttpStahniSoubor, MSSQLChoosesTheSqlServerSource)
{
    const TFileSources sources{L"", Url(L"/missing"), Url(L"/files")};
    std::wstring path;
    ASSERT_TRUE(StahniSoubor(L"sql-setup.exe", path, &Bar, true, true, sources, Hooks)) << testing::PrintToString(Logged);
    EXPECT_EQ(path, TempFolder + L"sql-setup.exe");
    EXPECT_TRUE(Bytes(path) == ServedBody());

    EXPECT_FALSE(StahniSoubor(L"sql-setup.exe", path, &Bar, true, false, sources, Hooks));
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(StopRequested);
}

TEST_F(HttpStahniSoubor, AFolderSourceWithoutTheFileFailsWithoutAMessage)
{
    const std::wstring source = Folder("source");
    std::wstring path;
    EXPECT_FALSE(StahniSoubor(L"absent.zip", path, &Bar, true, false, {L"", source, L""}, Hooks));
    EXPECT_EQ(path, JoinPath(source, L"absent.zip"));
    EXPECT_TRUE(Logged.empty());
    EXPECT_TRUE(Shown.empty());
    EXPECT_FALSE(StopRequested);

    WriteScratchFile(Scratch, "source/present.zip", "present");
    EXPECT_TRUE(StahniSoubor(L"present.zip", path, &Bar, true, false, {L"", source + PathSeparator, L""}, Hooks));
    EXPECT_EQ(path, JoinPath(source, L"present.zip"));
}

TEST_F(HttpStahniSoubor, ALocalhostSourceIsAFolderAndNothingIsDownloaded)
{
    std::wstring path;
    EXPECT_FALSE(StahniSoubor(L"via-localhost.zip", path, &Bar, true, false, {L"", L"http://localhost:8080/files", L""},
                              Hooks));
    EXPECT_EQ(path, JoinPath(L"http://localhost:8080/files", L"via-localhost.zip"));
    EXPECT_TRUE(Logged.empty());
    EXPECT_TRUE(Shown.empty());
}

class PackageSource : public HttpStahniSoubor, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(PackageSource, GetsExactlyOneSlashBeforeTheFileName)
{
    std::wstring path;
    ASSERT_TRUE(StahniSoubor(L"base.zip", path, &Bar, true, false, {L"", Url(GetParam()), L""}, Hooks))
        << testing::PrintToString(Logged);
    EXPECT_EQ(path, TempFolder + L"base.zip");
    EXPECT_TRUE(Bytes(path) == ServedBody());
}

INSTANTIATE_TEST_SUITE_P(Http, PackageSource, testing::Values(L"/pkg", L"/pkg/"));
