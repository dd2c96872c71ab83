#pragma once
#include <string>

// How one download reaches its server.
struct TProxyChoice {
    enum TKind {
        FromEnvironment,  // libcurl's own choice, from http_proxy and its kin
        Direct,
        Through,
    };
    TKind Kind = FromEnvironment;
    std::wstring Proxy;  // Through: the proxy's address, such as http://proxy.corp:8080
};

// The proxy that a Windows proxy list names for an address's scheme ("http",
// "https"), as a proxy address for libcurl; empty when it names none. The list
// is what Internet settings and WinHTTP give: entries separated by semicolons
// or blanks, each "host:port" for every scheme or "scheme=host:port" for one;
// the first entry that fits wins, and one for the scheme itself before one for
// every scheme. A proxy without a port listens on 80, as Windows assumes.
std::wstring ProxyForScheme(const std::wstring& proxyList, const std::wstring& scheme);

// Whether a host is in a bypass list of Windows' Internet settings: entries
// separated by semicolons, commas or blanks, "*" standing for any text, case
// ignored; "<local>" stands for every name without a dot.
bool BypassesProxy(const std::wstring& bypassList, const std::wstring& host);

// The choice that manual proxy settings make for an address.
TProxyChoice ManualProxyChoice(const std::wstring& proxyList, const std::wstring& bypassList,
                               const std::wstring& address);
