/*
 * Connects the download tests with servers that are already running. The first call of
 * DownloadServers reads their addresses from a state file and sets the proxy variables of this
 * process; later calls return the same object. What the servers saw is read back from log and
 * counter files in their folder. The HttpDownload fixture adds a scratch folder and callbacks that
 * record what a download reports.
 */
#include "support/DownloadServers.h"

#include "base/UnicodeConvert.h"
#include "setupdat/LocalFile.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

// An empty value removes the variable on both branches, since _putenv treats "name=" as a removal.
void SetEnvironment(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    // msvcrt's _putenv also sets the process environment that libcurl reads.
    _putenv((name + "=" + value).c_str());
#else
    if (value.empty()) unsetenv(name.c_str());
    else setenv(name.c_str(), value.c_str(), 1);
#endif
}

TDownloadServers Start()
{
    const char* folder = std::getenv("NORVIK_DOWNLOAD_SERVERS");
    if (!folder) throw std::runtime_error("NORVIK_DOWNLOAD_SERVERS is not set: run the tests through ctest");
    TDownloadServers servers;
    servers.Folder = std::filesystem::path(WideFromUtf8(folder));
    std::ifstream state(servers.Folder / "state");
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(state, line);) {
        const size_t equals = line.find('=');
        // Only the first equals sign splits, so an address may contain more of them. Lines without
        // one are skipped.
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    // A missing key reads as an empty string, so this also catches a state file that is absent or
    // incomplete.
    if (values["proxy"].empty()) throw std::runtime_error("the download servers are not running");
    servers.Base = WideFromUtf8(values["base"]);
    servers.TlsBase = WideFromUtf8(values["tls_base"]);
    servers.Proxy = WideFromUtf8(values["tinyproxy"]);
    servers.AuthProxy = WideFromUtf8(values["tinyproxy_auth"]);
    servers.PacAddress = WideFromUtf8(values["pac"]);
    SetEnvironment("http_proxy", values["proxy"]);
    SetEnvironment("https_proxy", values["proxy"]);
    // Both spellings are removed, or an inherited exception could lead requests past the proxy.
    SetEnvironment("no_proxy", "");
    SetEnvironment("NO_PROXY", "");
    return servers;
}

} // namespace

const TDownloadServers& DownloadServers()
{
    // Set up once, on first use. If Start throws, nothing is kept and the next call tries again.
    static const TDownloadServers servers = Start();
    return servers;
}

std::vector<std::string> TDownloadServers::Requests(const std::string& marker) const
{
    std::vector<std::string> found;
    std::ifstream log(Folder / "requests.log");
    for (std::string line; std::getline(log, line);)
        if (line.find(marker) != std::string::npos) found.push_back(line);
    return found;
}

std::vector<std::string> TDownloadServers::ProxyRequests(const std::string& proxyName, const std::string& marker) const
{
    std::vector<std::string> found;
    std::ifstream log(Folder / (proxyName + ".log"));
    const std::string request = "Request (file descriptor ";
    for (std::string line; std::getline(log, line);) {
        const size_t at = line.find(request);
        if (at == std::string::npos || line.find(marker) == std::string::npos) continue;
        // "Request (file descriptor 7): GET /x HTTP/1.1" gives "GET /x": the text starts after the
        // colon and blank and ends before the last " HTTP/".
        const size_t text = line.find(": ", at);
        found.push_back(line.substr(text + 2, line.rfind(" HTTP/") - text - 2));
    }
    return found;
}

long long TDownloadServers::Served(const std::string& name) const
{
    long long served = 0;
    // A missing file leaves 0, which reads as nothing served.
    std::ifstream(Folder / ("served-" + name)) >> served;
    return served;
}

std::string ServedBody()
{
    std::string body(ServedSize, '\0');
    // The pattern moves on by one every 512 bytes: byte 0 is 0 but byte 512 is 1. A part joined
    // 512 bytes off therefore shows.
    for (size_t i = 0; i < body.size(); ++i) body[i] = char(((i * 31) + (i >> 9)) & 0xFF);
    return body;
}

HttpDownload::HttpDownload()
{
    // Called for its effect: the proxy variables must be set before a test downloads anything.
    DownloadServers();
    std::filesystem::create_directories(Scratch.Path() / "a" / "temp");
    // The empty last part gives the path its closing separator.
    TempFolder = WidePath(Scratch.Path() / "a" / "temp" / "");
    // The folder is read at each call, so a test may change TempFolder after construction.
    Hooks.tempFolder = [this] { return TempFolder; };
    Hooks.programFolder = [this] { return WidePath(Scratch.Path() / "program" / ""); };
    Caller.Progress = [this](int percent) {
        Positions.push_back(percent);
        OnProgress();
    };
    Caller.Waiting = [this] {
        ++WaitingCalls;
        OnWaiting();
    };
    Caller.ShouldStop = [this] { return Stop; };
    Caller.Resuming = [this](const TResumption& resumption) { Resumptions.push_back(resumption); };
}

std::vector<std::string> HttpDownload::ScratchFiles() const
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Scratch.Path()))
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(Scratch.Path()).generic_string());
    return files;
}

std::string HttpDownload::Bytes(const std::wstring& path) const
{
    // The marker makes a failed comparison show that the file could not be read, not that it was
    // empty.
    return ReadFileBytes(path).value_or("<missing>");
}
