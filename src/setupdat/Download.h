#pragma once
#include "setupdat/SetupDatHooks.h"

#include <chrono>
#include <string>

// Fetches one file over HTTP or HTTPS into the temporary folder, under the
// name the server suggests (Content-Disposition) or else the address's last
// path segment. SaveFileName names the local file as soon as that name is
// known, also when the download then fails; a failed download deletes what it
// wrote. With a bar, the bar follows the transfer and the window gets to
// handle its messages, which is how a stop button reaches a running download.
// A failure is logged; with HlasitChybu it is also shown and StopRequested is
// set, so that an install run stops before its next file. An address that is
// not a web address gives false without a word.
//
// Neither request waits on a server for ever: connecting may take 30 s, and a
// request that receives nothing for stallLimit fails like a broken transfer.
// With a bar the window handles its messages from the first moment, the HEAD
// request included, so a stop ends the download whenever it comes.
inline constexpr std::chrono::seconds DownloadStallLimit{60};
bool DownloadFile(const std::wstring& URLFileName, std::wstring& SaveFileName, TProgressTarget* ProgressDown,
                  bool HlasitChybu, const TSetupDatHooks& hooks,
                  std::chrono::seconds stallLimit = DownloadStallLimit);
