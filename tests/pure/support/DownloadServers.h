#pragma once
#include "setupdat/Download.h"
#include "setupdat/SetupDatHooks.h"
#include "support/SetupDatFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The loopback web server and forward proxy that the ctest fixture starts with
// tests/pure/http/download_servers.py; NORVIK_DOWNLOAD_SERVERS names its
// folder. The first call points this process's http_proxy and https_proxy at
// the proxy, which is how libcurl reaches dl.norvik.lan.
struct TDownloadServers {
    std::wstring Base;     // http://dl.norvik.lan:8080
    std::wstring TlsBase;  // https://dl.norvik.lan:8443, with a certificate nobody trusts
    std::wstring Proxy;      // tinyproxy in front of the forward proxy, as a company's proxy
    std::wstring AuthProxy;  // the same, wanting basic authentication
    std::wstring PacAddress;  // a configuration script on loopback that chooses Proxy
    std::filesystem::path Folder;

    // The requests ("GET http://dl.norvik.lan:8080/x", "CONNECT dl.norvik.lan:8443")
    // that the tinyproxy instance of that log name ("tinyproxy", "tinyproxy-auth")
    // took, whose line contains the marker.
    std::vector<std::string> ProxyRequests(const std::string& proxyName, const std::string& marker) const;

    // The request lines ("HEAD /files/x") the web server got whose target contains the marker.
    std::vector<std::string> Requests(const std::string& marker) const;
    // The body bytes that the /resume/NAME route sent over all its requests.
    long long Served(const std::string& name) const;
};
const TDownloadServers& DownloadServers();

// What the server's file routes send, byte for byte.
inline constexpr size_t ServedSize = 300000;
std::string ServedBody();

// Test names of this fixture start with "Http", which gives them the servers.
// The temporary folder lies two levels inside a scratch folder, so that a file
// that escapes it still shows up in ScratchFiles().
class HttpDownload : public testing::Test {
protected:
    HttpDownload();

    std::wstring Url(const std::wstring& path) const { return DownloadServers().Base + path; }
    // Every file in the scratch folder, relative to it, with forward slashes.
    std::vector<std::string> ScratchFiles() const;
    std::string Bytes(const std::wstring& path) const;

    TScratchFolder Scratch;
    std::wstring TempFolder;
    TSetupDatHooks Hooks;
    // The caller of the download: records each percentage it is told, then
    // runs OnProgress; counts the other moments, then runs OnWaiting; asked
    // whether to stop, it answers Stop; records each resumption.
    TDownloadCallbacks Caller;
    std::vector<int> Positions;
    std::vector<TResumption> Resumptions;
    std::function<void()> OnProgress = [] {};
    int WaitingCalls = 0;
    std::function<void()> OnWaiting = [] {};
    bool Stop = false;
};
