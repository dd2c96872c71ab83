#pragma once
#include <functional>
#include <string>

// Asks the local networks for their SQL Server instances: one request to the
// browser port of every broadcast address of this computer's IPv4 networks,
// then the replies until a quiet spell after the last request. `found` gets
// each instance once, as the server list shows it, in the order the replies
// came; `idle` runs while waiting so that windows stay alive. Throws when the
// search cannot start at all.
struct TSsrpSearchTiming {
    unsigned listenMs = 2000;  // after the last request
    unsigned pollMs = 50;      // the longest wait between two runs of `idle`
};

void SearchSqlServers(const std::function<void(const std::wstring&)>& found, const std::function<void()>& idle,
                      const TSsrpSearchTiming& timing = {});
