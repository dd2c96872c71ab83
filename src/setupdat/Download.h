#pragma once
#include "setupdat/Outcome.h"

#include <chrono>
#include <functional>
#include <string>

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
};

// Neither request waits on a server for ever: connecting may take 30 s, and a
// request that receives nothing for the stall limit fails like a broken transfer.
inline constexpr std::chrono::seconds DownloadStallLimit{60};

// Fetches one file over HTTP or HTTPS into `folder`, under the name the server
// suggests (Content-Disposition) or else the address's last path segment.
// SaveFileName names the local file as soon as that name is known, also when
// the download then fails; a failed download deletes what it wrote. An address
// that is not a web address gives a failure without a cause, and so does a
// stop that comes when libcurl is done; every other failure has one, a stop
// that libcurl sees during the transfer too. An error thrown by a callback
// comes out here once libcurl has let go.
TOutcome FetchFile(const std::wstring& URLFileName, const std::wstring& folder, std::wstring& SaveFileName,
                   const TDownloadCallbacks& caller, std::chrono::seconds stallLimit = DownloadStallLimit);
