#pragma once
#include "setupdat/Outcome.h"
#include "setupdat/ProxyRules.h"
#include "setupdat/ResumeRules.h"

#include <chrono>
#include <functional>
#include <string>

// A transfer that broke after data arrived, about to be asked for again.
struct TResumption {
    int Number;                       // 1 for the first resumption of the download
    long long From;                   // the byte asked for first; 0: the file starts over
    std::chrono::milliseconds Pause;  // waited before asking
    std::wstring Cause;               // why the transfer broke
};

// What the caller of one download lends it while the transfer runs.
struct TDownloadCallbacks {
    // Where the transfer stands, 0 to 100, told only while the length is
    // known. Empty: nobody follows the transfer.
    std::function<void(int percent)> Progress;
    // Every other moment of either request (the HEAD, an answer without a
    // length, a server that keeps silent: about once a second), so that a
    // window can handle its messages and a stop button reach the download.
    // Empty: nobody waits with the download.
    std::function<void()> Waiting;
    // Asked throughout both requests and after the last byte; true gives the
    // download up.
    std::function<bool()> ShouldStop = [] { return false; };
    // Told before the pause that precedes each resumption. Empty: nobody keeps count.
    std::function<void(const TResumption&)> Resuming;
};

// Neither request waits on a server for ever: connecting may take 30 s, and a
// request that receives nothing for the stall limit fails like a broken transfer.
inline constexpr std::chrono::seconds DownloadStallLimit{60};

struct TDownloadLimits {
    std::chrono::seconds stall = DownloadStallLimit;
    TResumeLimits resume;
};

// Fetches one file over HTTP or HTTPS into `folder`, under the name the server
// suggests (Content-Disposition) or else the address's last path segment.
// SaveFileName names the local file as soon as that name is known, also when
// the download then fails; a failed download deletes what it wrote. An address
// that is not a web address gives a failure without a cause, and so does a
// stop that comes when libcurl is done; every other failure has one, a stop
// that libcurl sees during the transfer too. An error thrown by a callback
// comes out here once libcurl has let go.
// A transfer that breaks after data arrived is asked for again after a pause:
// from the end of the file with a Range request when the server promised the
// same file (If-Range with its ETag or Last-Modified), else from the start; a
// server that answers the whole file starts it over. A transfer that ends
// short of the file's known length (a 200's Content-Length, a 206's total)
// counts as a break whose rest is asked for, where the server promised the
// same file; the failure after the last resumption the limits allow has the
// cause of the last break. Where the rest cannot be asked for, and for a file
// longer than its known length, the cause gives the bytes received and that length.
// Both requests go the way `proxy` says; HTTPS through a proxy is tunnelled
// (CONNECT) and the server's certificate checked as on a direct connection. A
// proxy that wants credentials the system cannot give fails the download with
// a cause that says so, in the user's language.
TOutcome FetchFile(const std::wstring& URLFileName, const std::wstring& folder, std::wstring& SaveFileName,
                   const TDownloadCallbacks& caller, const TDownloadLimits& limits = {},
                   const TProxyChoice& proxy = {});
